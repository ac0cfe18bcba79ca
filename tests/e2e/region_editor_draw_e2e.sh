#!/bin/bash
# The region editor as a user draws with it, under a real window manager (openbox):
#   region_editor_draw_e2e.sh <vextal-region-editor> [shots folder]
# 1. the seed's outline drawn with the mouse, snapping to the window's corners, after
#    typing the corner size into the tool bar (Alt+R): the saved file reads U0,0,W,H,5,5;
# 2. a T line naming a region that does not exist, typed key by key, then Ctrl+S: no box
#    opens and no keystroke is lost;
# 3. "Try it" (F5) opens as the simulated window kept with the file: its size, and its own
#    frame, not the window manager's.
set -euo pipefail
editor=$(realpath "$1")
shots=${2:-}
. "$(dirname "$0")/e2e_session.sh"
e2e_begin region-editor-draw
e2e_xvfb
e2e_openbox

doc=$work/docs/seed.rgn
mkdir -p "$work/docs"
: >"$doc"
# The window the description is designed for, kept beside it.
printf 'object Window: TSimulatedWindow\n  Width = 300\n  Height = 150\n  BorderStyle = bsDialog\nend\n' >"$doc.window"
(cd "$work/start" && exec "$editor" "$doc" 2>>"$work/vextal.err") &
pid=$!
e2e_pids+=("$pid")
id=$(e2e_wait_window '^seed.rgn') || fail "the editor's window did not appear"
xdotool windowmove "$id" 0 0 windowsize "$id" 1000 700
sleep 0.8
xdotool windowactivate --sync "$id"
# A click on the canvas's surround gives it the focus; Ctrl+1 shows the window at 100 %.
geometry() { xdotool getwindowgeometry "$1" | awk '/Position/ {split($2, p, ","); print p[1], p[2]} /Geometry/ {split($2, g, "x"); print g[1], g[2]}' | tr '\n' ' '; echo; }
read -r wx wy _ _ < <(geometry "$id")
xdotool mousemove $((wx + 700)) $((wy + 600)) click 1
xdotool key ctrl+1
sleep 0.5

# The simulated window is drawn in its own fixed colour (#f2f4f7 where no region is).
import -window root "$work/root.png"
found=$(convert "$work/root.png" -alpha off -fill black +opaque '#f2f4f7' -format '%@' info:)
read -r w h x0 y0 < <(echo "$found" | sed 's/[x+]/ /g')
echo "simulated window on screen: ${w}x${h} at ($x0, $y0)"
[ "$w" -eq 300 ] && [ "$h" -eq 150 ] || fail "expected the 300 x 150 window kept with the file, found $found"

step "the corner size typed into the tool bar, the outline drawn to the window's corners"
xdotool key alt+r ctrl+a
xdotool type --delay 50 5
xdotool key Tab ctrl+a
xdotool type --delay 50 5
xdotool key Return alt+4
sleep 0.3
# From one pixel inside the top-left corner to one inside the bottom-right: the corners
# (0, 0 and W, H) are nearer than the client area's edges, three pixels in.
xdotool mousemove $((x0 + 1)) $((y0 + 1)) mousedown 1
for step in 1 2 3 4 5 6; do
  xdotool mousemove $((x0 + 1 + 298 * step / 6)) $((y0 + 1 + 148 * step / 6))
  sleep 0.05
done
[ -n "$shots" ] && mkdir -p "$shots" && import -window root "$shots/e2e_snap_guides.png"
xdotool mouseup 1
sleep 0.3
xdotool key ctrl+s
sleep 0.5
printf 'saved description:\n'; tr -d '\r' <"$doc" | sed 's/^/  /'
printf 'U0,0,W,H,5,5\r\n' >"$work/expected.rgn"
cmp -s "$doc" "$work/expected.rgn" || fail "the drawn outline did not save as U0,0,W,H,5,5"
[ -n "$shots" ] && import -window root "$shots/e2e_drawn_outline.png"

step "a T line naming a missing region, typed key by key, then Ctrl+S"
xdotool mousemove $((wx + 100)) $((wy + 400)) click 1
xdotool key ctrl+End Return
xdotool type --delay 120 'TCC10,10,AB'
xdotool key ctrl+s
sleep 0.8
printf 'U0,0,W,H,5,5\r\nTCC10,10,AB\r\n' >"$work/expected.rgn"
printf 'saved description:\n'; tr -d '\r' <"$doc" | sed 's/^/  /'
cmp -s "$doc" "$work/expected.rgn" || fail "keystrokes or Ctrl+S were lost while the region was missing"
visible=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)
[ "$visible" -eq 1 ] || fail "expected only the editor's window, found $visible visible windows (a message box?)"

step "Try it opens as the simulated window"
xdotool key F5
try=$(e2e_wait_window '^Try it - seed.rgn$') || fail "the Try it window did not appear"
sleep 0.5
read -r _ _ tw th < <(geometry "$try")
echo "Try it: ${tw}x${th}"
[ "$tw" -eq 300 ] && [ "$th" -eq 150 ] || fail "Try it is ${tw}x${th}, not the simulated 300 x 150"
# Its frame is the simulated one, drawn by the form: the window manager adds none (Motif
# hints: flags, functions, decorations — the decorations flag set, no decorations).
motif=$(xprop -id "$try" _MOTIF_WM_HINTS | sed 's/.*= //')
IFS=', ' read -r flags _ decorations _ <<<"$motif"
[ $((flags & 2)) -ne 0 ] && [ $((decorations)) -eq 0 ] || fail "Try it got the window manager's frame: $motif"
[ -n "$shots" ] && import -window root "$shots/e2e_try_it_dialog.png"
echo "PASS"
