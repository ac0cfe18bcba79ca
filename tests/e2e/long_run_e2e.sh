#!/usr/bin/env bash
# A long run in the real vextal under a private Xvfb, driven with xdotool:
#   long_run_e2e.sh <vextal> <net_wm_ping_probe> <case> [<case's arguments>]
# The run is a.sql (a quick insert), long.sql (SQLite counting to four billion: minutes)
# and c.sql (a quick insert) on a SQLite alias; each case acts while long.sql runs:
#   ping        the window answers _NET_WM_PING and its progress changes; Cancel ends it
#   escape      Escape ends the run
#   close       the window manager's close (Alt+F4 under openbox) ends run and program
#   signal      <signal> <status>: kill -<signal> ends the run and the program with <status>
#   destroyed   idle|running: another client destroys the window (XDestroyWindow): the
#               program ends as after a close
#   x_server_gone   the X server ends: the run is cancelled and logged, the program ends
# A cancelled run logs the engine's "interrupted" for long.sql and "Not run" for c.sql,
# whole CR LF records, and c.sql's row never reaches the database.
# VEXTAL_E2E_SHOTS=<folder> keeps the screenshots there (by default none is kept).
set -euo pipefail
vextal=$(realpath "$1")
probe=$(realpath "$2")
case=$3

. "$(dirname "$0")/e2e_session.sh"
e2e_begin long-run
db=$work/long.db
log=$work/start/vextalerrors.log
e2e_sqlite_alias E2ELong "$db"
sqlite3 "$db" 'create table t (v integer)'
printf 'insert into t values (1)' >"$work/start/a.sql"
printf '%s' 'insert into t select count(*) from (with recursive c(x) as (select 1 union all
  select x + 1 from c where x < 4000000000) select x from c)' >"$work/start/long.sql"
printf 'insert into t values (3)' >"$work/start/c.sql"
e2e_xvfb
window_manager=""

rows() { sqlite3 -cmd '.timeout 2000' "$db" 'select coalesce(group_concat(v), "") from (select v from t order by v)' 2>/dev/null || true; }

# A window manager that closes the active window on Alt+F4 (openbox's own default keys).
start_openbox() {
  e2e_openbox
  window_manager=openbox
}

focus() {  # gives window $1 the key focus, through the window manager when there is one
  if [ -n "$window_manager" ]; then
    xdotool windowactivate --sync "$1"
  else
    xdotool windowfocus --sync "$1"
  fi
}

