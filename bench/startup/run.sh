#!/usr/bin/env bash
# Start-up benchmark: Korvani against a bare Qt WebEngine window, each launched in turn, from
# process launch to its first blank page shown. Prints both medians and their ratio.
# Usage: bench/startup/run.sh [runs]   (default 15; needs a built tree, see scripts/build.sh)
# With KORVANI_BENCH_HISTORY naming a history file (one that bench_history kept), Korvani starts
# with that history, to compare against a start with none.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${KORVANI_BUILD_DIR:-$root/build}"
source "$root/bench/support/scratch-home.sh"
runs="${1:-15}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
use_scratch_home "$scratch"
if [ -n "${KORVANI_BENCH_HISTORY:-}" ]; then
    mkdir -p "$XDG_DATA_HOME/Korvani/History"
    cp "$KORVANI_BENCH_HISTORY" "$XDG_DATA_HOME/Korvani/History/history.sqlite"
fi

measure() {
    KORVANI_BENCH_LAUNCH_NS="$(date +%s%N)" "$1" 2>/dev/null | awk '/^ready_ms/ { print $2 }'
}

# One unmeasured run of each warms the disk cache and creates Korvani's profile folder.
measure "$build/bench/bench_startup_bare" >/dev/null
measure "$build/bench/bench_startup_korvani" >/dev/null

for ((i = 0; i < runs; i++)); do
    measure "$build/bench/bench_startup_bare" >>"$scratch/bare"
    measure "$build/bench/bench_startup_korvani" >>"$scratch/korvani"
done

bare="$(median "$scratch/bare")"
korvani="$(median "$scratch/korvani")"
echo "runs: $runs each, taken in turn"
echo "bare Qt WebEngine window: median ${bare} ms"
echo "Korvani:                  median ${korvani} ms"
awk -v k="$korvani" -v b="$bare" 'BEGIN { printf "ratio Korvani / bare: %.2f (goal: at most 1.10)\n", k / b }'
