#!/usr/bin/env bash
# Builds Korvani, checks its desktop entry and AppStream metadata, and makes the Debian package
# in build/ (or $KORVANI_BUILD_DIR). Install it with:  sudo apt install ./build/korvani_*.deb
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KORVANI_BUILD_DIR:-$root/build}"

"$root/scripts/build.sh"
desktop-file-validate "$root/data/org.korvani.korvani.desktop"
appstreamcli validate --no-net --pedantic "$root/data/org.korvani.korvani.metainfo.xml"
cd "$build"
cpack -G DEB
