#!/usr/bin/env bash
# Installs what is missing, builds, prepares a program directory with a demo catalogue and
# starts Skyfolio there.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh

program=build/program
mkdir -p "$program"
if [ ! -f "$program/Skyfolio.mdb" ]; then
    build/tools/make-catalogue/make-catalogue --entries 2000 --seed 1 \
        --pictures "$PWD/$program/pictures" "$program/Skyfolio.mdb"
fi

if [ -x "$program/Skyfolio" ]; then
    exec "$program/Skyfolio"
fi
echo "Program directory ready: $PWD/$program (demo catalogue Skyfolio.mdb with 2000 entries)."
echo "The Skyfolio program itself is not built yet; this command will start it once it is."
