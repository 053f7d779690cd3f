#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop needs to find Korvani:
# the programs, a valid desktop entry that offers it for web addresses, pages and .url
# shortcuts, the icon in the hicolor theme and valid AppStream metadata.
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
fail() { echo "install check: $*" >&2; exit 1; }

for program in korvani korvani-favorites; do
    [ -x "$prefix/bin/$program" ] || fail "bin/$program is missing"
done
entry="$prefix/share/applications/org.korvani.korvani.desktop"
[ -f "$entry" ] || fail "the desktop entry is missing"
desktop-file-validate "$entry"
grep -q '^Exec=korvani %U$' "$entry" || fail "the entry does not pass addresses on"
for type in text/html application/xhtml+xml x-scheme-handler/http x-scheme-handler/https \
    application/x-mswinurl; do
    grep -q "^MimeType=.*$type;" "$entry" || fail "the entry does not offer Korvani for $type"
done
icon="$(sed -n 's/^Icon=//p' "$entry")"
[ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon"
for size in 16 22 24 32 48 64 128 256; do
    [ -f "$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png" ] \
        || fail "no ${size}x${size} icon $icon"
done
appstreamcli validate --no-net --pedantic \
    "$prefix/share/metainfo/org.korvani.korvani.metainfo.xml" >/dev/null
echo "install check: all in place"
