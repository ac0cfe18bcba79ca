#!/usr/bin/env bash
# One script of many statements (INSERTs, one a line, inside one transaction) of 5 and
# 20 MiB, or of the sizes named, run whole as one request through the real main window
# (app_run_bench's Vextal side, headless) beside the engine's own client reading the same
# file: sqlite3 (.read), psql (-f) and mariadb (< file). On SQLite always; on PostgreSQL
# when PGHOST is set (under pg_virtualenv) and on MariaDB when MARIADB_PORT is set (under
# scripts/mariadb-virtualenv). Printed per engine and size: the median seconds of each
# side, Vextal / client, and the growth of Vextal's time from the first size to this one
# divided by the growth of the size (1.0 is linear; 4 sizes apart and quadratic shows 4),
# and the same for the client (what the engine itself adds at that size).
# The client's start-up and login (a run of the durability statement alone) are taken
# off its time, as the Vextal side times its run only.
#
#   multi_statement_bench.sh <app_run_bench> [MiB ...]      default sizes: 5 20
#
# VEXTAL_BENCH_ROUNDS (default 3) rounds per side; a side still running after
# VEXTAL_BENCH_LIMIT seconds (default 900) is stopped and shown as "> limit".
set -euo pipefail
bench=$(realpath "$1"); shift
sizes=("$@"); [ ${#sizes[@]} -gt 0 ] || sizes=(5 20)
rounds=${VEXTAL_BENCH_ROUNDS:-3}; limit=${VEXTAL_BENCH_LIMIT:-900}

work=$(mktemp -d /tmp/vextal-multi-statement-XXXXXX)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run QT_QPA_PLATFORM=offscreen
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"

# script <file> <MiB>: INSERTs into big_t inside one transaction; their count goes to <file>.rows.
script() {
  awk -v bytes=$(($2 * 1048576)) -v rows="$1.rows" 'BEGIN {
    print "begin;"
    pad = sprintf("%60s", ""); gsub(/ /, "x", pad)
    for (i = 0; size < bytes; i++) {
      line = sprintf("insert into big_t values (%d, '\''row %08d %s'\'');", i, i, pad)
      print line; size += length(line) + 1
    }
    print "commit;"
    print i > rows
  }' >"$1"
}

maria() { mariadb --defaults-file="$MARIADB_DEFAULTS_FILE" "$@"; }
create='create table big_t(id integer, note text);'
reset() {  # engine target
  case $1 in
    sqlite) rm -f "$2"; sqlite3 "$2" "$create" ;;
    maria) maria -e "drop table if exists big_t; $create" ;;
    pg) psql -X -q -c 'set client_min_messages = warning' -c "drop table if exists big_t; $create" ;;
  esac
}
rows() {  # engine target
  case $1 in
    sqlite) sqlite3 "$2" 'select count(*) from big_t' ;;
    maria) maria -N -B -e 'select count(*) from big_t' ;;
    pg) psql -X -A -t -c 'select count(*) from big_t' ;;
  esac
}
# The durability setting every side runs with (as app_run_bench's sides do).
durability() {
  case $1 in
    sqlite) echo 'PRAGMA synchronous=OFF;' ;;
    maria) echo 'SET SESSION autocommit=1;' ;;
    pg) echo 'SET synchronous_commit=off;' ;;
  esac
}
now() { date +%s.%N; }

# client <engine> <target> <file>: the client's whole run, in seconds.
client() {
  local start status=0; start=$(now)
  case $1 in
    sqlite) printf '%s\n.read %s\n' "$(durability sqlite)" "$3" | timeout "$limit" sqlite3 -bail "$2" >/dev/null || status=$? ;;
    maria) { durability maria; cat "$3"; } | timeout "$limit" mariadb --defaults-file="$MARIADB_DEFAULTS_FILE" >/dev/null || status=$? ;;
    pg) { durability pg; echo "\\i $3"; } | timeout "$limit" psql -X -q -v ON_ERROR_STOP=1 >/dev/null || status=$? ;;
  esac
  [ "$status" = 124 ] && { echo timeout; return; }
  [ "$status" = 0 ] || { echo "the $1 client failed on $3" >&2; exit 1; }
  awk -v a="$start" -v b="$(now)" 'BEGIN { printf "%.6f\n", b - a }'
}

