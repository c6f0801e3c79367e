#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the demo need; skips what is present.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config clang-format   # ccache is used when installed, not installed:
                                                    # on a fresh machine it only slows the first build
    qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins libgl1-mesa-dev
    qt6-charts-dev libqt6opengl6-dev   # Qt Charts' CMake package needs Qt6OpenGL's, not pulled in
    libsqlcipher-dev libssl-dev sqlcipher
    libexiv2-dev   # picture metadata: EXIF dates, XMP sidecars
    libimage-exiftool-perl   # the tests read the sidecars with another program
    libicu-dev     # the order of names in the user's language
    mdbtools-dev
    libbenchmark-dev
    xvfb xauth imagemagick openbox   # openbox: the window frames of the real-screen tests
    cups-daemon cups-client cups-filters poppler-utils   # the tests' own CUPS server (scripts/test-cups.sh)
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
# Installed, not started: the services packages bring (the system's cupsd) are left as they
# were. Debian's maintainer scripts ask policy-rc.d, put in place for the install only.
policy=/usr/sbin/policy-rc.d
if [ ! -e "$policy" ]; then
    printf '#!/bin/sh\nexit 101\n' | "${sudo_cmd[@]}" tee "$policy" >/dev/null
    "${sudo_cmd[@]}" chmod 755 "$policy"
    trap '"${sudo_cmd[@]}" rm -f "$policy"' EXIT
fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
