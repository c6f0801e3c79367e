#!/usr/bin/env bash
# Renders the icon's PNG sizes from skyfolio.svg (Debian: librsvg2-bin); the PNGs are committed.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 24 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" skyfolio.svg -o "skyfolio-$size.png"
done
