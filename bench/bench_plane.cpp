// RANSAC plane finder on three kinds of cloud, each as float and as double points:
//   scan    a lobed blob standing on a floor: 60 % of the points on the blob, 40 % on
//           the floor z = 0, noise 0.0005 of the blob's size, threshold 0.001;
//   tenth   10 % of the points on the floor z = 0 over [-1, 1]^2 (noise 0.0005), 90 %
//           uniform in the cube [-1, 1]^3, threshold 0.001;
//   sparse  5 % on the floor z = 0 over [-5, 5]^2 (noise 0.01), 95 % uniform in the
//           cube [-5, 5]^3, threshold 0.03.
//
//   bench_plane [runs] [dump folder]   median processor time of runs (default 5) and the
//                                      inlier counts of every run, scan and tenth at 30k,
//                                      300k and 1M points; writes the points (raw float
//                                      triples) for the Open3D peer script
//   bench_plane spread [runs]          runs (default 20) in one process on each cloud the
//                                      result must not depend on: the spread of the inlier
//                                      counts below the best run and the largest angle
//                                      between a found normal and the floor's
#include "BenchSupport.h"
#include "ScanSurfaces.h"
#include "vtkVelaFindPlaneFilter.h"

#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>

namespace
{
struct CloudKind
{
    const char* name;
    double threshold;
};
const CloudKind Scan{"scan", 0.001}, Tenth{"tenth", 0.001}, Sparse{"sparse", 0.03};

// A share of the points on the floor z = 0 over [-half, half]^2 with Gaussian noise,
// the rest uniform in the cube [-half, half]^3.
void sampleFloorInCube(std::size_t count, double floorShare, double half, double noise,
                       unsigned seed, std::vector<float>& xyz)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> across(-half, half);
    std::normal_distribution<double> gauss(0.0, noise);
    const auto floor = static_cast<std::size_t>(std::llround(floorShare * double(count)));
    for (std::size_t i = 0; i < count; ++i)
    {
        const double x = across(generator), y = across(generator);
        const double z = i < floor ? gauss(generator) : across(generator);
        xyz.insert(xyz.end(), {float(x), float(y), float(z)});
    }
}

std::vector<float> pointsOf(const CloudKind& kind, std::size_t count)
{
    std::vector<float> xyz;
    if (&kind == &Scan)
    {
        bench::sampleBlob(count * 6 / 10, 0.0005, 5, xyz);
        bench::sampleFloor(count - count * 6 / 10, 0.0005, 6, xyz);
    }
    else if (&kind == &Tenth)
        sampleFloorInCube(count, 0.1, 1.0, 0.0005, 7, xyz);
    else
        sampleFloorInCube(count, 0.05, 5.0, 0.01, 8, xyz);
    return xyz;
}

// The same values as float or as double points.
vtkSmartPointer<vtkPolyData> cloudOf(const std::vector<float>& xyz, int dataType)
{
    vtkNew<vtkPoints> points;
    points->SetDataType(dataType);
    const auto count = static_cast<vtkIdType>(xyz.size() / 3);
    points->SetNumberOfPoints(count);
    for (vtkIdType i = 0; i < count; ++i)
        points->SetPoint(i, xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]);
    auto cloud = vtkSmartPointer<vtkPolyData>::New();
    cloud->SetPoints(points);
    return cloud;
}

// The stored plane's inlier count, as the filter prints it.
int inlierCount(vtkVelaFindPlaneFilter* filter)
{
    std::ostringstream printed;
    filter->Print(printed);
    const std::string text = printed.str();
    const std::size_t at = text.find("InlierSizes[0]: ");
    return at == std::string::npos ? 0 : std::stoi(text.substr(at + 16));
}

struct Run
{
    double seconds = 0.0;
    int inliers = 0;
    double degreesOffFloor = 90.0;
};

