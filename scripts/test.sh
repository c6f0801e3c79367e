#!/usr/bin/env bash
# Installs what is missing, builds the programs and the tests, and runs every test headless.
#   --sanitize  builds into build-asan/ with AddressSanitizer and UndefinedBehaviorSanitizer
#               and runs every test there instead (CI runs both passes).
# Warnings are errors under CI, where a test that lacks something it needs fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build_dir=build
options=(-DBUILD_TESTING=ON -DSKYFOLIO_BUILD_BENCHMARKS=OFF)
timeout=600
if [ "${1:-}" = --sanitize ]; then
    build_dir=build-asan
    options+=(-DSKYFOLIO_SANITIZE=ON)
    timeout=900
    export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
[ "${CI:-}" = true ] && options+=(-DSKYFOLIO_WERROR=ON)
export QT_QPA_PLATFORM=offscreen

scripts/build.sh "$build_dir" "${options[@]}"

# The printing tests print through a CUPS server of their own, stopped when the tests end.
cups_dir="$build_dir/cups"
if scripts/test-cups.sh start "$cups_dir"; then
    trap 'scripts/test-cups.sh stop "$cups_dir"' EXIT
    export CUPS_SERVER="$PWD/$cups_dir/cups.sock" SKYFOLIO_PRINTED_DIR="$PWD/$cups_dir/printed"
else
    echo "No CUPS server of the tests' own: the printing tests will skip"
fi
ctest --test-dir "$build_dir" --output-on-failure --timeout "$timeout" -j "$(nproc)"
