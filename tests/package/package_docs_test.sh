#!/usr/bin/env bash
# The installed documentation sends its reader only to what an installed user has:
#   package_docs_test.sh <deb> <version>
# Read from every text file the package installs under /usr/share/doc/vextal and
# /usr/share/man (compressed ones unpacked):
# - no path into the source tree (scripts/, build/, tests/, platform/, any other top-level
#   folder of the repository): an installed user has none of them;
# - every relative link of a Markdown file leads to a file the package installs;
# - every /usr/... path named exists;
# - every manual page named as name(N) (SEE ALSO included) exists;
# - every command in a ```sh block of a Markdown file can be run.
# "Exists" and "can be run" mean: the package installs it, or the package that has it
# (dpkg -S on this machine) is essential or required, or the package names it in Depends,
# Recommends or Suggests. Every fault is listed before the test fails.
set -euo pipefail
. "$(dirname "$0")/package_session.sh"
package_begin "$1" "$2" dpkg-query zcat

source_dir=$(cd "$(dirname "$0")/../.." && pwd)
doc=/usr/share/doc/vextal
problems=()
problem() { problems+=("$*"); }

# The packages the package names; a package that provides something it refers to must be
# one of them (or always present).
related=$(for field in Depends Recommends Suggests; do dpkg-deb -f "$deb" "$field"; done |
  tr ',|' '\n\n' | sed 's/^ *//; s/[ :(].*//' | grep -v '^$' | sort -u)
declare -A owner_verdict=()
# provided_by_system PATH...: the first PATH dpkg knows belongs to a package that is
# essential, required, or named by the package. Fails when none does; says why in $why.
provided_by_system() {
  local path owner verdict
  why="no installed package has $1"
  for path in "$@"; do
    owner=$(dpkg-query -S "$path" 2>/dev/null | grep -v '^diversion' | head -n 1 | sed 's/[:,].*//') || true
    # Our own package installed on this machine does not count: the .deb is what is tested.
    [ -n "$owner" ] && [ "$owner" != vextal ] || continue
    if [ -z "${owner_verdict[$owner]:-}" ]; then
      verdict=no
      if [ "$(dpkg-query -W -f='${Essential}' "$owner" 2>/dev/null)" = yes ] ||
        [ "$(dpkg-query -W -f='${Priority}' "$owner" 2>/dev/null)" = required ] ||
        grep -qxF "$owner" <<<"$related"; then
        verdict=yes
      fi
      owner_verdict[$owner]=$verdict
    fi
    [ "${owner_verdict[$owner]}" = yes ] && return 0
    why="$path is in the package $owner, which the package neither depends on, recommends nor suggests"
    return 1
  done
  return 1
}

# An installed path: in the package (a glob matches at least one file), else on the system.
installed() {
  compgen -G "$root$1" >/dev/null && return 0
  provided_by_system "$1"
}

# A manual page name(section): installed, or (sections 1 and 8, for systems whose dpkg
# leaves manual pages out) the package of the program it documents.
man_page_installed() {
  local name=$1 section=$2 dir
  local candidates=("/usr/share/man/man$section/$name.$section.gz")
  compgen -G "$root${candidates[0]}" >/dev/null && return 0
  if [ "$section" = 1 ] || [ "$section" = 8 ]; then
    for dir in /usr/bin /bin /usr/sbin /sbin; do candidates+=("$dir/$name"); done
  fi
  provided_by_system "${candidates[@]}"
}

