#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs the test suite.
# SANITIZE=1 builds with AddressSanitizer and UndefinedBehaviorSanitizer in a folder
# of its own (build-sanitize) and runs the suite under them; leaks of the libraries
# named in scripts/lsan.supp are not reported.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ "${SANITIZE:-0}" = 1 ]; then
  build="${BUILD_DIR:-$root/build-sanitize}"
  export CMAKE_EXTRA_ARGS="${CMAKE_EXTRA_ARGS:-} -DCMAKE_C_FLAGS=-fsanitize=address,undefined\ -fno-omit-frame-pointer\ -fno-sanitize-recover=undefined -DCMAKE_CXX_FLAGS=-fsanitize=address,undefined\ -fno-omit-frame-pointer\ -fno-sanitize-recover=undefined -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=address,undefined -DCMAKE_MODULE_LINKER_FLAGS=-fsanitize=address,undefined -DWORKBENCH_BUILD_BENCH=OFF"
  # The GL driver is loaded and unloaded at run time: preloaded, it stays, so its
  # leaks keep their names and the suppression file can match them.
  preload=""
  for lib in /usr/lib/x86_64-linux-gnu/libGLX_mesa.so.0 /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so; do
    [ -e "$lib" ] && preload="$preload $lib"
  done
  export SANITIZE_PRELOAD="${preload# }"
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:verify_asan_link_order=0:${ASAN_OPTIONS:-}"
  export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0:${LSAN_OPTIONS:-}"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
else
  build="${BUILD_DIR:-$root/build}"
fi
bash "$root/scripts/install-deps.sh"
BUILD_DIR="$build" bash "$root/scripts/build.sh"
cd "$build"
# Rendering tests need an X server; one Xvfb serves the whole run. -noreset keeps
# the server up between clients: a reset while parallel tests connect makes them abort.
run=(ctest --output-on-failure -j "${JOBS:-$(nproc)}")
if [ -n "${SANITIZE_PRELOAD:-}" ]; then
  run=(env LD_PRELOAD="$SANITIZE_PRELOAD" "${run[@]}")
fi
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "${run[@]}"
fi
exec "${run[@]}"
