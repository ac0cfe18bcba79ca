#!/usr/bin/env bash
# The real vextal under a private Xvfb, driven with real pointer and key events:
#   main_window_e2e.sh <vextal> <screenshot.png>
# Throwaway HOME and XDG directories, a private odbc.ini with a SQLite alias "E2EDemo".
# The main window, the about box and the file dialog carry the application icon.
set -euo pipefail
vextal=$(realpath "$1")
shot=${2:-/tmp/vextal-e2e.png}

. "$(dirname "$0")/e2e_session.sh"
e2e_begin e2e
e2e_sqlite_alias E2EDemo "$work/e2e.db"
sqlite3 "$work/e2e.db" 'create table t (v integer)'
e2e_xvfb

geometry() {  # x y width height of window $1
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
    /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}'
}

close_vextal() {  # presses Close (the window at 251,248) and checks a clean exit
  xdotool mousemove $((251 + 1 + 280 + 37)) $((248 + 1 + 88 + 12)) sleep 0.2 click 1
  for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app_pid" 2>/dev/null && fail "Close did not end the program"
  # A sanitizer build reports memory errors and leaks at exit through the status.
  local status=0
  wait "$app_pid" || status=$?
  app_pid=""
  [ "$status" -eq 0 ] || fail "vextal exited with status $status"
}

visible_count() { xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l; }

other_window() {  # waits for a visible window besides the main one; prints its id
  for _ in $(seq 100); do
    for id in $(xdotool search --onlyvisible --name "${1:-.}" 2>/dev/null); do
      [ "$id" != "$main" ] && { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  return 1
}

press_return_in() {  # gives window $1 the key focus (no window manager) and presses Return
  sleep 0.3
  xdotool windowfocus --sync "$1" key Return
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.1
  done
  return 1
}

pixel() { convert "$work/root.png" -format "%[pixel:p{$1,$2}]" info:; }

step "first start: the layout's position and the window's size"
start_vextal
read -r x y w h < <(geometry "$main")
[ "$x $y $w $h" = "201 198 360 119" ] || fail "geometry $x $y $w $h, expected 201 198 360 119"

step "the main window carries the application icon (_NET_WM_ICON) at each size"
icon_sizes="16 32 48 64 128"
[ "$(e2e_icon_sizes "$main")" = "$icon_sizes" ] ||
  fail "main window icon sizes: '$(e2e_icon_sizes "$main")', expected $icon_sizes"

step "the outline: corners cut by a 5 x 5 ellipse"
import -window root "$work/root.png"
for corner in "201 198" "560 198" "201 316" "560 316"; do
  # shellcheck disable=SC2086
  [ "$(pixel $corner)" = "srgb(0,0,0)" ] || [ "$(pixel $corner)" = "black" ] ||
    fail "corner $corner is not cut: $(pixel $corner)"
done
[ "$(pixel 380 250)" != "srgb(0,0,0)" ] || fail "the window's inside is not drawn"
convert "$work/root.png" -crop 380x140+191+188 +repage "$shot"

step "the pointer in the corner opens the about box"
xdotool mousemove 240 250 sleep 0.3 mousemove 205 202
about=$(other_window '^Vextal$') || fail "no about box"
[ "$(e2e_icon_sizes "$about")" = "$icon_sizes" ] ||
  fail "about box icon sizes: '$(e2e_icon_sizes "$about")', expected $icon_sizes"
# Point away from the corner before it closes, or the next hit test opens it again.
xdotool mousemove 700 600
press_return_in "$about" || fail "the about box did not close"
[ "$(visible_count '^Vextal$')" -eq 1 ] || fail "a second about box opened"

step "a drag on the banner moves the window"
xdotool mousemove 400 210 sleep 0.2 mousedown 1 sleep 0.2 mousemove 420 230 sleep 0.2 \
  mousemove 450 260 sleep 0.2 mouseup 1
sleep 0.5
read -r x y w h < <(geometry "$main")
[ "$x $y" = "251 248" ] || fail "after the drag the window is at $x $y, expected 251 248"

step "Close saves the position; the next start restores it"
close_vextal
grep -q '251' "$XDG_CONFIG_HOME/vextal.ini" || fail "no position saved: $(cat "$XDG_CONFIG_HOME/vextal.ini")"
start_vextal
read -r x y w h < <(geometry "$main")
[ "$x $y" = "251 248" ] || fail "restored at $x $y, expected 251 248"

step "three files, the alias typed, Run"
printf 'insert into t values (1)' >"$work/start/a.sql"
printf 'insert into no_such_table values (2)' >"$work/start/b.sql"
printf 'insert into t values (3)' >"$work/start/c.sql"
ox=$((251 + 1)); oy=$((248 + 1))   # the client area's origin
xdotool mousemove $((ox + 340)) $((oy + 42)) sleep 0.2 click 1
dialog=$(other_window) || fail "no file dialog"
[ "$(e2e_icon_sizes "$dialog")" = "$icon_sizes" ] ||
  fail "file dialog icon sizes: '$(e2e_icon_sizes "$dialog")', expected $icon_sizes"
sleep 1   # the dialog's file list loads in the background
xdotool windowfocus --sync "$dialog" type --delay 20 '"a.sql" "b.sql" "c.sql"'
xdotool key Return
for _ in $(seq 50); do
  xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$dialog" || break
  sleep 0.1
done
xdotool mousemove $((ox + 150)) $((oy + 66)) sleep 0.2 click 1 sleep 0.2
xdotool windowfocus --sync "$main" type --delay 20 'E2EDemo'
xdotool mousemove $((ox + 237)) $((oy + 100)) sleep 0.2 click 1
warning=$(e2e_wait_window '^Warning$') || fail "no warning after the run"
sleep 0.3
import -window root "$work/root.png"
cp "$work/root.png" "${shot%.png}-warning.png"
press_return_in "$warning" || fail "the warning did not close"

step "the log and the database"
log=$work/start/vextalerrors.log
[ -f "$log" ] || fail "no log in the start directory"
grep -q ":$work/start/b.sql:0\\\\EC:" "$log" || fail "the log does not report b.sql: $(cat "$log")"
grep -q "a.sql\|c.sql" "$log" && fail "the log reports a script that succeeded"
values=$(sqlite3 "$work/e2e.db" 'select group_concat(v) from (select v from t order by v)')
[ "$values" = "1,3" ] || fail "the database holds '$values', expected 1,3"

step "Close after a run ends the program cleanly"
close_vextal

echo "PASS"
