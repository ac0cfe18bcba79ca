#!/usr/bin/env bash
# The region editor with real pointer and key events under its own Xvfb:
#   region_editor_e2e.sh <vextal-region-editor> <region-preview> <region_editor_probe> [shots folder]
# 1. draws a rounded rectangle and an ellipse with the mouse at 100 %, switches the
#    ellipse to XOR, lets the rectangle's right and bottom edges follow the window size;
# 2. saves (Ctrl+S) and exports a PNG mask (Ctrl+E, the dialog opening in the folder of
#    the saved file): region-preview must read the saved file as the mask's region;
# 3. opens "Try it" (F5), resizes it with xdotool: the X server's shape of that window
#    must be the saved description translated at the new size.
set -euo pipefail
editor=$(realpath "$1")
preview=$(realpath "$2")
probe=$(realpath "$3")
shots=${4:-}
. "$(dirname "$0")/e2e_session.sh"
e2e_begin region-editor
e2e_xvfb

doc=$work/docs/outline.rgn
mkdir -p "$work/docs"
(cd "$work/start" && exec "$editor" "$doc" 2>>"$work/vextal.err") &
e2e_pids+=($!)
id=$(e2e_wait_window '^outline.rgn') || fail "the editor's window did not appear"
xdotool windowmove "$id" 0 0 windowsize "$id" 1000 700
sleep 0.8

# Keys go to the window under the pointer (no window manager: focus follows the pointer).
xdotool mousemove 700 400 click 1
xdotool key ctrl+1
sleep 0.5

# The simulated window is drawn in its own fixed colour (#f2f4f7 where no region is);
# with an empty description at 100 % its bounding box on the screen is the window itself.
import -window root "$work/root.png"
geometry=$(convert "$work/root.png" -alpha off -fill black +opaque '#f2f4f7' -format '%@' info:)
read -r w h x0 y0 < <(echo "$geometry" | sed 's/[x+]/ /g')
echo "simulated window on screen: ${w}x${h} at ($x0, $y0)"
[ "$w" -eq 360 ] && [ "$h" -eq 119 ] || fail "expected the 360 x 119 window at 100 %, found $geometry"

drag() { # drag x1 y1 x2 y2, in window pixels
  xdotool mousemove $((x0 + $1)) $((y0 + $2)) mousedown 1
  for step in 1 2 3 4; do
    xdotool mousemove $((x0 + $1 + ($3 - $1) * step / 4)) $((y0 + $2 + ($4 - $2) * step / 4))
    sleep 0.05
  done
  xdotool mouseup 1
  sleep 0.3
}

step "rounded rectangle and ellipse with the mouse"
xdotool key alt+4
drag 10 10 250 100
xdotool key alt+3
drag 150 30 330 108
step "the ellipse (selected after drawing) switched to XOR"
xdotool key ctrl+shift+x
sleep 0.3
step "the rounded rectangle selected by a click; its right and bottom edges follow the window"
xdotool mousemove $((x0 + 30)) $((y0 + 50)) click 1
sleep 0.3
xdotool key alt+Right
sleep 0.2
xdotool key alt+Down
sleep 0.3
[ -n "$shots" ] && mkdir -p "$shots" && import -window "$id" "$shots/e2e_drawn.png"

step "save and export"
xdotool key ctrl+s
sleep 0.5
[ -f "$doc" ] || fail "Ctrl+S did not write $doc"
printf 'saved description:\n'; tr -d '\r' <"$doc" | sed 's/^/  /'
printf 'U10,10,W-110,H-19,20,20\r\nX\r\nE150,30,330,108\r\n' >"$work/expected.rgn"
cmp -s "$doc" "$work/expected.rgn" || fail "unexpected description (CR LF lines expected)"
xdotool key ctrl+e
sleep 1
# The dialog opens in the saved file's folder with outline.png filled in.
xdotool key Return
for _ in $(seq 30); do [ -f "$work/docs/outline.png" ] && break; sleep 0.1; done
[ -f "$work/docs/outline.png" ] || fail "Export PNG did not write outline.png beside the description"
"$preview" --window 360,119 --rects "@$doc" >"$work/preview.txt"
"$probe" mask "$work/docs/outline.png" >"$work/mask.txt"
echo "region-preview: $(wc -l <"$work/preview.txt") rectangles; exported mask: $(wc -l <"$work/mask.txt")"
diff "$work/preview.txt" "$work/mask.txt" >/dev/null || fail "region-preview and the exported mask differ"

step "Try it, resized"
# A click in the text pane makes the editor the active window again after the dialog.
xdotool mousemove 100 500 click 1
sleep 0.3
xdotool key F5
try=$(e2e_wait_window "^Try it - outline.rgn$") || { xdotool search --onlyvisible --name . getwindowname %@ >&2; fail "the Try it window did not appear"; }
sleep 0.5
check_shape() { # check_shape width height
  local geometry width height
  for _ in $(seq 30); do
    # Not known while the window is being resized: asked again (a failing assignment would
    # end the script without a word).
    geometry=$(xdotool getwindowgeometry "$try" 2>/dev/null | awk '/Geometry/ {print $2}' || true)
    [ -n "$geometry" ] || { sleep 0.1; continue; }
    width=${geometry%x*}
    height=${geometry#*x}
    "$preview" --window "$width,$height" --rects "@$doc" >"$work/expected.txt"
    "$probe" shape "$try" >"$work/shape.txt"
    if [ "$width" -eq "$1" ] && [ "$height" -eq "$2" ] && diff -q "$work/expected.txt" "$work/shape.txt" >/dev/null; then
      echo "Try it at ${width}x${height}: X shape = translation ($(wc -l <"$work/shape.txt") rectangles)"
      return 0
    fi
    sleep 0.1
  done
  diff "$work/expected.txt" "$work/shape.txt" | head -n 10 >&2 || true
  fail "Try it at ${geometry}: the X shape is not the description translated at ${1}x${2}"
}
check_shape 360 119
xdotool windowsize "$try" 520 260
check_shape 520 260
[ -n "$shots" ] && import -window root "$shots/e2e_try_it.png"
xdotool windowsize "$try" 400 160
check_shape 400 160
echo "PASS"
