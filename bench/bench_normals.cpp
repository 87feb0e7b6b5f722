// Normal estimation with its orientation pass against PCL's NormalEstimation alone
// (k = 30, same kd-tree kind) on the scan blob with noise 0.0005, at 300k and 1M
// points. Prints median times, peak memory of each run, the ratios, and a hash of
// the oriented normals (to show they did not change). Writes the points for the
// Open3D peer script.
//
//   bench_normals [runs] [dump folder]
#include "BenchSupport.h"
#include "ScanSurfaces.h"
#include "vtkPointSetNormalEstimation.h"

#include <pcl/features/normal_3d.h>
#include <pcl/point_cloud.h>
#include <pcl/point_types.h>
#include <pcl/search/kdtree.h>

#include <vtkDataArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::string folder = argc > 2 ? argv[2] : "";
    const unsigned k = 30;
    std::printf("| points | vtkPointSetNormalEstimation | peak | PCL NormalEstimation | peak | "
                "time ratio | memory ratio | normals hash |\n|---|---|---|---|---|---|---|---|\n");
    for (std::size_t count : {300000u, 1000000u})
    {
        std::vector<float> xyz;
        bench::sampleBlob(count, 0.0005, 9, xyz);
        if (!folder.empty())
            bench::dumpPoints(folder + "/normals_" + std::to_string(count) + ".f32", xyz);

        std::vector<double> ours, oursPeak, pcl, pclPeak;
        std::uint64_t hash = 0;
        for (int run = 0; run < runs; ++run)
        {
            {
                bench::resetPeakMemory();
                const double base = bench::peakMemoryBytes();
                pcl::PointCloud<pcl::PointXYZ>::Ptr cloud(new pcl::PointCloud<pcl::PointXYZ>);
                cloud->resize(count);
                for (std::size_t i = 0; i < count; ++i)
                    (*cloud)[i] = pcl::PointXYZ(xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]);
                pcl::PointCloud<pcl::Normal> normals;
                pcl.push_back(bench::seconds(
                    [&]
                    {
                        pcl::search::KdTree<pcl::PointXYZ>::Ptr tree(
                            new pcl::search::KdTree<pcl::PointXYZ>(true));
                        pcl::NormalEstimation<pcl::PointXYZ, pcl::Normal> estimation;
                        estimation.setInputCloud(cloud);
                        estimation.setSearchMethod(tree);
                        estimation.setKSearch(static_cast<int>(k));
                        estimation.compute(normals);
                    }));
                pclPeak.push_back(bench::peakMemoryBytes() - base);
            }
            {
                bench::resetPeakMemory();
                const double base = bench::peakMemoryBytes();
                vtkNew<vtkPoints> points;
                points->SetNumberOfPoints(static_cast<vtkIdType>(count));
                for (std::size_t i = 0; i < count; ++i)
                    points->SetPoint(static_cast<vtkIdType>(i), &xyz[3 * i]);
                vtkNew<vtkPolyData> input;
                input->SetPoints(points);
                vtkNew<vtkPointSetNormalEstimation> estimation;
                estimation->SetInputData(input);
                estimation->SetNumberOfNeighbors(k);
                ours.push_back(bench::seconds([&] { estimation->Update(); }));
                oursPeak.push_back(bench::peakMemoryBytes() - base);
                vtkDataArray* normals = estimation->GetOutput()->GetPointData()->GetNormals();
                std::vector<char> bytes;
                for (vtkIdType i = 0; normals && i < normals->GetNumberOfTuples(); ++i)
                {
                    const float n[3] = {static_cast<float>(normals->GetComponent(i, 0)),
                                        static_cast<float>(normals->GetComponent(i, 1)),
                                        static_cast<float>(normals->GetComponent(i, 2))};
                    bytes.insert(bytes.end(), reinterpret_cast<const char*>(n),
                                 reinterpret_cast<const char*>(n) + sizeof n);
                }
                hash = bench::fnv1a(bytes);
            }
        }
        const double t = bench::medianOf(ours), tp = bench::medianOf(pcl);
        const double m = bench::medianOf(oursPeak), mp = bench::medianOf(pclPeak);
        std::printf("| %zu | %.2f s | %.0f MB | %.2f s | %.0f MB | %.2f x | %.2f x | 0x%016" PRIx64
                    " |\n",
                    count, t, m / 1e6, tp, mp / 1e6, t / tp, m / mp, hash);
        std::fflush(stdout);
    }
    return 0;
}
