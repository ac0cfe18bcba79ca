#!/usr/bin/env bash
# How region-preview's run time grows with the size of a description file and with the
# length of a chain of named (--ext) regions, each naming the one before it twice.
# Each case runs three times; the best time less the best time of a one-line description
# (the program's start) is printed, with the ratios: linear growth shows as a ratio near
# the size ratio (8 for 8 MB over 1 MB; 40/24 = 1.7 for the chains, whose net times are
# close to nothing once each region is built only once). A run that passes the time
# limit is stopped and shown as such.
#   region_preview_scaling.sh <region-preview> [time limit in seconds = 120]
set -euo pipefail
preview=$(realpath "$1")
limit=${2:-120}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A description of about n MB, LF line ends: the whole window, over and over.
description() { awk -v n="$1" 'BEGIN { for (i = 0; i < n * 1048576 / 9; i++) print "R0,0,W,H" }' >"$work/$1mb.txt"; }

# The --ext arguments of a chain of n regions: N0 a square, Nk = N(k-1) twice, side by side.
chain() {
    local args=(--ext "n0=R0,0,10,10")
    for ((k = 1; k < $1; k++)); do args+=(--ext "n$k=TLT0,0,N$((k - 1))\\nTLT5,0,N$((k - 1))"); done
    args+=("TLT0,0,N$(($1 - 1))")
    printf '%s\0' "${args[@]}" >"$work/chain$1.args"
}

# Seconds taken by one run, or "timeout".
once() {
    local start end status=0
    start=$(date +%s.%N)
    timeout "$limit" "$preview" "$@" >/dev/null 2>"$work/err" || status=$?
    end=$(date +%s.%N)
    if [ "$status" -eq 124 ]; then echo timeout; return; fi
    if [ "$status" -ne 0 ]; then echo "region-preview failed ($status): $(cat "$work/err")" >&2; exit 1; fi
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", b - a }'
}

# The best of three runs less the start-up time; "timeout" as soon as one run times out.
seconds() {
    local best="" t
    for _ in 1 2 3; do
        t=$(once "$@")
        [[ $t == timeout ]] && { echo timeout; return; }
        best=$(awk -v a="${best:-$t}" -v b="$t" 'BEGIN { print (b < a) ? b : a }')
    done
    awk -v a="$best" -v s="${startup:-0}" 'BEGIN { d = a - s; printf "%.3f\n", (d > 0) ? d : 0 }'
}

ratio() {
    if [[ $1 == timeout || $2 == timeout ]]; then echo "-"
    else awk -v a="$1" -v b="$2" 'BEGIN { if (a < 0.01) print "- (below the timer)"; else printf "%.1f\n", b / a }'; fi
}

description 1
description 8
chain 24
chain 40
startup=$(seconds "R0,0,W,H")
t1=$(seconds "@$work/1mb.txt")
t8=$(seconds "@$work/8mb.txt")
mapfile -d '' c24 <"$work/chain24.args"
mapfile -d '' c40 <"$work/chain40.args"
t24=$(seconds "${c24[@]}")
t40=$(seconds "${c40[@]}")
printf 'start-up (subtracted below): %s s\n' "$startup"
printf 'description  1 MB: %8s s    8 MB: %8s s    ratio %s (linear: 8)\n' "$t1" "$t8" "$(ratio "$t1" "$t8")"
printf 'chain       24:    %8s s   40:    %8s s    ratio %s (linear: 1.7)\n' "$t24" "$t40" "$(ratio "$t24" "$t40")"