# vextal <engine> <target> <file>: the timed part of the run through the main window.
vextal() {
  local out status=0 before
  before=$(ls -d /tmp/vextal-bench-config-* 2>/dev/null || true)
  out=$(timeout "$limit" "$bench" vextal big "$1" "$2" "$3") || status=$?
  if [ "$status" = 124 ]; then
    # Stopped by the signal, the side leaves its private configuration folder behind.
    comm -13 <(echo "$before") <(ls -d /tmp/vextal-bench-config-* 2>/dev/null || true) | xargs -r rm -rf
    echo timeout; return
  fi
  [ "$status" = 0 ] || { echo "the Vextal side failed on $3 ($1)" >&2; exit 1; }
  if [ -s "$(dirname "$3")/vextalerrors.log" ]; then
    echo "the script failed through Vextal ($1):" >&2; cat "$(dirname "$3")/vextalerrors.log" >&2; exit 1
  fi
  sed -n 's/^seconds=\([0-9.]*\).*/\1/p' <<<"$out"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# side <vextal|client> <engine> <target> <file>: the median of the rounds; "timeout" when
# a round ran out of time (the rest are then skipped).
side() {
  local r t all=() expected; expected=$(cat "$4.rows")
  for ((r = 0; r < rounds; r++)); do
    reset "$2" "$3"; rm -f "$(dirname "$4")/vextalerrors.log"
    t=$("$1" "$2" "$3" "$4")
    if [ "$t" = timeout ]; then echo timeout; return; fi
    local got; got=$(rows "$2" "$3")
    [ "$got" = "$expected" ] || { echo "$1 on $2 stored $got rows of $expected" >&2; exit 1; }
    all+=("$t")
  done
  printf '%s\n' "${all[@]}" | median
}

for mib in "${sizes[@]}"; do
  mkdir -p "$work/$mib"; script "$work/$mib/script.sql" "$mib"
done

measure() {  # engine target
  local idle mib first_mib= first_t= first_c= v c
  # The client's start-up and login alone (its input is the durability statement).
  local all=() r
  for ((r = 0; r < rounds; r++)); do
    reset "$1" "$2"; all+=("$(client "$1" "$2" /dev/null)")
  done
  idle=$(printf '%s\n' "${all[@]}" | median)
  printf '%-6s client start-up and login alone: %.3f s (taken off its times)\n' "$1" "$idle"
  for mib in "${sizes[@]}"; do
    local file=$work/$mib/script.sql
    v=$(side vextal "$1" "$2" "$file")
    c=$(side client "$1" "$2" "$file")
    [ "$c" = timeout ] || c=$(awk -v a="$c" -v b="$idle" 'BEGIN { printf "%.6f\n", a - b }')
    awk -v e="$1" -v m="$mib" -v v="$v" -v c="$c" -v lim="$limit" -v fm="$first_mib" -v ft="$first_t" -v fc="$first_c" -v n="$(cat "$file.rows")" 'BEGIN {
      vs = (v == "timeout") ? "> " lim : sprintf("%.2f", v)
      cs = (c == "timeout") ? "> " lim : sprintf("%.2f", c)
      ratio = (v == "timeout" || c == "timeout" || c <= 0) ? "-" : sprintf("%.2f", v / c)
      growth = (fm == "" || v == "timeout" || ft == "timeout") ? "-" : sprintf("%.2f", (v / ft) / (m / fm))
      cgrowth = (fm == "" || c == "timeout" || fc == "timeout" || fc <= 0) ? "-" : sprintf("%.2f", (c / fc) / (m / fm))
      printf "%-6s %4d MiB (%7d statements)  Vextal %8s s  client %8s s  Vextal/client %5s  growth vs %s MiB %5s (client %5s)\n",
             e, m, n + 2, vs, cs, ratio, (fm == "" ? m : fm), growth, cgrowth
    }'
    if [ -z "$first_mib" ]; then first_mib=$mib; first_t=$v; first_c=$c; fi
  done
}

echo "medians of $rounds rounds; growth: (time / time at the first size) / (size / first size), 1.00 is linear;"
echo "the client's growth beside it shows what the engine itself adds at that size"
measure sqlite "$work/bench.db"
if [ -n "${PGHOST:-}" ]; then
  # CommLog=0: Debian registers the driver with its communication log (files in /tmp) on.
  measure pg "Driver=/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so;Servername=$PGHOST;Port=${PGPORT:-5432};Database=${PGDATABASE:-postgres};CommLog=0;"
else
  echo "pg: skipped (PGHOST is not set; run under pg_virtualenv)"
fi
if [ -n "${MARIADB_PORT:-}" ]; then
  maria -e 'SET GLOBAL innodb_flush_log_at_trx_commit=2'
  measure maria "Driver=/usr/lib/x86_64-linux-gnu/odbc/libmaodbc.so;Server=127.0.0.1;Port=$MARIADB_PORT;Database=$MARIADB_DATABASE;UID=$MARIADB_USER;PWD=$MARIADB_PASSWORD;"
else
  echo "maria: skipped (MARIADB_PORT is not set; run under scripts/mariadb-virtualenv)"
fi
