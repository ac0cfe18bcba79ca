# What every end-to-end script shares; sourced, not run:
#   . "$(dirname "$0")/e2e_session.sh"; e2e_begin <name>
# A throwaway work folder removed on exit with every process registered in e2e_pids,
# a private HOME and XDG folders, a private ODBC configuration, a private X server, and
# waiting for a named window.

e2e_pids=()
e2e_logs=()   # further logs whose last lines a failure shows (a compositor's, say)
work=""

e2e_cleanup() {
  local i pid
  # Newest first, each ended before the next: a program closes while its X server is
  # still there (vextal, ended by a signal in the middle of a run, cancels the run and
  # saves its position; with the server gone first it would not get that far). A program
  # may still write into the work folder as it ends: each has ended before the folder goes.
  for ((i = ${#e2e_pids[@]} - 1; i >= 0; i--)); do
    pid=${e2e_pids[i]}
    [ -n "$pid" ] || continue
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  [ -n "$work" ] && rm -rf "$work"
}

fail() {
  echo "FAIL: $*" >&2
  [ -s "$work/vextal.err" ] && sed 's/^/vextal: /' "$work/vextal.err" >&2
  local log
  for log in "${e2e_logs[@]}"; do
    [ -s "$log" ] && tail -n 5 "$log" | sed "s/^/$(basename "$log"): /" >&2
  done
  exit 1
}
step() { echo "-- $*"; }

# The work folder, and a home of its own: nothing the tests do reaches the user's files.
# Leaves $work/start for the program's start directory.
e2e_begin() {
  work=$(mktemp -d "/tmp/vextal-$1-XXXXXX")
  trap e2e_cleanup EXIT
  export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
  export XDG_RUNTIME_DIR=$work/runtime
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" "$work/start"
  chmod 700 "$XDG_RUNTIME_DIR"
  export QT_LOGGING_RULES="qt.qpa.*=false"
  # ImageMagick's pixel caches: a convert ended by a closed pipe (cmp that found a
  # difference) leaves its file behind, here inside the work folder.
  export MAGICK_TMPDIR=$work/magick
  mkdir -p "$MAGICK_TMPDIR"
  # The system's SQLite3 driver, looked up before the driver manager's files are private.
  e2e_sqlite_driver=$(odbcinst -q -d -n SQLite3 2>/dev/null | sed -n 's/^Driver=//p' || true)
  # Private driver manager files; empty until e2e_sqlite_alias adds an alias.
  export ODBCSYSINI=$work ODBCINI=$work/odbc.ini
  : >"$work/odbcinst.ini"
  : >"$work/odbc.ini"
}

# e2e_sqlite_alias <alias> <database file>: a SQLite alias through the SQLite3 ODBC
# driver, in the private ini files.
e2e_sqlite_alias() {
  [ -n "$e2e_sqlite_driver" ] || fail "the SQLite3 ODBC driver is not installed"
  grep -q '^\[SQLite3\]' "$work/odbcinst.ini" ||
    printf '[SQLite3]\nDriver=%s\n' "$e2e_sqlite_driver" >>"$work/odbcinst.ini"
  printf '[%s]\nDriver=SQLite3\nDatabase=%s\n' "$1" "$2" >>"$work/odbc.ini"
}

# A private X server (black root, no window manager) on a free display, used through xcb.
e2e_xvfb() {
  exec 5>"$work/display"
  Xvfb -displayfd 5 -screen 0 1024x768x24 -br -nolisten tcp -noreset >/dev/null 2>&1 &
  e2e_pids+=($!)
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  export DISPLAY=:$(head -n 1 "$work/display")
  unset WAYLAND_DISPLAY
  export QT_QPA_PLATFORM=xcb
}

# openbox on the private X server, with its default keys and focus rules, as on a desktop.
e2e_openbox() {
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  e2e_pids+=($!)
  e2e_logs+=("$work/openbox.log")
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || fail "openbox did not start"
}

# e2e_wait_window <name pattern>: waits until a visible window has that name; prints its
# id, or fails after ten seconds.
e2e_wait_window() {
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# Starts $vextal in $work/start (stderr to $work/vextal.err) and waits for its main
# window: sets app_pid and main.
start_vextal() {
  (cd "$work/start" && exec "$vextal" 2>>"$work/vextal.err") &
  app_pid=$!
  e2e_pids+=("$app_pid")
  main=$(e2e_wait_window '^Vextal$') || fail "the main window did not appear"
  sleep 0.5
}

# e2e_icon_sizes <window>: the sizes of the window's _NET_WM_ICON, as "16 32 48", or
# nothing when the window has none.
e2e_icon_sizes() {
  xprop -id "$1" _NET_WM_ICON 2>/dev/null |
    sed -n 's/.*Icon (\([0-9]*\) x \([0-9]*\)).*/\1/p' | sort -n | tr '\n' ' ' | sed 's/ $//'
}
