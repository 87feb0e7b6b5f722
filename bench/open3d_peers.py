#!/usr/bin/python3
"""Open3D peers of the speed benchmarks, on the points the C++ benchmarks wrote.

    open3d_peers.py plane <folder> [runs]     segment_plane on plane_<cloud>_<n>.f32
    open3d_peers.py normals <folder> [runs]   estimate_normals (k = 30) on normals_<n>.f32

Run single-threaded and pinned (run_peers.sh does both). The plane times are processor
time, as bench_plane's, which other programs on the CPU do not inflate."""
import os
import sys
import time

import numpy as np
import open3d as o3d


def cloud_of(path):
    xyz = np.fromfile(path, dtype=np.float32).reshape(-1, 3).astype(np.float64)
    cloud = o3d.geometry.PointCloud()
    cloud.points = o3d.utility.Vector3dVector(xyz)
    return cloud


def median(values):
    return sorted(values)[len(values) // 2]


# segment_plane as the benchmark has always called it (ransac_n 3, 1000 iterations, its
# default probability) and with the 100 iterations its C++ interface defaults to; on the
# tenth cloud also with enough iterations that every run finds the floor. A trial draws
# three floor points with the chance 0.1^3, but the best trial is kept as drawn, and at
# 10,000 iterations one run of five still kept half the floor's inliers; given 30,000,
# its own stop (at its default probability) ends a run after about 22,000 once the floor
# is drawn.
PLANE_CASES = [("scan", 0.001, 1000), ("scan", 0.001, 100), ("tenth", 0.001, 1000),
               ("tenth", 0.001, 100), ("tenth", 0.001, 30000)]


def plane(folder, runs, cases=PLANE_CASES, sizes=(30000, 300000, 1000000)):
    print("| cloud | points | iterations | Open3D segment_plane | inliers of each run |\n"
          "|---|---|---|---|---|")
    for name, threshold, iterations in cases:
        for n in sizes:
            cloud = cloud_of(os.path.join(folder, "plane_%s_%d.f32" % (name, n)))
            times, counts = [], []
            for _ in range(runs):
                start = time.process_time()
                _, inliers = cloud.segment_plane(distance_threshold=threshold, ransac_n=3,
                                                 num_iterations=iterations)
                times.append(time.process_time() - start)
                counts.append(len(inliers))
            print("| %s | %d | %d | %.3f s | %s |" % (name, n, iterations, median(times),
                                                     " ".join(map(str, counts))), flush=True)


def normals(folder, runs):
    print("| points | Open3D estimate_normals k=30 |\n|---|---|")
    for n in (300000, 1000000):
        path = os.path.join(folder, "normals_%d.f32" % n)
        times = []
        for _ in range(runs):
            cloud = cloud_of(path)
            start = time.perf_counter()
            cloud.estimate_normals(o3d.geometry.KDTreeSearchParamKNN(knn=30))
            times.append(time.perf_counter() - start)
        print("| %d | %.3f s |" % (n, median(times)), flush=True)


if __name__ == "__main__":
    command, folder = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    {"plane": plane, "normals": normals}[command](folder, runs)
