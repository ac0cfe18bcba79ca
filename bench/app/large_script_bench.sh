#!/usr/bin/env bash
# Peak memory of one run of a single large script through the real main window
# (app_run_bench's Vextal side, headless), as a multiple of the script's size. The
# child's peak resident set comes from /usr/bin/time; its start-up alone is measured
# first and shown beside it, so the growth the script causes can be read off.
# Shapes (one script each, all statements in one transaction so the disk does not set
# the pace):
#   statements   INSERT statements, one a line
#   escaped      the same with a "::" in its first line, so the text sent differs from
#                the text loaded (the parameter check's copy)
# On SQLite always; on PostgreSQL too when PGHOST is set (e.g. under pg_virtualenv),
# and on MariaDB when MARIADB_PORT is set (under scripts/mariadb-virtualenv), where the
# driver's own copies of the text come on top.
#   large_script_bench.sh <app_run_bench> [MiB, default 200]
set -euo pipefail
bench=$(realpath "$1"); mib=${2:-200}

work=$(mktemp -d /tmp/vextal-large-script-XXXXXX)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run QT_QPA_PLATFORM=offscreen
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"

# script <file> <first line>: about $mib MiB of INSERTs into big_t inside one transaction.
script() {
  awk -v bytes=$((mib * 1048576)) -v first="$2" 'BEGIN {
    print first; print "begin;"
    pad = sprintf("%60s", ""); gsub(/ /, "x", pad)
    for (i = 0; size < bytes; i++) {
      line = sprintf("insert into big_t values (%d, '\''row %08d %s'\'');", i, i, pad)
      print line; size += length(line) + 1
    }
    print "commit;"
  }' >"$1"
}
script "$work/statements.sql" "-- plain statements"
script "$work/escaped.sql" "-- a doubled colon :: is sent as one"

create='create table small_t(id integer, note text); create table big_t(id integer, note text);'
reset() {  # engine target
  if [ "$1" = sqlite ]; then rm -f "$2"; sqlite3 "$2" "$create"
  elif [ "$1" = maria ]; then mariadb --defaults-file="$MARIADB_DEFAULTS_FILE" -e "drop table if exists small_t, big_t; $create"
  else psql -X -q -c "drop table if exists small_t, big_t; $create"; fi
}

# peak <engine> <target> <file>: the child's peak resident set in KiB.
peak() {
  /usr/bin/time -f '%M' -o "$work/time" "$bench" vextal big "$1" "$2" "$3" >/dev/null
  cat "$work/time"
}

measure() {  # engine target
  : >"$work/empty.sql"
  reset "$1" "$2"
  local idle; idle=$(peak "$1" "$2" "$work/empty.sql")
  for shape in statements escaped; do
    reset "$1" "$2"
    local file=$work/$shape.sql size kib
    size=$(stat -c %s "$file")
    kib=$(peak "$1" "$2" "$file")
    awk -v e="$1" -v s="$shape" -v size="$size" -v kib="$kib" -v idle="$idle" 'BEGIN {
      f = size / 1024
      printf "%-6s %-10s script %6.0f MiB  peak %6.0f MiB = %.2f x script  (start-up alone %.0f MiB; growth %.2f x script)\n",
             e, s, f / 1024, kib / 1024, kib / f, idle / 1024, (kib - idle) / f
    }'
  done
}

measure sqlite "$work/bench.db"
if [ -n "${PGHOST:-}" ]; then
  # CommLog=0: Debian registers the driver with its communication log (files in /tmp) on.
  measure pg "Driver=/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so;Servername=$PGHOST;Port=${PGPORT:-5432};Database=${PGDATABASE:-postgres};CommLog=0;"
else
  echo "pg: skipped (PGHOST is not set; run under pg_virtualenv)"
fi
if [ -n "${MARIADB_PORT:-}" ]; then
  measure maria "Driver=/usr/lib/x86_64-linux-gnu/odbc/libmaodbc.so;Server=127.0.0.1;Port=$MARIADB_PORT;Database=$MARIADB_DATABASE;UID=$MARIADB_USER;PWD=$MARIADB_PASSWORD;"
else
  echo "maria: skipped (MARIADB_PORT is not set; run under scripts/mariadb-virtualenv)"
fi
