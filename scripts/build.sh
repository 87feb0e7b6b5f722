#!/usr/bin/env bash
# Configures and builds the whole tree into ${BUILD_DIR:-build}.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
jobs="${JOBS:-$(nproc)}"
# CMAKE_EXTRA_ARGS: further cache settings, split on spaces (a backslash keeps one).
eval "extra=(${CMAKE_EXTRA_ARGS:-})"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" "${extra[@]}" >/dev/null
cmake --build "$build" -j "$jobs"
