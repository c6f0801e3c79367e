#!/usr/bin/env bash
# Configures and builds (Release with debug info); used by run.sh and test.sh.
# Usage: build.sh [BUILD_DIR [CMAKE_OPTION...]]   (BUILD_DIR defaults to build)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
shift || true
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    # Objects are shared between checkouts in other folders (CI clones elsewhere).
    export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
    # What ccache needs to cache sources compiled with a precompiled header.
    export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
fi
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
    "${launcher[@]}" "$@" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)"
