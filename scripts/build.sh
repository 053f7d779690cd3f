#!/usr/bin/env bash
# Installs what is missing, then configures and builds Korvani in build/ (or $KORVANI_BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KORVANI_BUILD_DIR:-$root/build}"

"$root/scripts/setup.sh"
# Line tables are all that backtraces and crash reports need; full debug information made the
# build a fifth slower.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    -DKORVANI_WARNINGS_AS_ERRORS="${KORVANI_WARNINGS_AS_ERRORS:-OFF}" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
