#!/usr/bin/env bash
# Builds the fuzz targets with clang 14 (-fsanitize=fuzzer,address,undefined) in a
# build folder of their own, seeds each from files the project's writers and VTK's
# writers make and from the valid files of the test corpus folders, runs each for
# the given seconds (default 60, at most 3 at once) and prints per target the
# executions and the crashes found.
#   scripts/fuzz.sh [seconds-per-target] [target...]
# Crashing inputs are kept in <build>/findings/<target>/; copy each into
# tests/regression/<target>/ once the reader is mended, for CTest to replay.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-60}"
shift || true
parallel="${FUZZ_PARALLEL:-3}"
jobs="${JOBS:-3}"

flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g -fsanitize=fuzzer-no-link"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 "${launcher[@]}" \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DWORKBENCH_BUILD_FUZZ=ON -DWORKBENCH_BUILD_TESTS=OFF -DWORKBENCH_BUILD_BENCH=OFF >/dev/null

all=(basic_reader obj_reader archive_members archive_raw line_laser pcd point_parser point_list)
targets=("$@")
[ "${#targets[@]}" -gt 0 ] || targets=("${all[@]}")
cmake --build "$build" -j "$jobs" --target fuzz_seeds "${targets[@]/#/fuzz_}"

bin="$build/bin"
work="$build/fuzz-run"
rm -rf "$work/seeds"
mkdir -p "$work/seeds"
# The OBJ writer draws through a render window: it needs an X server.
if [ -z "${DISPLAY:-}" ]; then
  ASAN_OPTIONS=detect_leaks=0 xvfb-run -a "$bin/fuzz_seeds" "$work/seeds"
else
  ASAN_OPTIONS=detect_leaks=0 "$bin/fuzz_seeds" "$work/seeds"
fi

# The valid files of the corpus folders seed their readers too; a folder may be
# missing or empty. The basic reader's inputs start with a byte naming the ending.
corpus="$root/storage_toolkit/tests/corpus"
basic_endings=(vtk vtp vtm stl ply xyz vsf)
seed_from() {
  local target="$1" folder="$2" file name ending i
  [ -d "$folder" ] || return 0
  mkdir -p "$work/seeds/$target"
  while IFS= read -r -d '' file; do
    name="corpus_$(basename "$(dirname "$file")")_$(basename "$file")"
    if [ "$target" = basic_reader ]; then
      ending="${file##*.}"
      ending="${ending,,}"
      for i in "${!basic_endings[@]}"; do
        if [ "${basic_endings[$i]}" = "$ending" ]; then
          { printf "\\$(printf '%03o' "$i")"; cat "$file"; } >"$work/seeds/$target/$name"
        fi
      done
    else
      cp "$file" "$work/seeds/$target/$name"
    fi
  done < <(find "$folder" -maxdepth 1 -type f -print0)
}
for folder in ply xml stl legacy; do
  seed_from basic_reader "$corpus/$folder"
done
seed_from obj_reader "$corpus/obj"
seed_from pcd "$root/cloud_toolkit/tests/corpus/pcd"

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1:${ASAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0:${LSAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"

run_target() {
  local target="$1"
  local corpus="$work/corpus/$target" findings="$build/findings/$target"
  mkdir -p "$corpus" "$findings"
  cp -n "$work/seeds/$target"/* "$corpus"/ 2>/dev/null || true
  local regression=()
  [ -d "$root/tests/regression/$target" ] && regression=("$root/tests/regression/$target")
  # -fork keeps fuzzing after a crash, so one run finds every fault it can reach.
  "$bin/fuzz_$target" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=4096 \
    -malloc_limit_mb=3072 -max_len=65536 -fork=1 -ignore_crashes=1 -ignore_timeouts=1 \
    -ignore_ooms=1 -artifact_prefix="$findings/" "$corpus" "${regression[@]}" \
    >"$work/$target.log" 2>&1 || true
}

running=0
for target in "${targets[@]}"; do
  run_target "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

printf '%-16s %12s %8s\n' target executions crashes
for target in "${targets[@]}"; do
  log="$work/$target.log"
  execs=$(grep -o 'exec/s\|execs: [0-9]*\|#[0-9]*' "$log" | grep -o '[0-9]*' | sort -n | tail -1)
  crashes=$(find "$build/findings/$target" -type f \( -name 'crash-*' -o -name 'leak-*' \
    -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  printf '%-16s %12s %8s\n' "$target" "${execs:-0}" "$crashes"
done
