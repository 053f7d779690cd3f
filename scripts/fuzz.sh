#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/ (or $KORVANI_FUZZ_BUILD_DIR), then runs each
# one for the given number of seconds, 600 when not given:
#     scripts/fuzz.sh [seconds] [target...]
# With 0 seconds each target only runs its seeds once, a check of seconds that no known input
# fails.
# The seeds in fuzz/corpus/ are only read; what the fuzzer finds goes to build-fuzz/corpus/ and
# the inputs that fail to build-fuzz/crashes/. Fails when any target found a failing input.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KORVANI_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-600}"
targets=("${@:2}")
[ ${#targets[@]} -gt 0 ] ||
    targets=(fuzz_bookmark_html fuzz_bookmark_roundtrip fuzz_shortcut fuzz_safe_name
        fuzz_instance_message)

"$root/scripts/setup.sh"
if ! command -v clang++ >/dev/null; then
    as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" apt-get install -y -qq --no-install-recommends clang >/dev/null
fi

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    "${launcher[@]}" -DKORVANI_FUZZ=ON -DKORVANI_BUILD_TESTS=OFF -DKORVANI_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"

length=(-max_total_time="$seconds")
[ "$seconds" -ne 0 ] || length=(-runs=0)
failed=()
for target in "${targets[@]}"; do
    seeds=("$root/fuzz/corpus/$target")
    options=()
    case "$target" in
    fuzz_bookmark_roundtrip)
        seeds+=("$root/fuzz/corpus/fuzz_bookmark_html")
        options=(-dict="$root/fuzz/bookmark_html.dict") ;;
    fuzz_bookmark_html) options=(-dict="$root/fuzz/bookmark_html.dict") ;;
    fuzz_shortcut) options=(-dict="$root/fuzz/shortcut.dict") ;;
    # No allocation it makes needs more than a few mebibytes; one that does trusted a count.
    fuzz_instance_message) options=(-malloc_limit_mb=16) ;;
    esac
    mkdir -p "$build/corpus/$target" "$build/crashes/$target"
    echo "== $target ${length[*]}"
    # Ten seconds on one input counts as a hang.
    "$build/fuzz/$target" "$build/corpus/$target" "${seeds[@]}" "${options[@]}" \
        "${length[@]}" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$build/crashes/$target/" || failed+=("$target")
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "Failing inputs found by: ${failed[*]} (see $build/crashes/)" >&2
    exit 1
fi