origin() {  # the main window's client area (inside its one-pixel border): sets ox oy
  read -r ox oy < <(xwininfo -id "$main" | awk '/Absolute upper-left X/{x=$NF}
    /Absolute upper-left Y/{y=$NF} END{print x + 1, y + 1}')
}

# Chooses the three scripts in the real file dialog, types the alias and presses Run;
# returns once a.sql's row is in and long.sql's statement is executing.
start_long_run() {
  origin
  xdotool mousemove $((ox + 340)) $((oy + 42)) sleep 0.2 click 1
  local dialog=""
  for _ in $(seq 100); do
    dialog=$(xdotool search --onlyvisible --name . 2>/dev/null | grep -vx "$main" | head -n 1 || true)
    [ -n "$dialog" ] && break
    sleep 0.1
  done
  [ -n "$dialog" ] || fail "no file dialog"
  sleep 1   # the dialog's file list loads in the background
  focus "$dialog"
  xdotool type --delay 20 '"a.sql" "long.sql" "c.sql"'
  xdotool key Return
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$dialog" || break
    sleep 0.1
  done
  xdotool mousemove $((ox + 150)) $((oy + 66)) sleep 0.2 click 1 sleep 0.2
  focus "$main"
  xdotool type --delay 20 E2ELong
  # The pointer rests on Run: the idle picture is taken as the run will leave it.
  xdotool mousemove $((ox + 237)) $((oy + 100)) sleep 0.3
  shot idle-before
  xdotool click 1
  for _ in $(seq 100); do
    [ "$(rows)" = 1 ] && break
    sleep 0.1
  done
  [ "$(rows)" = 1 ] || fail "a.sql did not run: the database holds '$(rows)'"
  for _ in $(seq 100); do
    long_sql_executing && return 0
    sleep 0.1
  done
  fail "long.sql did not start"
}

# Whether a statement that writes is executing on the database: SQLite holds its RESERVED
# lock, a POSIX lock on the byte after the pending byte, from the insert's start to its
# end. Read from /proc/locks, without touching the database: a lock of the test's own could
# make the run's statement fail.
long_sql_executing() {
  local inode
  inode=$(stat -c %i "$db")
  grep -qE " WRITE [0-9]+ [0-9a-f]+:[0-9a-f]+:$inode 1073741825 1073741825\$" /proc/locks
}

# Pictures are compared as PPM: pixels and size only (a PNG carries the time it was made).
shot() {  # screenshot of the main window as $work/$1.ppm (kept as PNG when asked)
  import -window "$main" "$work/$1.ppm"
  if [ -n "${VEXTAL_E2E_SHOTS:-}" ]; then
    mkdir -p "$VEXTAL_E2E_SHOTS"
    convert "$work/$1.ppm" "$VEXTAL_E2E_SHOTS/long_run-$case-$1.png"
  fi
}

same_pixels() {  # same_pixels <shot> <shot> [<crop>]: whether the two (or their crops) match
  cmp -s <(convert "$work/$1.ppm" -crop "${3:-10000x10000+0+0}" +repage ppm:-) \
    <(convert "$work/$2.ppm" -crop "${3:-10000x10000+0+0}" +repage ppm:-)
}

still_running() {  # the run has not ended: nothing logged, c.sql not run, vextal alive
  kill -0 "$app_pid" 2>/dev/null || fail "vextal ended during the run ($1)"
  [ ! -e "$log" ] || fail "the run ended before $1: $(cat -A "$log")"
  [ "$(rows)" = 1 ] || fail "the database holds '$(rows)' before $1, expected 1"
}

# The records of a run cancelled in long.sql: SQLite's own error, then c.sql not run,
# each a whole record ending in CR LF, nothing about a.sql; c.sql's row is not there.
expect_cancel_records() {
  [ -f "$log" ] || fail "no log after the cancelled run"
  expect_whole_records
  [ "$(wc -l <"$log")" -eq 2 ] || fail "expected two records: $(cat -A "$log")"
  sed -n 1p "$log" | grep -qF ":$work/start/long.sql:0\\EC:9\\NE:9\\MSG:interrupted"$'\r' ||
    fail "the first record is not long.sql interrupted: $(cat -A "$log")"
  sed -n 2p "$log" | grep -qF ":$work/start/c.sql:Not run: the run was cancelled"$'\r' ||
    fail "the second record is not c.sql not run: $(cat -A "$log")"
  [ "$(rows)" = 1 ] || fail "the database holds '$(rows)', expected 1 (c.sql must not run)"
}

expect_whole_records() {  # the log holds no torn record
  [ "$(tail -c 2 "$log" | od -An -c | tr -d ' ')" = '\r\n' ] ||
    fail "the log does not end with CR LF (torn record): $(cat -A "$log")"
  if grep -qv $'\r$' "$log"; then fail "a line of the log does not end with CR LF: $(cat -A "$log")"; fi
}

wait_for_exit() {  # waits up to $1 seconds for vextal to end; sets status
  for _ in $(seq $(($1 * 10))); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app_pid" 2>/dev/null && fail "vextal did not end within $1 s"
  status=0
  wait "$app_pid" || status=$?
  app_pid=""
}

answer_warning() {  # the run's warning is shown: Return closes it
  warning=$(e2e_wait_window '^Warning$') || fail "no warning after the cancelled run"
  sleep 0.3
  [ -n "${VEXTAL_E2E_SHOTS:-}" ] && import -window root "$VEXTAL_E2E_SHOTS/long_run-$case-warning.png"
  focus "$warning"
  xdotool key Return
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$warning" || return 0
    sleep 0.1
  done
  fail "the warning did not close"
}

close_idle() {  # Close on the idle window ends vextal with status 0
  origin
  xdotool mousemove $((ox + 317)) $((oy + 100)) sleep 0.2 click 1
  wait_for_exit 10
  [ "$status" -eq 0 ] || fail "vextal exited with status $status after Close"
}

case $case in
ping)
  start_vextal
  start_long_run
  step "pings during long.sql are answered while the run goes on"
  "$probe" "$main" 3 500 || fail "the window did not answer _NET_WM_PING during the run"
  still_running "the pings were answered"

  step "the progress shows and changes (the elapsed time)"
  shot running-1
  same_pixels idle-before running-1 360x34+0+85 && fail "the bottom row shows no progress during the run"
  # The clock shows whole seconds: a second later, and then until it has moved on.
  sleep 1
  changed=""
  for _ in $(seq 20); do
    shot running-2
    same_pixels running-1 running-2 || { changed=yes; break; }
    sleep 0.25
  done
  [ -n "$changed" ] || fail "the progress did not change in 6 s"
  still_running "the second screenshot"

  step "a click on Cancel ends the run"
  xdotool click 1
  answer_warning
  expect_cancel_records
  step "idle again: the window as it was before the run"
  sleep 0.3
  shot idle-after
  # The progress row with Run and Close, and "..." enabled again. The key focus is left
  # out: before the run it was in the alias box, which the run disabled.
  same_pixels idle-before idle-after 360x34+0+85 ||
    fail "after the run the bottom row (progress, Run, Close) differs from before"
  same_pixels idle-before idle-after 24x26+329+30 || fail "after the run \"...\" differs from before"
  close_idle
  ;;
