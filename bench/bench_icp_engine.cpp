// The toolkit's ICP engine against PCL's IterativeClosestPoint on two overlapping
// scans of one terrain-like surface, the second moved by a known rigid motion. Both
// run a fixed number of iterations with the same distance bound, single-threaded;
// each figure is the median of several runs.
//
//   bench_icp_engine [iterations] [quick]   (quick: the smaller scans only)
#include "IcpBenchSupport.h"
#include "IcpEngine.h"
#include "IcpIteration.h"
#include "IcpMesh.h"
#include "OrloICPObj.h"

#include <pcl/point_cloud.h>
#include <pcl/point_types.h>
#include <pcl/registration/icp.h>

#include <Eigen/Geometry>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

// Bound, motion and sampling shared by both methods.
const float DISTANCE_BOUND = 0.05f;
const float SAMPLING_DENSITY = 0.1f;
const bool NORMAL_SPACE_SAMPLING = true;
// The scans overlap in part: the engine drops its farthest 10 % of pairs, which are
// then mostly the pairs reaching over the other scan's border. The pairwise filter's
// default, 1 %, is run as well for comparison.
const int CULLING_PERCENTAGE = 10;
const int DEFAULT_CULLING_PERCENTAGE = 1;
const double ROTATION_DEGREES = 2.0;

double terrainHeight(double x, double y)
{
    return 0.10 * std::sin(13.0 * x + 1.0) * std::cos(11.0 * y) +
           0.06 * std::sin(23.0 * x * y + 2.0) + 0.04 * std::cos(19.0 * y - 7.0 * x);
}

// A scan of the terrain over [x0, x1] x [-0.5, 0.5]: an nx x ny grid whose vertices are
// jittered by up to 0.4 of a cell, as a scanner never samples two scans on one
// lattice (two exact lattices lock point-to-point ICP onto the lattice instead of the
// surface), with two triangles per cell.
IcpMesh terrainScan(int nx, int ny, double x0, double x1, unsigned seed)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> jitter(-0.4, 0.4);
    IcpMesh mesh;
    const double hx = (x1 - x0) / (nx - 1), hy = 1.0 / (ny - 1);
    mesh.vertices.reserve(static_cast<std::size_t>(nx) * ny);
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
        {
            const double x = x0 + (i + jitter(generator)) * hx;
            const double y = -0.5 + (j + jitter(generator)) * hy;
            mesh.vertices.push_back(IcpVec3f{static_cast<float>(x), static_cast<float>(y),
                                             static_cast<float>(terrainHeight(x, y))});
        }
    for (int j = 0; j + 1 < ny; ++j)
        for (int i = 0; i + 1 < nx; ++i)
        {
            const int a = j * nx + i, b = a + 1, c = a + nx, d = c + 1;
            mesh.triangles.insert(mesh.triangles.end(), {a, b, d, a, d, c});
        }
    return mesh;
}

Eigen::Isometry3d knownMotion()
{
    Eigen::Isometry3d motion = Eigen::Isometry3d::Identity();
    motion.rotate(Eigen::AngleAxisd(ROTATION_DEGREES * M_PI / 180.0,
                                    Eigen::Vector3d(0.3, -0.5, 0.8).normalized()));
    motion.pretranslate(Eigen::Vector3d(0.01, -0.008, 0.005));
    return motion;
}

using bench::moveMesh;
using bench::toCloud;

struct Outcome
{
    double seconds = 0.0;
    Eigen::Isometry3d estimate = Eigen::Isometry3d::Identity();
};

double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Times everything the engine needs from the raw meshes: normals, objects, trees and
// the iterations.
Outcome runEngine(const IcpMesh& movingScan, const IcpMesh& fixedScan, int iterations,
                  int cullingPercentage)
{
    Outcome outcome;
    bench::QuietStdout quiet;
    const double start = now();
    {
        bench::EngineScans scans(movingScan, fixedScan);
        iterateIcp(scans.engine, SAMPLING_DENSITY, NORMAL_SPACE_SAMPLING, iterations,
                   cullingPercentage, 1, DISTANCE_BOUND);
        outcome.estimate = bench::poseOf(scans.movingObject);
        outcome.seconds = now() - start;
    }
    return outcome;
}

