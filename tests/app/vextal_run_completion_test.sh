#!/usr/bin/env bash
# vextal-run's bash completion, as bash-completion loads it: options after "-", the data
# source names the driver manager knows after -d (from private odbc.ini files), files
# elsewhere.
set -euo pipefail
completion=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

printf '[ShopSqlite]\nDriver=SQLite3\nDatabase=%s/shop.db\n' "$work" > "$work/odbc.ini"
printf '[ShopPg]\nDriver=PostgreSQL Unicode\n' > "$work/user.ini"
: > "$work/odbcinst.ini"
mkdir "$work/scripts" && touch "$work/scripts/01-create.sql" "$work/scripts/02-fill.sql"

# Completes the words of a command line (the last one is being typed); one answer a line.
complete_line() {
  (
    cd "$work"
    export HOME=$work ODBCSYSINI=$work ODBCINI=$work/user.ini
    # shellcheck disable=SC1091
    source /usr/share/bash-completion/bash_completion
    # shellcheck disable=SC1090
    source "$completion"
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    _vextal_run
    printf '%s\n' "${COMPREPLY[@]}" | sort
  )
}

got=$(complete_line vextal-run --st)
[ "$got" = "--stop-on-error" ] || fail "--st completed to: $got"
got=$(complete_line vextal-run --j)
[ "$got" = "--json" ] || fail "--j completed to: $got"
got=$(complete_line vextal-run -d Shop)
[ "$got" = "$(printf 'ShopPg\nShopSqlite')" ] || fail "-d Shop completed to: $got"
got=$(complete_line vextal-run -d ShopPg scripts/0)
[ "$got" = "$(printf 'scripts/01-create.sql\nscripts/02-fill.sql')" ] || fail "files completed to: $got"
echo "vextal-run's completion: options, data sources and files"