escape)
  start_vextal
  start_long_run
  step "Escape during long.sql ends the run"
  focus "$main"
  xdotool key Escape
  answer_warning
  expect_cancel_records
  close_idle
  ;;
close)
  start_openbox
  start_vextal
  [ ! -e "$XDG_CONFIG_HOME/vextal.ini" ] || fail "the position was saved before any close"
  start_long_run
  step "Alt+F4 (openbox closes the active window) during long.sql"
  focus "$main"
  xdotool key alt+F4
  wait_for_exit 15
  [ "$status" -eq 0 ] || fail "vextal exited with status $status after the close"
  expect_cancel_records
  [ -s "$XDG_CONFIG_HOME/vextal.ini" ] || fail "the window position was not saved"
  ;;
signal)
  signal=$4 expected=$5
  start_vextal
  [ ! -e "$XDG_CONFIG_HOME/vextal.ini" ] || fail "the position was saved before any close"
  start_long_run
  step "SIG$signal during long.sql"
  kill -s "$signal" "$app_pid"
  wait_for_exit 15
  [ "$status" -eq "$expected" ] || fail "vextal exited with status $status after SIG$signal, expected $expected"
  expect_cancel_records
  [ -s "$XDG_CONFIG_HOME/vextal.ini" ] || fail "the window position was not saved"
  ;;
destroyed)
  start_vextal
  if [ "$4" = running ]; then
    start_long_run
    step "another client destroys the window during long.sql"
  else
    step "another client destroys the idle window"
  fi
  xdotool windowclose "$main"
  wait_for_exit 10
  [ "$status" -eq 0 ] || fail "vextal exited with status $status after its window was destroyed"
  if [ "$4" = running ]; then expect_cancel_records; fi
  ;;
x_server_gone)
  start_vextal
  start_long_run
  step "the X server ends during long.sql"
  kill "${e2e_pids[0]}"
  wait "${e2e_pids[0]}" || true
  for _ in $(seq 150); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$app_pid" 2>/dev/null; then
    # Not left behind for the length of the script: whatever holds it, it goes now.
    kill -KILL "$app_pid"
    fail "vextal did not end within 15 s of losing its X server"
  fi
  wait_for_exit 1
  # Qt ends the program itself (status 1); the run is cancelled and logged first.
  echo "vextal exited with status $status"
  expect_cancel_records
  ;;
*)
  echo "unknown case $case" >&2
  exit 2
  ;;
esac

echo "PASS"
