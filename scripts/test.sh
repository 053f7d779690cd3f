#!/usr/bin/env bash
# Sets up and builds Korvani, then runs the whole test suite headless (offscreen platform).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KORVANI_BUILD_DIR:-$root/build}"

"$root/scripts/build.sh"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 300 --output-junit junit.xml \
    --parallel "$(nproc)" || { "$root/scripts/failed-checks.sh" "$build"; exit 1; }
