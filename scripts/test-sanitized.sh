#!/usr/bin/env bash
# Builds Korvani with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/ (or
# $KORVANI_ASAN_BUILD_DIR), then runs the whole test suite headless under them. Any sanitizer
# report makes its test process exit non-zero, so the run fails.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KORVANI_ASAN_BUILD_DIR:-$root/build-asan}"
sanitizers="$root/tests/sanitizers"

"$root/scripts/setup.sh"
# -O1 keeps the reports' stacks close to the source at a bearable speed; their lines need only
# the line tables. Every file compiles on its own here, without unity batches or precompiled
# headers, so that a file that does not include what it uses fails to build.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DKORVANI_SANITIZE=ON -DKORVANI_BUILD_BENCH=OFF \
    -DKORVANI_UNITY_BUILD=OFF -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON \
    -DKORVANI_WARNINGS_AS_ERRORS="${KORVANI_WARNINGS_AS_ERRORS:-OFF}" >/dev/null
cmake --build "$build" --parallel "$(nproc)"

# Qt WebEngine deletes its pages through a base pointer of another size, outside our code, so
# that one check is off. Freed blocks are filled with garbage: Qt's own libraries are not
# instrumented, and this makes them crash, with a report, when they use an object we deleted.
export ASAN_OPTIONS="detect_leaks=1:new_delete_type_mismatch=0:max_free_fill_size=4096:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$sanitizers/lsan.supp:print_suppressions=0"
cd "$build"
# The engine's tests spend part of their time waiting on its timers and paints: one program
# more than there are cores keeps the cores busy (on two cores about 92 s instead of 121 s).
# The window-manager test is left out: it checks where openbox puts the window, on the xcb
# platform, whose D-Bus connection leaks inside libdbus; the same window runs here in every
# other test.
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 300 --output-junit junit.xml \
    --parallel "$(($(nproc) + 1))" --exclude-regex '^tst_windowmanager$' || { "$root/scripts/failed-checks.sh" "$build"; exit 1; }
