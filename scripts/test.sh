#!/usr/bin/env bash
# Sets up and builds Korvani, then runs the whole test suite headless (offscreen platform).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KORVANI_BUILD_DIR:-$root/build}"

"$root/scripts/build.sh"
cd "$build"
# The engine's tests spend part of their time waiting on its timers and paints: one program
# more than there are cores keeps the cores busy (on two cores about 92 s instead of 121 s).
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 300 --output-junit junit.xml \
    --parallel "$(($(nproc) + 1))" || { "$root/scripts/failed-checks.sh" "$build"; exit 1; }
