#!/usr/bin/env bash
# Makes the Debian package from the already built tree, as scripts/package does:
#   build_package.sh <build dir> <expected .deb>
set -euo pipefail
build=$1 deb=$2
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/bootstrap installs it)"; exit 77; }
done
rm -f "$deb"
out=$(cd "$build" && cpack -G DEB 2>&1) || { echo "$out"; echo "FAIL: cpack failed"; exit 1; }
[ -f "$deb" ] || { echo "$out"; echo "FAIL: cpack did not make $deb"; exit 1; }
echo "made $deb"
