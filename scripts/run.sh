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
exec "$build/src/korvani" "$@"
