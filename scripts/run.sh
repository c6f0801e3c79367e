#!/usr/bin/env bash
# Installs what is missing, builds, prepares a program directory with a demo catalogue and
# starts Skyfolio there.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build -DBUILD_TESTING=OFF -DSKYFOLIO_BUILD_BENCHMARKS=OFF # the programs only

program=build/program
mkdir -p "$program"
if [ ! -f "$program/Skyfolio.mdb" ]; then
    build/tools/make-catalogue/make-catalogue --entries 2000 --seed 1 \
        --pictures "$PWD/$program/pictures" "$program/Skyfolio.mdb"
fi

exec "$program/Skyfolio"
