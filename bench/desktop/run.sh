#!/usr/bin/env bash
# What a person meets, under a virtual display of its own and in temporary data folders:
#   startup  launch to the first painted frame of a loopback page given on the command line
#   memory   PSS of the whole process tree 8 s after the last page loaded, 1 page and 20 pages
#   idle     processor time of the whole process tree over 30 s with 20 pages open
#   soak     1,000 pages opened and closed through Korvani's main window, then in the bare window
#   closing  memory before 30 pages are opened, with them shown, and 20 s after closing them
# The first three run Korvani's program and the bare window in turn, rounds interleaved, and
# print both medians and their ratio.
# Usage: bench/desktop/run.sh startup|memory|idle [rounds]   (default 5)
#        bench/desktop/run.sh soak [pages] [korvani|bare]     (default 1000, both sides)
#        bench/desktop/run.sh closing [rounds]                (default 3)
# Needs a built tree (scripts/build.sh) and Xvfb (scripts/setup.sh).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${KORVANI_BUILD_DIR:-$root/build}"
source "$root/bench/support/scratch-home.sh"
benchmark="${1:-}"
case "$benchmark" in
startup | memory | idle | soak | closing) ;;
*)
    sed -n '2,12s/^# \{0,1\}//p' "${BASH_SOURCE[0]}" >&2
    exit 2
    ;;
esac

scratch="$(mktemp -d)"
xvfb=""
cleanup() {
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
use_scratch_home "$scratch"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

# A display of its own: Xvfb picks a free number and writes it once it accepts clients.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
xvfb=$!
for ((i = 0; i < 100; i++)); do
    [ -s "$scratch/display" ] && break
    sleep 0.1
done
[ -s "$scratch/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$scratch/display")"

if [ "$benchmark" = soak ]; then
    # Korvani's figures decide the outcome; the bare window's are the yardstick.
    outcome=0
    for side in ${3:-korvani bare}; do
        "$build/bench/bench_soak" "${2:-1000}" "$side" 2>/dev/null \
            || { [ "$side" = bare ] || outcome=1; }
    done
    exit "$outcome"
elif [ "$benchmark" = closing ]; then
    "$build/bench/bench_closing" "${2:-3}" 2>/dev/null
else
    "$build/bench/bench_desktop" "$benchmark" "$build/bench/bench_startup_bare" \
        "$build/src/korvani" "${2:-5}"
fi
