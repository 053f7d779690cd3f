#!/usr/bin/env bash
# Sets up and builds Korvani, then starts the browser.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KORVANI_BUILD_DIR:-$root/build}"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: Korvani needs a desktop session to show its window." >&2
    echo "To run it on a virtual display instead:  xvfb-run -a -s '-screen 0 1280x800x24' $0" >&2
    exit 1
fi
"$root/scripts/build.sh"
# The engine's sandbox refuses root, and Korvani will not turn it off by itself. Running this
# script as root (a throwaway container, say) is taken as the person's choice to run without it.
if [ "$(id -u)" -eq 0 ] && [ -z "${QTWEBENGINE_DISABLE_SANDBOX+set}" ]; then
    echo "Running as root: the web engine's sandbox is off (QTWEBENGINE_DISABLE_SANDBOX=1)." >&2
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi
exec "$build/src/korvani" "$@"
