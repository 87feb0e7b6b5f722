#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs the test suite.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
bash "$root/scripts/install-deps.sh"
BUILD_DIR="$build" bash "$root/scripts/build.sh"
cd "$build"
# Rendering tests need an X server; one Xvfb serves the whole run. -noreset keeps
# the server up between clients: a reset while parallel tests connect makes them abort.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --output-on-failure -j "${JOBS:-$(nproc)}"
fi
exec ctest --output-on-failure -j "${JOBS:-$(nproc)}"