Run findPlane(vtkVelaFindPlaneFilter* filter)
{
    Run run;
    filter->Modified();
    run.seconds = bench::cpuSeconds([&] { filter->Update(); });
    run.inliers = inlierCount(filter);
    if (filter->GetNumberOfPlanes() > 0)
    {
        const double z = std::min(1.0, std::fabs(filter->GetPlane(0)->GetNormal()[2]));
        run.degreesOffFloor = std::acos(z) * 180.0 / M_PI;
    }
    return run;
}

std::vector<Run> runsOn(vtkPolyData* cloud, double threshold, int runs)
{
    vtkNew<vtkVelaFindPlaneFilter> filter;
    filter->SetInputData(cloud);
    filter->SetInlierThreshold(threshold);
    std::vector<Run> all;
    for (int run = 0; run < runs; ++run)
        all.push_back(findPlane(filter));
    return all;
}

std::string countsOf(const std::vector<Run>& runs)
{
    std::string counts;
    for (const Run& run : runs)
        counts += (counts.empty() ? "" : " ") + std::to_string(run.inliers);
    return counts;
}

double medianSeconds(const std::vector<Run>& runs)
{
    std::vector<double> seconds;
    for (const Run& run : runs)
        seconds.push_back(run.seconds);
    return bench::medianOf(seconds);
}

void timing(int runs, const std::string& folder)
{
    std::printf("| cloud | points | float | double | float inliers | double inliers |\n"
                "|---|---|---|---|---|---|\n");
    for (const CloudKind* kind : {&Scan, &Tenth})
        for (std::size_t count : {30000u, 300000u, 1000000u})
        {
            const std::vector<float> xyz = pointsOf(*kind, count);
            if (!folder.empty())
                bench::dumpPoints(
                    folder + "/plane_" + kind->name + "_" + std::to_string(count) + ".f32", xyz);
            const std::vector<Run> asFloat = runsOn(cloudOf(xyz, VTK_FLOAT), kind->threshold, runs);
            const std::vector<Run> asDouble =
                runsOn(cloudOf(xyz, VTK_DOUBLE), kind->threshold, runs);
            std::printf("| %s | %zu | %.3f s | %.3f s | %s | %s |\n", kind->name, count,
                        medianSeconds(asFloat), medianSeconds(asDouble), countsOf(asFloat).c_str(),
                        countsOf(asDouble).c_str());
            std::fflush(stdout);
        }
}

void spread(int runs)
{
    struct Case
    {
        const CloudKind* kind;
        std::size_t count;
    } cases[] = {{&Tenth, 300000}, {&Tenth, 1000000}, {&Sparse, 200000},
                 {&Scan, 30000},   {&Scan, 300000},   {&Scan, 1000000}};
    std::printf(
        "| cloud | points | points as | runs | fewest inliers | most | below the most | "
        "largest angle off the floor | median time |\n|---|---|---|---|---|---|---|---|---|\n");
    for (const Case& c : cases)
    {
        const std::vector<float> xyz = pointsOf(*c.kind, c.count);
        for (int dataType : {VTK_FLOAT, VTK_DOUBLE})
        {
            const std::vector<Run> all = runsOn(cloudOf(xyz, dataType), c.kind->threshold, runs);
            int fewest = all.front().inliers, most = fewest;
            double angle = 0.0;
            for (const Run& run : all)
            {
                fewest = std::min(fewest, run.inliers);
                most = std::max(most, run.inliers);
                angle = std::max(angle, run.degreesOffFloor);
            }
            std::printf("| %s | %zu | %s | %d | %d | %d | %.3f %% | %.4f° | %.3f s |\n",
                        c.kind->name, c.count, dataType == VTK_FLOAT ? "float" : "double", runs,
                        fewest, most, most > 0 ? 100.0 * (most - fewest) / most : 0.0, angle,
                        medianSeconds(all));
            std::fflush(stdout);
        }
    }
}
} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "spread") == 0)
    {
        spread(argc > 2 ? std::max(1, std::atoi(argv[2])) : 20);
        return 0;
    }
    timing(argc > 1 ? std::max(1, std::atoi(argv[1])) : 5, argc > 2 ? argv[2] : "");
    return 0;
}
