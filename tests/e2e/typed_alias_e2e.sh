#!/usr/bin/env bash
# The database the user typed is the database that is used, through the real window:
#   typed_alias_e2e.sh <vextal>
# The alias list holds only "E2EDemo". Typing its prefix "E2E" names the SQLite file
# "E2E" in the start directory, and the run must go there, not to E2EDemo. Typing
# "e2edemo" (the alias in another case) must still run against E2EDemo. The scripts sit
# in a folder below the start directory: the second browse opens there, and the log
# still goes to the start directory.
set -euo pipefail
vextal=$(realpath "$1")

. "$(dirname "$0")/e2e_session.sh"
e2e_begin alias-e2e
e2e_sqlite_alias E2EDemo "$work/demo.db"
sqlite3 "$work/demo.db" 'create table t (v integer)'
sqlite3 "$work/start/E2E" 'create table t (v integer)'
mkdir "$work/start/scripts"
printf 'insert into t values (1)' >"$work/start/scripts/one.sql"
printf 'insert into t values (2)' >"$work/start/scripts/two.sql"
printf 'insert into no_such_table values (3)' >"$work/start/scripts/bad.sql"

e2e_xvfb
start_vextal
# The first start puts the window at the stored layout's position; its client area
# begins inside the one-pixel border.
ox=202; oy=199

values() { sqlite3 "$1" 'select coalesce(group_concat(v), "") from (select v from t order by v)'; }

choose_file() {  # picks $1 in the real file dialog
  xdotool mousemove $((ox + 340)) $((oy + 42)) sleep 0.2 click 1
  local dialog=""
  for _ in $(seq 100); do
    dialog=$(xdotool search --onlyvisible --name . 2>/dev/null | grep -vx "$main" | head -n 1 || true)
    [ -n "$dialog" ] && break
    sleep 0.1
  done
  [ -n "$dialog" ] || fail "no file dialog"
  sleep 1   # the dialog's file list loads in the background
  xdotool windowfocus --sync "$dialog" type --delay 20 "$1"
  xdotool key Return
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$dialog" || return 0
    sleep 0.1
  done
  fail "the file dialog did not close"
}

run_typed() {  # replaces the combo's text by typing $1, then presses Run
  xdotool mousemove $((ox + 150)) $((oy + 66)) sleep 0.2 click 1 sleep 0.2
  xdotool windowfocus --sync "$main" key ctrl+a BackSpace type --delay 20 "$1"
  sleep 0.3
  xdotool mousemove $((ox + 237)) $((oy + 100)) sleep 0.2 click 1
}

wait_for_rows() {  # waits until database $1 holds $2
  for _ in $(seq 100); do
    [ "$(values "$1")" = "$2" ] && return 0
    sleep 0.1
  done
  return 1
}

step "typed the prefix 'E2E' of the alias E2EDemo: the run goes to the file E2E"
choose_file scripts/one.sql
run_typed E2E
wait_for_rows "$work/start/E2E" 1 ||
  fail "E2E holds '$(values "$work/start/E2E")', E2EDemo holds '$(values "$work/demo.db")'; expected 1 in E2E"
[ -z "$(values "$work/demo.db")" ] || fail "E2EDemo received rows: $(values "$work/demo.db")"

[ ! -e "$work/start/vextalerrors.log" ] || fail "the run failed: $(cat "$work/start/vextalerrors.log")"

step "typed 'e2edemo': the alias E2EDemo, whatever the case; the dialog opens in scripts/"
# Bare names: found only if the dialog opened where the last files were chosen.
choose_file '"two.sql" "bad.sql"'
run_typed e2edemo
wait_for_rows "$work/demo.db" 2 || fail "E2EDemo holds '$(values "$work/demo.db")', expected 2"
[ "$(values "$work/start/E2E")" = 1 ] || fail "E2E holds '$(values "$work/start/E2E")', expected 1"
warning=$(e2e_wait_window '^Warning$') || fail "no warning after the failing script"
sleep 0.3
xdotool windowfocus --sync "$warning" key Return
log=$work/start/vextalerrors.log
[ -f "$log" ] || fail "no log in the start directory: $(find "$work/start" -name vextalerrors.log)"
grep -q ":$work/start/scripts/bad.sql:0\\\\EC:" "$log" || fail "the log does not report bad.sql: $(cat "$log")"
[ "$(grep -c 'bad\.sql' "$log")" -eq 1 ] || fail "bad.sql is not logged once: $(cat "$log")"
grep -q 'one\.sql\|two\.sql' "$log" && fail "the log reports a script that succeeded: $(cat "$log")"

echo "PASS"
