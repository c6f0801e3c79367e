#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the demo need; skips what is present.
set -euo pipefail

packages=(
    g++ cmake ninja-build ccache pkg-config clang-format
    qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins libgl1-mesa-dev
    qt6-charts-dev libqt6opengl6-dev   # Qt Charts' CMake package needs Qt6OpenGL's, not pulled in
    libsqlcipher-dev libssl-dev sqlcipher
    mdbtools-dev
    libbenchmark-dev
    xvfb xauth imagemagick
    cups printer-driver-cups-pdf poppler-utils
    dpkg-dev file desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
