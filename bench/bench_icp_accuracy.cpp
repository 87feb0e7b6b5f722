// ICP accuracy on a partial overlap: the moving scan is a 70 % crop of the fixed
// scan's own vertices (a lobed, ridged blob as a closed triangle mesh of 30k and 300k
// vertices, noise 0.0005 of its diagonal), moved by 5 degrees about its centre and
// 2 % of the diagonal. 30 iterations, absolute bound 0.05 of the diagonal, for the
// engine at several densities and cullings, the engine paired from the moving scan
// only (its own steps, no pairs from the fixed samples), and PCL's point-to-point ICP.
//
//   bench_icp_accuracy [quick]   (quick: 30k only)
#include "IcpBenchSupport.h"
#include "IcpEngine.h"
#include "IcpIteration.h"
#include "IcpMesh.h"
#include "OrloICPObj.h"
#include "ScanSurfaces.h"

#include <pcl/registration/icp.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace
{
const int Iterations = 30;

// A statue-like surface with features on every scale ICP locks onto: the benchmarks'
// blob with deeper lobes and a ridge.
double featuredRadius(double theta, double phi)
{
    return bench::blobRadius(theta, phi) + 0.12 * std::sin(2.0 * theta + 1.0) * std::sin(phi) +
           0.06 * std::cos(4.0 * phi - 2.0 * theta) +
           0.04 * std::exp(-20.0 * (phi - 1.2) * (phi - 1.2));
}

// The surface as an nTheta x nPhi grid of vertices (poles left open), two triangles per
// cell. The grid is jittered by up to 0.4 of a cell: a scanner never samples on a
// lattice, and a lattice would let the crop lock onto its own vertices one cell off.
IcpMesh blobMesh(int nTheta, int nPhi, double noise, unsigned seed)
{
    std::mt19937 generator(seed);
    std::normal_distribution<double> gauss(0.0, noise);
    std::uniform_real_distribution<double> jitter(-0.4, 0.4);
    IcpMesh mesh;
    for (int j = 0; j < nPhi; ++j)
        for (int i = 0; i < nTheta; ++i)
        {
            const double phi = M_PI * (j + 0.5 + jitter(generator)) / nPhi;
            const double theta = 2.0 * M_PI * (i + jitter(generator)) / nTheta;
            const double r = featuredRadius(theta, phi);
            mesh.vertices.push_back(
                IcpVec3f{static_cast<float>(r * std::sin(phi) * std::cos(theta) + gauss(generator)),
                         static_cast<float>(r * std::sin(phi) * std::sin(theta) + gauss(generator)),
                         static_cast<float>(r * std::cos(phi) + gauss(generator))});
        }
    for (int j = 0; j + 1 < nPhi; ++j)
        for (int i = 0; i < nTheta; ++i)
        {
            const int a = j * nTheta + i, b = j * nTheta + (i + 1) % nTheta;
            const int c = a + nTheta, d = b + nTheta;
            mesh.triangles.insert(mesh.triangles.end(), {a, b, d, a, d, c});
        }
    return mesh;
}

// The vertices with the smallest 70 % of x, and the triangles among them.
IcpMesh crop(const IcpMesh& mesh, double keep)
{
    std::vector<float> xs;
    for (const IcpVec3f& v : mesh.vertices)
        xs.push_back(v[0]);
    std::nth_element(xs.begin(), xs.begin() + static_cast<long>(keep * xs.size()), xs.end());
    const float cut = xs[static_cast<std::size_t>(keep * xs.size())];
    IcpMesh part;
    std::vector<int> index(mesh.vertices.size(), -1);
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i)
        if (mesh.vertices[i][0] < cut)
        {
            index[i] = static_cast<int>(part.vertices.size());
            part.vertices.push_back(mesh.vertices[i]);
        }
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3)
    {
        const int a = index[mesh.triangles[t]], b = index[mesh.triangles[t + 1]],
                  c = index[mesh.triangles[t + 2]];
        if (a >= 0 && b >= 0 && c >= 0)
            part.triangles.insert(part.triangles.end(), {a, b, c});
    }
    return part;
}

double diagonalOf(const IcpMesh& mesh)
{
    IcpVec3f low = mesh.vertices.front(), high = low;
    for (const IcpVec3f& v : mesh.vertices)
        for (int a = 0; a < 3; ++a)
        {
            low[a] = std::min(low[a], v[a]);
            high[a] = std::max(high[a], v[a]);
        }
    double d2 = 0.0;
    for (int a = 0; a < 3; ++a)
        d2 += double(high[a] - low[a]) * (high[a] - low[a]);
    return std::sqrt(d2);
}

struct EngineRun
{
    float density;
    bool normalSpace;
    int culling;
    bool oneWay;
};

