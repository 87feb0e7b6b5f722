#!/usr/bin/env bash
# The main job: installs the Debian packages, builds the MeshPublisher console
# program, converts the bundled sample point file to U3D and says where it is.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
sample="$root/samples/trefoil_knot.xyz"

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" >/dev/null
cmake --build "$build" --target MeshPublisher -j "${JOBS:-$(nproc)}"

# The U3D file is written beside its input: convert a copy inside the build folder.
out_dir="$build/samples"
mkdir -p "$out_dir"
cp "$sample" "$out_dir/"
input="$out_dir/$(basename "$sample")"
if [ -z "${DISPLAY:-}" ]; then
  xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$build/bin/MeshPublisher" "$input"
else
  "$build/bin/MeshPublisher" "$input"
fi
echo "U3D file: ${input%.xyz}.u3d"
