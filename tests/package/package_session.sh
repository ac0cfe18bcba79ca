# What the package tests share; sourced, not run:
#   . "$(dirname "$0")/package_session.sh"; package_begin <deb> <version> [tool...]
# Checks the tools (a missing one skips the test), the package file, and unpacks the
# package into $root, a temporary folder removed on exit.

fail() { echo "FAIL: $*" >&2; exit 1; }

package_begin() {
  deb=$1 version=$2
  shift 2
  local tool
  for tool in dpkg-deb "$@"; do
    command -v "$tool" >/dev/null ||
      { echo "SKIP: $tool is not installed (scripts/bootstrap installs it)"; exit 77; }
  done
  [ -f "$deb" ] || fail "no package $deb (package.build makes it)"
  root=$(mktemp -d /tmp/vextal-package-XXXXXX)
  trap 'rm -rf "$root"' EXIT
  dpkg-deb -x "$deb" "$root"
}
