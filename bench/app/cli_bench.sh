#!/usr/bin/env bash
# vextal-run beside each engine's own command-line client, on the same files, each side a
# whole command (start-up, login and the run) timed from the outside:
#   sqlite  sqlite3 DB ".read f1" ".read f2" ...          one process for the whole batch
#   pg      psql -X -q -v ON_ERROR_STOP=0 -f f1 -f f2 ... one process (psql takes several -f)
#   maria   cat f1 f2 ... | mariadb --batch --force       one process reading the files one
#           after the other, as a user feeds a batch to it; --force goes on past a failing
#           statement as vextal-run goes on past a failing file. One client per file
#           (mariadb < f, N times) would charge the client N start-ups and logins, which
#           vextal-run (one process, one connection) does not pay.
#   vextal-run -q -d DATABASE f1 f2 ...: the SQLite file's path, or an alias of a private
#           odbc.ini through the psqlODBC driver or the MariaDB driver (multi-statement).
# Cases per engine:
#   files   N small files (default 1000), each creating a table of its own, filling it with
#           a few rows, copying them into small_t and dropping it again;
#   script  one file of about M MiB (default 20) of INSERT statements, one a line, inside
#           one transaction.
# Before every run the database is made anew; after it the rows stored are counted, and a
# side that stores other than the expected rows, fails or writes an error stops the bench.
# The disk does not set the pace: the SQLite files start with PRAGMA synchronous=OFF, the
# PostgreSQL server of pg_virtualenv runs with fsync=off, and the MariaDB server is set to
# innodb_flush_log_at_trx_commit=2; each applies to both sides alike.
# Prints the median of the rounds per side and vextal-run / client; the goal is a ratio of
# at most 1.00 on every case. A side still running after the limit is stopped, shown as
# "> limit", and its further rounds are skipped.
#
# On SQLite always; on PostgreSQL when PGHOST is set (under pg_virtualenv) and on MariaDB
# when MARIADB_PORT is set (under scripts/mariadb-virtualenv). All three:
#   pg_virtualenv scripts/mariadb-virtualenv bench/app/cli_bench.sh build/app/vextal-run
#
#   cli_bench.sh <vextal-run> [--quick] [--files N] [--mib M] [--rounds R] [--limit SECONDS]
#     --quick   200 files and 2 MiB, for trying the bench out
#     defaults: --files 1000 --mib 20 --rounds 3 --limit 900
set -euo pipefail
usage() {
  echo "usage: cli_bench.sh <vextal-run> [--quick] [--files N] [--mib M] [--rounds R] [--limit SECONDS]" >&2
  exit 2
}
[ $# -ge 1 ] || usage
vextal_run=$(realpath "$1"); shift
[ -x "$vextal_run" ] || { echo "cli_bench.sh: $vextal_run is not a program" >&2; exit 2; }
files=1000 mib=20 rounds=3 limit=900
while [ $# -gt 0 ]; do
  case $1 in
    --quick) files=200 mib=2 ;;
    --files) files=${2:-}; shift ;;
    --mib) mib=${2:-}; shift ;;
    --rounds) rounds=${2:-}; shift ;;
    --limit) limit=${2:-}; shift ;;
    *) usage ;;
  esac
  shift
done
for n in "$files" "$mib" "$rounds" "$limit"; do
  [[ $n =~ ^[1-9][0-9]*$ ]] || usage
done

work=$(mktemp -d /tmp/vextal-cli-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
# The drivers' library names, read before the private driver list takes the system's place.
pg_driver=$(odbcinst -q -d -n "PostgreSQL Unicode" 2>/dev/null | sed -n 's/^Driver=//p' || true)
maria_driver=$(odbcinst -q -d -n "MariaDB Unicode" 2>/dev/null | sed -n 's/^Driver=//p' || true)
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
export ODBCSYSINI=$work ODBCINI=$work/odbc.ini
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"
printf '[PostgreSQL Unicode]\nDriver=%s\n\n[MariaDB Unicode]\nDriver=%s\n' \
  "${pg_driver:-psqlodbcw.so}" "${maria_driver:-libmaodbc.so}" >"$work/odbcinst.ini"
: >"$work/odbc.ini"

bench_db=vextal_cli_bench
create='create table small_t(id integer, note text); create table big_t(id integer, note text);'
maria() { mariadb --defaults-file="$MARIADB_DEFAULTS_FILE" "$@"; }

# reset <engine>: the database made anew, with the two empty tables.
reset() {
  case $1 in
    sqlite) rm -f "$work/sqlite.db"; sqlite3 "$work/sqlite.db" "$create" ;;
    pg)
      PGOPTIONS='-c client_min_messages=warning' psql -X -q -d postgres -c "drop database if exists $bench_db with (force)" -c "create database $bench_db"
      psql -X -q -d "$bench_db" -c "$create" ;;
    maria) maria -e "drop database if exists $bench_db; create database $bench_db; use $bench_db; $create" ;;
  esac
}
# count <engine> <table>: the rows stored in the table.
count() {
  case $1 in
    sqlite) sqlite3 "$work/sqlite.db" "select count(*) from $2" ;;
    pg) psql -X -A -t -d "$bench_db" -c "select count(*) from $2" ;;
    maria) maria -N -B -D "$bench_db" -e "select count(*) from $2" ;;
  esac
}

