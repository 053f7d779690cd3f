#!/usr/bin/env bash
# A later start: with Korvani running, the time from launching `korvani ADDRESS` to its end,
# once it has handed the address to the running window, against a bare Qt Core program that
# makes the same exchange over the same socket. Prints both medians.
# Usage: bench/handoff/run.sh [runs]   (default 15; needs a built tree, see scripts/build.sh)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${KORVANI_BUILD_DIR:-$root/build}"
source "$root/bench/support/scratch-home.sh"
runs="${1:-15}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

scratch="$(mktemp -d)"
running=""
cleanup() {
    [ -z "$running" ] || kill "$running" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
use_scratch_home "$scratch"

"$build/src/korvani" >/dev/null 2>&1 &
running=$!
for ((i = 0; i < 300; i++)); do
    [ -S "$XDG_RUNTIME_DIR/korvani.socket" ] && break
    sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/korvani.socket" ] || { echo "Korvani did not start" >&2; exit 1; }
sleep 3

# Milliseconds from launch to exit; a start that did not hand over fails the benchmark.
measure() {
    local start end
    start="$(date +%s%N)"
    "$@" about:blank >/dev/null 2>&1 || { echo "$1 did not hand over" >&2; exit 1; }
    end="$(date +%s%N)"
    echo $(((end - start) / 1000)) | awk '{ printf "%.1f\n", $1 / 1000 }'
}

measure "$build/bench/bench_handoff_bare" >/dev/null
measure "$build/src/korvani" >/dev/null
for ((i = 0; i < runs; i++)); do
    measure "$build/bench/bench_handoff_bare" >>"$scratch/bare"
    measure "$build/src/korvani" >>"$scratch/korvani"
done

bare="$(median "$scratch/bare")"
korvani="$(median "$scratch/korvani")"
echo "runs: $runs each, taken in turn, with Korvani running"
echo "bare Qt Core program handing over: median ${bare} ms"
echo "korvani ADDRESS handing over:      median ${korvani} ms (goal: at most 150)"
