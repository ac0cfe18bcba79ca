#!/usr/bin/env bash
# The package's menu entries and AppStream metadata, as installed:
#   package_desktop_files_test.sh <deb> <version>
# desktop-file-validate on every .desktop file, `appstreamcli validate` (no network: the
# screenshot's address is not fetched) on every metainfo file; each metainfo file launches
# a menu entry of the package, and its newest release is the project's version.
set -euo pipefail
. "$(dirname "$0")/package_session.sh"
package_begin "$1" "$2" desktop-file-validate appstreamcli

entries=("$root"/usr/share/applications/*.desktop)
[ -f "${entries[0]}" ] || fail "no menu entry"
for entry in "${entries[@]}"; do
  out=$(desktop-file-validate "$entry" 2>&1) || fail "$(basename "$entry"): $out"
  # desktop-file-validate exits 0 on hints and warnings; they count here too.
  [ -z "$out" ] || fail "$(basename "$entry"): $out"
done

metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
[ -f "${metainfo[0]}" ] || fail "no AppStream metadata"
for file in "${metainfo[@]}"; do
  out=$(appstreamcli validate --no-net --pedantic --no-color "$file" 2>&1) || fail "$(basename "$file"): $out"
  echo "$out"
  launch=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$file")
  [ -f "$root/usr/share/applications/$launch" ] || fail "$(basename "$file") launches '$launch', not in the package"
  grep -q '<screenshot type="default">' "$file" || fail "$(basename "$file") has no default screenshot"
  newest=$(grep -o '<release version="[^"]*"' "$file" | sed -n '1{s/.*="//; s/"$//; p}')
  [ "$newest" = "$version" ] || fail "$(basename "$file")'s newest release is '$newest', the project is $version"
done
echo "${#entries[@]} menu entries and ${#metainfo[@]} metainfo files valid"