Eigen::Isometry3d runEngine(const IcpMesh& movingScan, const IcpMesh& fixedScan,
                            const EngineRun& run, float bound)
{
    std::srand(1);
    bench::QuietStdout quiet;
    bench::EngineScans scans(movingScan, fixedScan);
    IcpEngine& engine = scans.engine;
    if (!run.oneWay)
    {
        iterateIcp(engine, run.density, run.normalSpace, Iterations, run.culling, 1, bound);
    }
    else
    {
        // Sample as the engine does, then pair from the moving samples only.
        iterateIcp(engine, run.density, run.normalSpace, 0, run.culling, 1, bound);
        engine.fixedSamplePoints.clear();
        engine.fixedSampleNormals.clear();
        for (int i = 0; i < Iterations; ++i)
        {
            findPairs(engine, bound);
            cullPairs(engine, run.culling);
            if (engine.pairSource.empty())
                break;
            stepPointToPoint(engine);
        }
        scans.movingObject.setMatrix(engine.movingPose);
    }
    return bench::poseOf(scans.movingObject);
}

Eigen::Isometry3d runPcl(const IcpMesh& movingScan, const IcpMesh& fixedScan, float bound)
{
    pcl::IterativeClosestPoint<pcl::PointXYZ, pcl::PointXYZ> icp;
    icp.setInputSource(bench::toCloud(movingScan));
    icp.setInputTarget(bench::toCloud(fixedScan));
    icp.setMaxCorrespondenceDistance(bound);
    icp.setMaximumIterations(Iterations);
    icp.setTransformationEpsilon(-1.0);
    icp.setEuclideanFitnessEpsilon(-1.0);
    icp.getConvergeCriteria()->setAbsoluteMSE(-1.0);
    pcl::PointCloud<pcl::PointXYZ> aligned;
    icp.align(aligned);
    Eigen::Isometry3d estimate;
    estimate.matrix() = icp.getFinalTransformation().cast<double>();
    return estimate;
}

void report(const std::string& name, const Eigen::Isometry3d& estimate,
            const Eigen::Isometry3d& motion, double diagonal)
{
    double degrees = 0.0, translation = 0.0;
    bench::motionErrors(estimate, motion, degrees, translation);
    std::printf("| %s | %.2e | %.2e |\n", name.c_str(), degrees, translation / diagonal);
    std::fflush(stdout);
}

void benchmark(int nTheta, int nPhi)
{
    const IcpMesh probe = blobMesh(nTheta, nPhi, 0.0, 1);
    const double diagonal = diagonalOf(probe);
    const IcpMesh fixedScan = blobMesh(nTheta, nPhi, 0.0005 * diagonal, 1);
    IcpMesh movingScan = crop(fixedScan, 0.7);
    Eigen::Vector3d centre = Eigen::Vector3d::Zero();
    for (const IcpVec3f& v : movingScan.vertices)
        centre += Eigen::Vector3d(v[0], v[1], v[2]);
    centre /= static_cast<double>(movingScan.vertices.size());
    Eigen::Isometry3d motion = Eigen::Isometry3d::Identity();
    motion.pretranslate(-centre);
    motion.prerotate(
        Eigen::AngleAxisd(5.0 * M_PI / 180.0, Eigen::Vector3d(0.3, -0.5, 0.8).normalized()));
    motion.pretranslate(centre + 0.02 * diagonal * Eigen::Vector3d(1, -1, 1).normalized());
    bench::moveMesh(movingScan, motion);
    const float bound = static_cast<float>(0.05 * diagonal);

    std::printf("\n%zu fixed vertices, %zu moving (70 %% crop), diagonal %.3f, bound %.4f, "
                "%d iterations\n\n| method | rotation error (deg) | translation error / "
                "diagonal |\n|---|---|---|\n",
                fixedScan.vertices.size(), movingScan.vertices.size(), diagonal, bound, Iterations);
    const EngineRun runs[] = {{1.0f, false, 1, false},  {1.0f, false, 10, false},
                              {1.0f, false, 30, false}, {0.1f, true, 1, false},
                              {0.1f, true, 10, false},  {0.1f, true, 30, false},
                              {1.0f, false, 1, true},   {0.1f, true, 1, true}};
    for (const EngineRun& run : runs)
    {
        char name[160];
        std::snprintf(name, sizeof name, "engine, density %.1f%s, culling %d %%%s", run.density,
                      run.normalSpace ? ", normal-space" : "", run.culling,
                      run.oneWay ? ", paired from the moving scan only" : "");
        report(name, runEngine(movingScan, fixedScan, run, bound), motion, diagonal);
    }
    report("PCL IterativeClosestPoint", runPcl(movingScan, fixedScan, bound), motion, diagonal);
}
} // namespace

int main(int argc, char** argv)
{
    benchmark(200, 150);
    if (!(argc > 1 && std::string(argv[1]) == "quick"))
        benchmark(632, 475);
    return 0;
}
