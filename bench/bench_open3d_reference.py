"""Open3D's statistical outlier removal and normal estimation on a PCD file, printed
for reference beside the cloud toolkit's figures: median process CPU time of several
runs.

    python3 bench_open3d_reference.py file.pcd runs k std_ratio
"""
import statistics
import sys
import time

import open3d as o3d


def median_time(runs, run):
    times = []
    for _ in range(runs):
        start = time.process_time()
        run()
        times.append(time.process_time() - start)
    return statistics.median(times)


def main():
    path, runs, k, std_ratio = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4])
    cloud = o3d.io.read_point_cloud(path)
    removal = median_time(
        runs, lambda: cloud.remove_statistical_outlier(nb_neighbors=k, std_ratio=std_ratio))
    normals = median_time(
        runs, lambda: cloud.estimate_normals(o3d.geometry.KDTreeSearchParamKNN(knn=k)))
    print("Open3D %s (%d points): remove_statistical_outlier %.3f s   estimate_normals (knn %d) %.3f s"
          % (o3d.__version__, len(cloud.points), removal, k, normals))


if __name__ == "__main__":
    main()
