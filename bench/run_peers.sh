#!/bin/sh
# Runs the speed benchmarks and their peers on one CPU with one thread each.
#   bench/run_peers.sh <build folder> [cpu] [runs] [only]
# only: u3d, plane, normals or icp runs that part alone.
# Installs Debian's python3-open3d when it is missing (by hand, never in CI).
set -e
build=${1:?build folder}
cpu=${2:-5}
runs=${3:-3}
only=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export OMP_NUM_THREADS=1 OPENBLAS_NUM_THREADS=1 MKL_NUM_THREADS=1
if ! /usr/bin/python3 -c 'import open3d' 2>/dev/null; then
    apt-get install -y --no-install-recommends python3-open3d
fi
pin="taskset -c $cpu"
wanted() { [ -z "$only" ] || [ "$only" = "$1" ]; }

if wanted u3d; then
    echo "== U3D export"
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" $pin "$build/bin/bench_u3d" "$runs" "$data"
fi
if wanted plane; then
    echo "== RANSAC plane"
    $pin "$build/bin/bench_plane" "$runs" "$data"
    $pin /usr/bin/python3 "$here/open3d_peers.py" plane "$data" "$runs"
fi
if wanted normals; then
    echo "== Normal estimation and orientation"
    $pin "$build/bin/bench_normals" "$runs" "$data"
    $pin /usr/bin/python3 "$here/open3d_peers.py" normals "$data" "$runs"
fi
if wanted icp; then
    echo "== ICP accuracy on a partial overlap"
    $pin "$build/bin/bench_icp_accuracy"
fi
