#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Korvani need.
# Quiet and quick when everything is already installed.
set -euo pipefail

packages=(
    build-essential cmake
    qt6-base-dev qt6-base-dev-tools libqt6svg6
    qt6-webengine-dev qt6-webengine-dev-tools libqt6webenginecore6-bin
    qt6-tools-dev qt6-l10n-tools
    libqt6sql6-sqlite libsqlite3-dev libqt6opengl6-dev libgl-dev
    xvfb xauth xdg-utils openbox x11-utils dbus-daemon
    qt6-pdf-dev
    fonts-noto-cjk adwaita-icon-theme qt6-translations-l10n
    libbenchmark-dev
    desktop-file-utils appstream dpkg-dev file
    openssl
    libqpdf-dev libcups2-dev pkg-config poppler-utils
    clang-format
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
