#!/usr/bin/env bash
# lintian finds no error in the package, and its programs are built hardened as Debian
# builds its own (no hardening-* tag): package_lintian_test.sh <deb> <version>
# Other warnings and notes are printed but do not fail the test.
set -euo pipefail
. "$(dirname "$0")/package_session.sh"
package_begin "$1" "$2" lintian

status=0
# lintian says running as root is not recommended; the tests may run as root.
# Its own temporary folder: lintian leaves cache files (mldbm-elf-*) in TMPDIR.
mkdir "$root.tmp"
trap 'rm -rf "$root" "$root.tmp"' EXIT
out=$(TMPDIR=$root.tmp lintian --display-info --fail-on error "$deb" 2>&1) || status=$?
echo "$out" | grep -v 'running with root privileges' || true
[ "$status" -eq 0 ] || fail "lintian reports errors (status $status)"
if grep -q ' hardening-' <<<"$out"; then fail "programs built without the hardening flags"; fi
echo "lintian: no error ($(echo "$out" | grep -c '^W:' || true) warnings)"
