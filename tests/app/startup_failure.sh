#!/usr/bin/env bash
# Starts the program in a directory that has been removed, <runs> times in a row, each
# under the optional wrapper command (e.g. valgrind with --error-exitcode=99): every run
# must show the start-up error in the exception box and end with exit status 1 — no
# abort, no memory error on the way out.
#   startup_failure.sh <box_answering_vextal> <runs> [wrapper command...]
set -euo pipefail
program=$(realpath "$1")
runs=$2
shift 2

work=$(mktemp -d /tmp/vextal-startup-XXXXXX)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="qt.qpa.*=false"

expected="Vextal|I/O error 2: No such file or directory"
for run in $(seq "$runs"); do
  mkdir "$work/start"
  status=0
  (cd "$work/start" && rmdir "$work/start" && exec "$@" "$program") \
    >"$work/boxes" 2>"$work/stderr" || status=$?
  if [ "$status" -ne 1 ] || [ "$(cat "$work/boxes")" != "$expected" ]; then
    echo "FAIL in run $run of $runs: exit status $status (expected 1)" >&2
    echo "boxes shown (expected exactly: $expected):" >&2
    sed 's/^/  /' "$work/boxes" >&2
    echo "stderr:" >&2
    sed 's/^/  /' "$work/stderr" >&2
    exit 1
  fi
done
echo "$runs runs: the box, then exit status 1"
