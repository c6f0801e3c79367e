#!/usr/bin/env bash
# Installs what is missing, builds and runs every test headless: once as shipped, once more
# under AddressSanitizer and UndefinedBehaviorSanitizer. Warnings are errors under CI.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
strict=()
[ "${CI:-}" = true ] && strict=(-DSKYFOLIO_WERROR=ON)
export QT_QPA_PLATFORM=offscreen
# The printing tests skip, saying why, when no CUPS server with the PDF queue can be had.
scripts/start-cups.sh || echo "No CUPS PDF queue: the printing tests will skip"

scripts/build.sh build "${strict[@]}"
ctest --test-dir build --output-on-failure --timeout 600 -j "$(nproc)"

scripts/build.sh build-asan -DSKYFOLIO_SANITIZE=ON -DSKYFOLIO_BUILD_BENCHMARKS=OFF "${strict[@]}"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-asan --output-on-failure --timeout 900 -j "$(nproc)"