# make_files <engine>: the small files in $work/<engine>/files (their rows to small_t: 3
# each) and the large script $work/<engine>/script.sql (its row count in script.sql.rows).
make_files() {
  local dir=$work/$1 first=""
  [ "$1" = sqlite ] && first="PRAGMA synchronous=OFF;"
  mkdir -p "$dir/files"
  awk -v n="$files" -v dir="$dir/files" -v first="$first" 'BEGIN {
    for (i = 1; i <= n; i++) {
      f = sprintf("%s/%05d.sql", dir, i); t = sprintf("f_%05d", i)
      if (first != "") print first > f
      printf "create table %s(id integer, note text);\n", t > f
      for (r = 1; r <= 3; r++) printf "insert into %s values (%d, '\''file %d row %d'\'');\n", t, r, i, r > f
      printf "insert into small_t select id, note from %s;\n", t > f
      printf "drop table %s;\n", t > f
      close(f)
    }
  }'
  awk -v bytes=$((mib * 1048576)) -v rows="$dir/script.sql.rows" 'BEGIN {
    print "begin;"
    pad = sprintf("%60s", ""); gsub(/ /, "x", pad)
    for (i = 0; size < bytes; i++) {
      line = sprintf("insert into big_t values (%d, '\''row %08d %s'\'');", i, i, pad)
      print line; size += length(line) + 1
    }
    print "commit;"
    print i > rows
  }' >"$dir/script.sql"
}

# database <engine>: what vextal-run is given with -d.
database() {
  case $1 in
    sqlite) echo "$work/sqlite.db" ;;
    pg) echo BenchPg ;;
    maria) echo BenchMaria ;;
  esac
}

