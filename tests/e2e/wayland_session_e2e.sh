#!/usr/bin/env bash
# The real vextal in a Wayland session: a private headless weston with XWayland.
#   wayland_session_e2e.sh <vextal>
# 1. DISPLAY (XWayland) and WAYLAND_DISPLAY set, QT_QPA_PLATFORM unset: the main window is
#    an X11 window on XWayland, and nothing is said about Wayland.
# 2. Only WAYLAND_DISPLAY: vextal starts on Wayland and says once on stderr what will not
#    work.
set -euo pipefail
vextal=$(realpath "$1")

. "$(dirname "$0")/e2e_session.sh"
e2e_begin wayland
unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY
export XDG_SESSION_TYPE=wayland
e2e_logs+=("$work/weston.log")

weston --backend=headless-backend.so --xwayland --socket=vextal-e2e --width=1024 --height=768 \
  --idle-time=0 --log="$work/weston.log" &
e2e_pids+=($!)
x=""
for _ in $(seq 100); do
  # weston may not have made its log yet: sed fails then, and under pipefail and set -e a
  # failing assignment would end the script without a word.
  x=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log" 2>/dev/null | head -n 1 || true)
  [ -n "$x" ] && [ -S "$XDG_RUNTIME_DIR/vextal-e2e" ] && break
  sleep 0.1
done
[ -n "$x" ] || fail "weston did not start XWayland"

echo "-- Wayland session with XWayland ($x): vextal runs as an X11 client"
(cd "$work/start" && WAYLAND_DISPLAY=vextal-e2e DISPLAY=$x exec "$vextal" 2>"$work/vextal.err") &
app_pid=$!
e2e_pids+=("$app_pid")
main=""
for _ in $(seq 150); do
  main=$(DISPLAY=$x xdotool search --onlyvisible --name '^Vextal$' 2>/dev/null | head -n 1 || true)
  [ -n "$main" ] && break
  kill -0 "$app_pid" 2>/dev/null || fail "vextal ended early"
  sleep 0.1
done
[ -n "$main" ] || fail "the main window did not appear on XWayland"
if grep -q "Wayland" "$work/vextal.err"; then fail "a Wayland warning although XWayland is used"; fi
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=""

echo "-- Only Wayland: vextal starts there and says once what will not work"
: >"$work/vextal.err"
(cd "$work/start" && WAYLAND_DISPLAY=vextal-e2e exec "$vextal" 2>"$work/vextal.err") &
app_pid=$!
e2e_pids+=("$app_pid")
for _ in $(seq 30); do
  kill -0 "$app_pid" 2>/dev/null || fail "vextal did not keep running on Wayland"
  sleep 0.1
done
[ "$(grep -c "^Vextal runs on Wayland: " "$work/vextal.err")" = 1 ] || fail "the Wayland warning was not said exactly once"
grep -q "Run it with an X display (XWayland)" "$work/vextal.err" || fail "the warning does not say how to avoid it"
echo "PASS"
