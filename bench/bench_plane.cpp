// RANSAC plane finder on a scan of an object standing on a floor: 60 % of the points
// on the lobed blob, 40 % on the floor, noise 0.0005 of the blob's size, at 30k,
// 300k and 1M points, inlier threshold 0.001 (two noise deviations). Prints each size's median time
// and the inlier counts of every run, and writes the points (raw float triples) for the Open3D peer
// script.
//
//   bench_plane [runs] [dump folder]
#include "BenchSupport.h"
#include "ScanSurfaces.h"
#include "vtkVelaFindPlaneFilter.h"

#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace
{
// The stored plane's inlier count, as the filter prints it.
int inlierCount(vtkVelaFindPlaneFilter* filter)
{
    std::ostringstream printed;
    filter->Print(printed);
    const std::string text = printed.str();
    const std::size_t at = text.find("InlierSizes[0]: ");
    return at == std::string::npos ? 0 : std::stoi(text.substr(at + 16));
}
} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::string folder = argc > 2 ? argv[2] : "";
    const double threshold = 0.001;
    std::printf("| points | vtkVelaFindPlaneFilter | inliers of each run |\n|---|---|---|\n");
    for (std::size_t count : {30000u, 300000u, 1000000u})
    {
        std::vector<float> xyz;
        bench::sampleBlob(count * 6 / 10, 0.0005, 5, xyz);
        bench::sampleFloor(count - count * 6 / 10, 0.0005, 6, xyz);
        if (!folder.empty())
            bench::dumpPoints(folder + "/plane_" + std::to_string(count) + ".f32", xyz);
        vtkNew<vtkPoints> points;
        points->SetNumberOfPoints(static_cast<vtkIdType>(count));
        for (std::size_t i = 0; i < count; ++i)
            points->SetPoint(static_cast<vtkIdType>(i), &xyz[3 * i]);
        vtkNew<vtkPolyData> cloud;
        cloud->SetPoints(points);

        std::vector<double> times;
        std::string inliers;
        for (int run = 0; run < runs; ++run)
        {
            vtkNew<vtkVelaFindPlaneFilter> filter;
            filter->SetInputData(cloud);
            filter->SetInlierThreshold(threshold);
            times.push_back(bench::seconds([&] { filter->Update(); }));
            const int found = inlierCount(filter);
            inliers += (inliers.empty() ? "" : " ") + std::to_string(found);
        }
        std::printf("| %zu | %.3f s | %s |\n", count, bench::medianOf(times), inliers.c_str());
        std::fflush(stdout);
    }
    return 0;
}