# A command: a program of the package, a shell builtin, or a program on the system.
runnable() {
  local command=$1 dir
  if [[ $command == */* ]]; then
    installed "$command"
    return
  fi
  [ -x "$root/usr/bin/$command" ] && return 0
  [ "$(type -t "$command" 2>/dev/null)" = builtin ] || [ "$(type -t "$command" 2>/dev/null)" = keyword ] && return 0
  local candidates=()
  for dir in /usr/bin /bin /usr/sbin /sbin; do candidates+=("$dir/$command"); done
  provided_by_system "${candidates[@]}"
}

# The text of an installed file, or nothing for a binary one (a picture).
text_of() {
  case $1 in
    *.gz) zcat "$1" ;;
    *) if grep -Iq . "$1"; then cat "$1"; fi ;;
  esac
}

# A manual page's source as it reads: font escapes and \% \& dropped, "\-" a hyphen, and the
# alternating-font macros (.BR name (1)) joined as they are printed (name(1)).
roff_as_read() {
  sed -E '/^\.\\"/d
    s/\\f[BIRP]//g; s/\\f\[[A-Z]*\]//g; s/\\-/-/g; s/\\[%&]//g; s/\\\(dq/"/g; s/\\e/\\/g
    /^\.(BI|BR|IB|IR|RB|RI) /{ s/^\.[BIR][BIR] //; s/"//g; s/ //g; }
    s/^\.[A-Z]+ ?//'
}

# Folders of the source tree an installed reader does not have: every top-level folder
# of the repository (build directories included), less those installed under the
# documentation (examples/).
dev_dirs=(build 'build-[A-Za-z0-9_-]+')
for dir in "$source_dir"/*/; do
  name=$(basename "$dir")
  [ -d "$root$doc/$name" ] || dev_dirs+=("$name")
done
dev_pattern="(^|[^A-Za-z0-9_./~-])($(IFS='|'; echo "${dev_dirs[*]}"))/"

checked=0 pages=0 paths=0 links=0 commands=0
while IFS= read -r -d '' file; do
  installed_path=${file#"$root"}
  text=$(text_of "$file")
  [ -n "$text" ] || continue
  checked=$((checked + 1))
  case $installed_path in
    /usr/share/man/*) readable=$(echo "$text" | roff_as_read) ;;
    *) readable=$text ;;
  esac

  while IFS= read -r hit; do
    [ -n "$hit" ] && problem "$installed_path: names a path of the source tree: $hit"
  done < <(echo "$readable" | grep -nE "$dev_pattern" || true)

  # name(N): a manual page.
  while IFS= read -r page; do
    [ -n "$page" ] || continue
    name=${page%(*} section=${page#*(}
    section=${section%)}
    pages=$((pages + 1))
    man_page_installed "$name" "$section" || problem "$installed_path: refers to $page, not installed: $why"
  done < <(echo "$readable" | grep -oE '(^|[^A-Za-z0-9_.-])[a-z][a-z0-9_.+-]*\([1-8]\)' |
    sed -E 's/^[^a-z]//' | sort -u)

  # /usr/... paths named in the text.
  while IFS= read -r path; do
    [ -n "$path" ] || continue
    paths=$((paths + 1))
    installed "$path" || problem "$installed_path: names $path, not installed: $why"
  done < <(echo "$readable" | grep -oE '(^|[^A-Za-z0-9_.~-])/usr/[A-Za-z0-9_.+*/-]*' |
    sed -E 's|^[^/]||; s|[.]+$||' | sort -u)

  [[ $installed_path == *.md ]] || continue
  dir=$(dirname "$installed_path")

  # Links: [text](target), ![alt](target) and reference definitions [id]: target.
  while IFS= read -r target; do
    target=${target%%#*}
    case $target in "" | *://* | mailto:*) continue ;; esac
    links=$((links + 1))
    case $target in
      /*) resolved=$target ;;
      *) resolved=$(realpath -m "$dir/$target") ;;
    esac
    [ -e "$root$resolved" ] || problem "$installed_path: links $target, which is not installed ($resolved)"
  done < <({
    echo "$text" | grep -oE '\]\([^) ]+' | sed 's/^](//'
    echo "$text" | grep -oE '^ {0,3}\[[^]]+\]: *[^ ]+' | sed -E 's/^[^]]*\]: *//'
  } || true)

  # Commands of ```sh blocks (shell_commands.awk).
  while IFS= read -r command; do
    [ -n "$command" ] || continue
    commands=$((commands + 1))
    runnable "$command" || problem "$installed_path: runs $command, which an installed user may not have: $why"
  done < <(echo "$text" | awk -f "$(dirname "$0")/shell_commands.awk" | sort -u)
done < <(find "$root$doc" "$root/usr/share/man" -type f -print0 2>/dev/null)

[ "$checked" -gt 0 ] || fail "no documentation in the package"
if [ "${#problems[@]}" -gt 0 ]; then
  printf '%s\n' "${problems[@]}" >&2
  fail "${#problems[@]} references an installed user cannot follow"
fi
echo "$checked installed documents refer only to what an installed user has:" \
  "$links links, $pages manual page references, $paths /usr paths, $commands commands"
