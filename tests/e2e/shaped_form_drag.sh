#!/usr/bin/env bash
# Client drag with real pointer events: the shaped form demo under its own Xvfb; a press
# on its bare client area and a move take the window along.
#   shaped_form_drag.sh <shaped_form_demo>
set -euo pipefail
demo=$(realpath "$1")
. "$(dirname "$0")/e2e_session.sh"
e2e_begin shaped
e2e_xvfb

"$demo" >"$work/demo.out" 2>&1 &
e2e_pids+=($!)
id=$(e2e_wait_window '^Shaped form demo$') || fail "the demo's window did not appear"

position() { xdotool getwindowgeometry "$id" | awk '/Position/ {split($2, p, ","); print p[1], p[2]}'; }
read -r x0 y0 < <(position)
# (200, 60) in the window lies inside the rounded rectangle and outside the elliptic hole.
xdotool mousemove $((x0 + 200)) $((y0 + 60)) mousedown 1
for step in 1 2 3 4 5; do xdotool mousemove $((x0 + 200 + step * 10)) $((y0 + 60 + step * 6)); sleep 0.05; done
xdotool mouseup 1
sleep 0.3
read -r x1 y1 < <(position)
echo "window moved from ($x0, $y0) to ($x1, $y1)"
[ "$((x1 - x0))" -eq 50 ] && [ "$((y1 - y0))" -eq 30 ] || fail "expected a move by (50, 30)"