# run_side <client|vextal> <engine> <file>...: runs one side over the files; prints its
# seconds, or "timeout". Its error output goes to $work/side.err.
run_side() {
  local side=$1 engine=$2; shift 2
  local status=0 start end args=() f
  rm -f "$work/errors.log"
  start=$EPOCHREALTIME
  if [ "$side" = vextal ]; then
    # The MariaDB alias names a user: its password comes from a file only we can read.
    [ "$engine" = maria ] && args=(--password-file="$work/password")
    timeout -k 10 "$limit" "$vextal_run" -q --log="$work/errors.log" "${args[@]}" \
      -d "$(database "$engine")" "$@" >"$work/side.out" 2>"$work/side.err" || status=$?
  else
    case $engine in
      sqlite)
        for f in "$@"; do args+=(".read $f"); done
        timeout -k 10 "$limit" sqlite3 "$work/sqlite.db" "${args[@]}" >"$work/side.out" 2>"$work/side.err" || status=$? ;;
      pg)
        for f in "$@"; do args+=(-f "$f"); done
        timeout -k 10 "$limit" psql -X -q -v ON_ERROR_STOP=0 -d "$bench_db" "${args[@]}" \
          >"$work/side.out" 2>"$work/side.err" || status=$? ;;
      maria)
        cat "$@" | timeout -k 10 "$limit" mariadb --defaults-file="$MARIADB_DEFAULTS_FILE" --batch --force \
          -D "$bench_db" >"$work/side.out" 2>"$work/side.err" || status=$? ;;
    esac
  fi
  end=$EPOCHREALTIME
  if [ "$status" = 124 ] || [ "$status" = 137 ]; then echo timeout; return; fi
  if [ "$status" != 0 ] || [ -s "$work/side.err" ] || [ -s "$work/errors.log" ]; then
    {
      echo "cli_bench.sh: the $side side failed on $engine (exit status $status):"
      cat "$work/side.out" "$work/side.err"; [ -f "$work/errors.log" ] && cat "$work/errors.log"
    } >&2
    return 1
  fi
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f\n", b - a }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# measure <engine> <case>: one line of the table. The sides take turns round by round, so
# that a change of the machine's load falls on both.
measure() {
  local engine=$1 kase=$2 table expected label r side t got
  local -a inputs
  if [ "$kase" = files ]; then
    table=small_t; expected=$((files * 3)); label="$files files"
    inputs=("$work/$engine/files"/*.sql)
  else
    table=big_t; expected=$(cat "$work/$engine/script.sql.rows"); label="$mib MiB script"
    inputs=("$work/$engine/script.sql")
  fi
  local -A times=([client]="" [vextal]="") stopped=()
  for ((r = 0; r < rounds; r++)); do
    for side in client vextal; do
      [ -n "${stopped[$side]:-}" ] && continue
      reset "$engine"
      t=$(run_side "$side" "$engine" "${inputs[@]}") || exit 1
      if [ "$t" = timeout ]; then stopped[$side]=1; continue; fi
      got=$(count "$engine" "$table")
      if [ "$got" != "$expected" ]; then
        echo "cli_bench.sh: the $side side stored $got rows of $expected in $table on $engine ($label)" >&2
        exit 1
      fi
      times[$side]+="$t "
    done
  done
  local c v
  c=$(if [ -n "${stopped[client]:-}" ]; then echo timeout; else tr ' ' '\n' <<<"${times[client]}" | sed '/^$/d' | median; fi)
  v=$(if [ -n "${stopped[vextal]:-}" ]; then echo timeout; else tr ' ' '\n' <<<"${times[vextal]}" | sed '/^$/d' | median; fi)
  awk -v e="$engine" -v l="$label" -v c="$c" -v v="$v" -v lim="$limit" -v rows="$expected" 'BEGIN {
    cs = (c == "timeout") ? "> " lim : sprintf("%.2f", c)
    vs = (v == "timeout") ? "> " lim : sprintf("%.2f", v)
    if (c == "timeout" && v == "timeout") ratio = "-"
    else if (v == "timeout") ratio = sprintf("> %.2f", lim / c)
    else if (c == "timeout") ratio = sprintf("< %.2f", v / lim)
    else ratio = sprintf("%.2f", v / c)
    verdict = (ratio == "-") ? "?" : (ratio ~ /^</ || (ratio !~ /^>/ && ratio + 0 <= 1.0)) ? "ok" : "SLOWER"
    printf "%-7s %-16s %9d %12s %14s %8s  %s\n", e, l, rows, cs, vs, ratio, verdict
  }' | tee -a "$work/table"
}

engines=(sqlite)
if [ -n "${PGHOST:-}" ]; then
  engines+=(pg)
  printf '[BenchPg]\nDriver=PostgreSQL Unicode\nServername=%s\nPort=%s\nDatabase=%s\n\n' \
    "$PGHOST" "${PGPORT:-5432}" "$bench_db" >>"$work/odbc.ini"
fi
if [ -n "${MARIADB_PORT:-}" ]; then
  engines+=(maria)
  printf '[BenchMaria]\nDriver=MariaDB Unicode\nServer=127.0.0.1\nPort=%s\nDatabase=%s\nUID=%s\n\n' \
    "$MARIADB_PORT" "$bench_db" "$MARIADB_USER" >>"$work/odbc.ini"
  (umask 077; printf '%s\n' "$MARIADB_PASSWORD" >"$work/password")
  maria -e 'SET GLOBAL innodb_flush_log_at_trx_commit=2'
fi

echo "vextal-run against the engines' own clients: $files files, a $mib MiB script, median of $rounds rounds"
echo "machine: $(nproc) cores; at the start:$(uptime | sed 's/.*load average/ load average/')"
[ -n "${PGHOST:-}" ] || echo "pg: skipped (PGHOST is not set; run under pg_virtualenv)"
[ -n "${MARIADB_PORT:-}" ] || echo "maria: skipped (MARIADB_PORT is not set; run under scripts/mariadb-virtualenv)"
printf '%-7s %-16s %9s %12s %14s %8s\n' engine case rows "client s" "vextal-run s" ratio
for engine in "${engines[@]}"; do
  make_files "$engine"
  measure "$engine" files
  measure "$engine" script
done
echo "at the end:$(uptime | sed 's/.*load average/ load average/')"
if grep -q 'SLOWER\|?$' "$work/table"; then
  echo "goal (vextal-run no slower than the engine's own client, ratio <= 1.00): missed on" \
    "$(grep -c 'SLOWER\|?$' "$work/table") of $(wc -l <"$work/table") cases"
else
  echo "goal (vextal-run no slower than the engine's own client, ratio <= 1.00): met on every case"
fi
