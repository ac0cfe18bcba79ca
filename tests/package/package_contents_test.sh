#!/usr/bin/env bash
# The package's name, fields and file list:
#   package_contents_test.sh <deb> <version>
# The files every package must hold are listed; beyond them, rules that also hold for
# programs added later: everything under /usr in the places a desktop program uses, a
# manual page for every program, an icon in the hicolor theme for every menu entry, and
# each icon picture of the size its folder names.
set -euo pipefail
. "$(dirname "$0")/package_session.sh"
package_begin "$1" "$2" identify

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vextal ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), the project is $version"
[ "$(basename "$deb")" = "vextal_${version}_$(field Architecture).deb" ] || fail "file name $(basename "$deb")"
[ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] || fail "no Maintainer or Description"

# Depends: the libraries loaded with dlopen (from the database layer's defaults) and
# those the programs link (dpkg-shlibdeps), each once.
depends=$(field Depends)
names=$(echo "$depends" | tr ',' '\n' | sed 's/^ *//; s/ .*//')
for package in libodbc2 libodbcinst2 libsqlite3-0 libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6; do
  grep -qxF "$package" <<<"$names" || fail "Depends lacks $package: $depends"
done
[ "$(echo "$names" | sort | uniq -d)" = "" ] || fail "a package named twice in Depends: $depends"
grep -qw odbcinst <<<"$(field Recommends)" || fail "Recommends: $(field Recommends)"
for driver in libsqliteodbc odbc-postgresql odbc-mariadb; do
  grep -qw -- "$driver" <<<"$(field Suggests)" || fail "Suggests lacks $driver: $(field Suggests)"
done

# apt would install it as it stands (a simulation: nothing is installed).
if command -v apt-get >/dev/null; then
  plan=$(apt-get -s -q install "$(realpath "$deb")" 2>&1) || fail "apt cannot install the package: $plan"
  grep -Eq '^Inst vextal |vextal is already the newest version' <<<"$plan" ||
    fail "apt would not install vextal: $plan"
fi

files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sed 's|^\./|/|')
# Here-strings, not `echo | grep -q`: grep -q stops reading at its first match, and an
# echo still writing the rest then dies of SIGPIPE, which pipefail reports as a failure.
has() { grep -qx -- "$1" <<<"$files" || fail "the package lacks $1"; }

expected=(
  /usr/bin/vextal /usr/bin/vextal-run /usr/bin/region-preview
  /usr/share/man/man1/vextal.1.gz /usr/share/man/man1/vextal-run.1.gz /usr/share/man/man1/region-preview.1.gz
  /usr/share/bash-completion/completions/vextal-run
  /usr/share/applications/vextal.desktop
  /usr/share/metainfo/org.example.vextal.metainfo.xml
  /usr/share/icons/hicolor/scalable/apps/vextal.svg
  /usr/share/doc/vextal/user-guide.md /usr/share/doc/vextal/region-language.md
  /usr/share/doc/vextal/copyright /usr/share/doc/vextal/changelog.gz
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("/usr/share/icons/hicolor/${size}x$size/apps/vextal.png")
done
for example in "$(dirname "$0")"/../../examples/*; do
  expected+=("/usr/share/doc/vextal/examples/$(basename "$example")")
done
for path in "${expected[@]}"; do has "$path"; done
# The README is the developers' (building and testing from the source tree).
if grep -qx /usr/share/doc/vextal/README.md <<<"$files"; then fail "the package installs the developers' README"; fi

# Only the places a desktop program (and a command-line one, with its completion) installs into.
outside=$(echo "$files" | grep -Ev '^/usr/(bin/[^/]+|share/(bash-completion/completions/[^/]+|applications/[^/]+\.desktop|metainfo/[^/]+\.metainfo\.xml|icons/hicolor/(scalable|[0-9]+x[0-9]+)/apps/[^/]+\.(png|svg)|man/man[1-8]/[^/]+\.[1-8]\.gz|doc/vextal/.+))$' || true)
[ -z "$outside" ] || fail "files outside the expected places: $outside"

for program in $(echo "$files" | sed -n 's|^/usr/bin/||p'); do
  [ -x "$root/usr/bin/$program" ] || fail "/usr/bin/$program is not executable"
  has "/usr/share/man/man1/$program.1.gz"
done

for entry in "$root"/usr/share/applications/*.desktop; do
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ -n "$icon" ] || fail "$(basename "$entry") names no icon"
  ls "$root"/usr/share/icons/hicolor/*/apps/"$icon".* >/dev/null 2>&1 ||
    fail "$(basename "$entry"): no icon $icon in the hicolor theme"
done

for png in "$root"/usr/share/icons/hicolor/*x*/apps/*.png; do
  folder=$(basename "$(dirname "$(dirname "$png")")")
  [ "$(identify -format '%wx%h' "$png")" = "$folder" ] ||
    fail "${png#"$root"} is $(identify -format '%wx%h' "$png")"
done

newest=$(zcat "$root/usr/share/doc/vextal/changelog.gz" | sed -n 1p)
grep -q "^vextal ($version) " <<<"$newest" || fail "the changelog's newest entry is not $version: $newest"
echo "$(echo "$files" | wc -l) files as expected"
