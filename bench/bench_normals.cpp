// Normal estimation with its orientation pass against PCL's NormalEstimation alone
// (k = 30, same kd-tree kind) on the scan blob with noise 0.0005, at 300k and 1M
// points. Prints median times, the peak memory each run adds to a fresh process, the
// ratios, and a hash of the oriented normals (to show they did not change). Writes the points for
// the Open3D peer script.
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
#include <unistd.h>

namespace
{
const unsigned K = 30;

struct Measurement
{
    double seconds = 0.0, peakBytes = 0.0;
    std::uint64_t hash = 0;
};

// One run in this process, which must be fresh: the peak counts from the points on.
Measurement measureOne(const std::string& kind, std::size_t count)
{
    std::vector<float> xyz;
    bench::sampleBlob(count, 0.0005, 9, xyz);
    bench::resetPeakMemory();
    const double base = bench::peakMemoryBytes();
    Measurement m;
    if (kind == "pcl")
    {
        pcl::PointCloud<pcl::PointXYZ>::Ptr cloud(new pcl::PointCloud<pcl::PointXYZ>);
        cloud->resize(count);
        for (std::size_t i = 0; i < count; ++i)
            (*cloud)[i] = pcl::PointXYZ(xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]);
        pcl::PointCloud<pcl::Normal> normals;
        m.seconds = bench::seconds(
            [&]
            {
                pcl::search::KdTree<pcl::PointXYZ>::Ptr tree(
                    new pcl::search::KdTree<pcl::PointXYZ>(true));
                pcl::NormalEstimation<pcl::PointXYZ, pcl::Normal> estimation;
                estimation.setInputCloud(cloud);
                estimation.setSearchMethod(tree);
                estimation.setKSearch(static_cast<int>(K));
                estimation.compute(normals);
            });
        m.peakBytes = bench::peakMemoryBytes() - base;
        return m;
    }
    vtkNew<vtkPoints> points;
    points->SetNumberOfPoints(static_cast<vtkIdType>(count));
    for (std::size_t i = 0; i < count; ++i)
        points->SetPoint(static_cast<vtkIdType>(i), &xyz[3 * i]);
    vtkNew<vtkPolyData> input;
    input->SetPoints(points);
    vtkNew<vtkPointSetNormalEstimation> estimation;
    estimation->SetInputData(input);
    estimation->SetNumberOfNeighbors(K);
    m.seconds = bench::seconds([&] { estimation->Update(); });
    m.peakBytes = bench::peakMemoryBytes() - base;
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
    m.hash = bench::fnv1a(bytes);
    return m;
}

// Runs one measurement in a fresh copy of this program, so that memory freed by an
// earlier run cannot hide the next one's peak.
Measurement measureApart(const std::string& kind, std::size_t count)
{
    const std::string command =
        "/proc/" + std::to_string(::getpid()) + "/exe --one " + kind + " " + std::to_string(count);
    Measurement m;
    FILE* child = ::popen(command.c_str(), "r");
    if (!child)
        return m;
    unsigned long long hash = 0;
    if (std::fscanf(child, "%lf %lf %llx", &m.seconds, &m.peakBytes, &hash) != 3)
        std::fprintf(stderr, "%s gave no figures\n", command.c_str());
    m.hash = hash;
    ::pclose(child);
    return m;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--one")
    {
        const Measurement m = measureOne(argv[2], std::strtoull(argv[3], nullptr, 10));
        std::printf("%.6f %.0f %llx\n", m.seconds, m.peakBytes,
                    static_cast<unsigned long long>(m.hash));
        return 0;
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::string folder = argc > 2 ? argv[2] : "";
    std::printf("| points | vtkPointSetNormalEstimation | peak | PCL NormalEstimation | peak | "
                "time ratio | memory ratio | normals hash |\n|---|---|---|---|---|---|---|---|\n");
    for (std::size_t count : {300000u, 1000000u})
    {
        if (!folder.empty())
        {
            std::vector<float> xyz;
            bench::sampleBlob(count, 0.0005, 9, xyz);
            bench::dumpPoints(folder + "/normals_" + std::to_string(count) + ".f32", xyz);
        }
        std::vector<double> ours, oursPeak, pcl, pclPeak;
        std::uint64_t hash = 0;
        for (int run = 0; run < runs; ++run)
        {
            const Measurement p = measureApart("pcl", count);
            pcl.push_back(p.seconds);
            pclPeak.push_back(p.peakBytes);
            const Measurement o = measureApart("ours", count);
            ours.push_back(o.seconds);
            oursPeak.push_back(o.peakBytes);
            hash = o.hash;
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