Outcome runPcl(const pcl::PointCloud<pcl::PointXYZ>::Ptr& source,
               const pcl::PointCloud<pcl::PointXYZ>::Ptr& target, int iterations)
{
    Outcome outcome;
    const double start = now();
    pcl::IterativeClosestPoint<pcl::PointXYZ, pcl::PointXYZ> icp;
    icp.setInputSource(source);
    icp.setInputTarget(target);
    icp.setMaxCorrespondenceDistance(DISTANCE_BOUND);
    icp.setMaximumIterations(iterations);
    // Run exactly the given number of iterations: no convergence test may stop it.
    icp.setTransformationEpsilon(-1.0);
    icp.setEuclideanFitnessEpsilon(-1.0);
    icp.getConvergeCriteria()->setAbsoluteMSE(-1.0);
    pcl::PointCloud<pcl::PointXYZ> aligned;
    icp.align(aligned);
    outcome.seconds = now() - start;
    outcome.estimate.matrix() = icp.getFinalTransformation().cast<double>();
    if (icp.nr_iterations_ != iterations)
        std::fprintf(stderr, "PCL stopped after %d iterations\n", icp.nr_iterations_);
    return outcome;
}

using bench::motionErrors;

double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Median wall time and, separately, median errors over the runs.
void report(const char* name, const std::vector<Outcome>& runs, int iterations,
            const Eigen::Isometry3d& motion)
{
    std::vector<double> seconds, rotationErrors, translationErrors;
    for (const Outcome& run : runs)
    {
        double rotationError, translationError;
        motionErrors(run.estimate, motion, rotationError, translationError);
        seconds.push_back(run.seconds);
        rotationErrors.push_back(rotationError);
        translationErrors.push_back(translationError);
    }
    const double wall = medianOf(seconds);
    std::printf("  %-22s wall %9.1f ms   per iteration %8.2f ms   rotation error %.4f deg   "
                "translation error %.2e\n",
                name, wall * 1e3, wall * 1e3 / iterations, medianOf(rotationErrors),
                medianOf(translationErrors));
}

void benchmark(int nx, int ny, int runs, int iterations)
{
    const Eigen::Isometry3d motion = knownMotion();
    // Fixed scan over x in [-0.5, 0.3], moving scan over [-0.3, 0.5]: 3/4 of each
    // overlaps the other.
    const IcpMesh fixedScan = terrainScan(nx, ny, -0.5, 0.3, 1);
    IcpMesh movingScan = terrainScan(nx, ny, -0.3, 0.5, 2);
    moveMesh(movingScan, motion);
    const auto source = toCloud(movingScan);
    const auto target = toCloud(fixedScan);

    std::printf("%zu + %zu vertices, %d iterations, bound %.3f, median of %d runs\n",
                movingScan.vertices.size(), fixedScan.vertices.size(), iterations, DISTANCE_BOUND,
                runs);
    std::vector<Outcome> engineRuns, defaultRuns, pclRuns;
    for (int r = 0; r < runs; ++r)
    {
        engineRuns.push_back(runEngine(movingScan, fixedScan, iterations, CULLING_PERCENTAGE));
        defaultRuns.push_back(
            runEngine(movingScan, fixedScan, iterations, DEFAULT_CULLING_PERCENTAGE));
        pclRuns.push_back(runPcl(source, target, iterations));
    }
    report("engine", engineRuns, iterations, motion);
    report("engine, 1 % culling", defaultRuns, iterations, motion);
    report("PCL ICP", pclRuns, iterations, motion);
    auto wall = [](const std::vector<Outcome>& runs)
    {
        std::vector<double> seconds;
        for (const Outcome& run : runs)
            seconds.push_back(run.seconds);
        return medianOf(seconds);
    };
    std::printf("  speed-up over PCL: %.2fx (1 %% culling: %.2fx)\n\n",
                wall(pclRuns) / wall(engineRuns), wall(pclRuns) / wall(defaultRuns));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    const int iterations = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    // Fixed seed: every run samples the same way.
    std::srand(1);
    std::printf("Engine: density %.2f, normal-space sampling %s, culling %d %%; "
                "PCL: every source point. Motion: %.1f deg and (0.01, -0.008, 0.005).\n"
                "Single-threaded; wall time includes normals, trees and all iterations.\n\n",
                SAMPLING_DENSITY, NORMAL_SPACE_SAMPLING ? "on" : "off", CULLING_PERCENTAGE,
                ROTATION_DEGREES);
    benchmark(150, 200, 5, iterations);
    if (!(argc > 2 && std::string(argv[2]) == "quick"))
        benchmark(500, 600, 3, iterations);
    return 0;
}
