# Sourced by the benchmarks' scripts. Gives the programs they start a home, data folders and a
# runtime folder of their own under the folder named, so that no benchmark touches the person's
# own; as root, the engine's sandbox (which refuses root) is switched off.
use_scratch_home() {
    [ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
    export HOME="$1/home" XDG_DATA_HOME="$1/data" XDG_CACHE_HOME="$1/cache" \
           XDG_CONFIG_HOME="$1/config" XDG_RUNTIME_DIR="$1/runtime"
    mkdir -p "$HOME"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
}

# The median of the numbers in a file, one a line.
median() {
    sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
