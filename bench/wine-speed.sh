#!/usr/bin/env bash
# Times the Accuracy and Power cases of the golden-output test with the Linux kvor-cli and with
# kvor-cli.exe under Wine, one after the other on this machine, and prints both and their ratio.
#   bench/wine-speed.sh LINUX_KVOR_CLI WINDOWS_KVOR_CLI_EXE [ROUNDS]
# Each case runs ROUNDS times (default 3) on one thread; the best round counts. Wine's server is
# started once beforehand. Starting a program under Wine costs a fixed tenth of a second or more,
# which is as long as a whole golden run on Linux: so the totals are also given net of each
# program's start-up, measured as the best time of --version.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
linux="$(realpath "${1:?usage: wine-speed.sh LINUX_KVOR_CLI WINDOWS_KVOR_CLI_EXE [ROUNDS]}")"
windows="$(realpath "${2:?}")"
rounds="${3:-3}"
cases="$here/../tests/cli/golden/cases.txt"
work="$(mktemp -d)"
trap 'wineserver -k 2>/dev/null; rm -rf "$work"' EXIT
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineboot --init >/dev/null 2>&1
wineserver -w
wineserver -p # stays up between the runs
awk 'BEGIN { for (i = 1; i <= 5000; i++) { x = 1000 + (i * 7919) % 9000
    printf "%d,%d\n", x, x + (i * 104729) % 201 - 100 } }' >"$work/pool.csv"
awk 'BEGIN { for (i = 1; i <= 100000; i++) { x = 1000 + (i * 7919) % 9000
    printf "%d,%d\n", x, x + (i * 104729) % 201 - 100 } }' >"$work/bigpool.csv"

calc() { awk "BEGIN { print $1 }"; }

best_of() { # command... : the best wall time of the rounds, in seconds
    local best="" r start end t
    for r in $(seq "$rounds"); do
        start="$(date +%s.%N)"
        "$@" >/dev/null 2>&1 || true
        end="$(date +%s.%N)"
        t="$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')"
        best="$(awk -v t="$t" -v b="${best:-1e30}" 'BEGIN { print (t < b) ? t : b }')"
    done
    echo "$best"
}

start_l="$(cd "$work" && best_of "$linux" --version)"
start_w="$(cd "$work" && best_of wine "$windows" --version)"
printf 'start-up (--version): linux %.3f s, wine %.3f s\n' "$start_l" "$start_w"
printf '%-18s %10s %10s %7s\n' case linux_s wine_s ratio
for kind in acc pow; do
    total_l=0
    total_w=0
    count=0
    while read -r name status rest; do
        case "$name" in "$kind"-*) ;; *) continue ;; esac
        rest="${rest//@POOLS@/$work}"
        rest="${rest//@OUT@/$work/out}"
        mkdir -p "$work/out"
        read -r -a args <<<"$rest"
        args+=(--threads 1)
        l="$(cd "$work" && best_of "$linux" "${args[@]}")"
        w="$(cd "$work" && best_of wine "$windows" "${args[@]}")"
        printf '%-18s %10.3f %10.3f %7.2f\n' "$name" "$l" "$w" "$(calc "$w / $l")"
        total_l="$(calc "$total_l + $l")"
        total_w="$(calc "$total_w + $w")"
        count=$((count + 1))
    done < <(grep -v '^#' "$cases")
    printf '%-18s %10.3f %10.3f %7.2f\n' "all $kind" "$total_l" "$total_w" \
        "$(calc "$total_w / $total_l")"
    net_l="$(calc "$total_l - $count * $start_l")"
    net_w="$(calc "$total_w - $count * $start_w")"
    printf '%-18s %10.3f %10.3f %7.2f\n' "net of start-up" "$net_l" "$net_w" \
        "$(calc "$net_w / $net_l")"
done
