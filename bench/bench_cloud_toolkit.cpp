// The cloud toolkit's filters three ways on one noisy closed surface of 200,000 points
// with float "Normals": through the loaded plug-in as the host runs them (undo
// snapshot, execute, result into the document), through the kernel filter alone, and
// through the same PCL classes called directly with the same settings on a PCL cloud
// made beforehand. Each figure is the median process CPU time of several runs, the
// three ways taking turns; run it pinned to one CPU (taskset -c N) for single-threaded
// figures. With an Open3D Python at hand its statistical outlier removal and normal
// estimation on the same points are printed for reference.
//
//   bench_cloud_toolkit [points] [runs] [python with open3d]
#include "CloudToolkitTestSupport.h"
#include "PclClouds.h"
#include "TDocumentSnapshotMananger.h"
#include "TVelaDocument.h"
#include "TVelaFilter.h"
#include "TVelaParameter.h"
#include "TVelaToolkitMananger.h"
#include "VTKUtil.h"
#include "vtkPclICPAlignmentFilter.h"
#include "vtkPclPoissonReconstructionFilter.h"
#include "vtkPclStatisticalOutlierPointsRemovalFilter.h"
#include "vtkVelaFastTriangulationMRB09Filter.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <pcl/filters/statistical_outlier_removal.h>
#include <pcl/filters/voxel_grid.h>
#include <pcl/io/pcd_io.h>
#include <pcl/point_cloud.h>
#include <pcl/point_types.h>
#include <pcl/registration/icp.h>
#include <pcl/search/kdtree.h>
#include <pcl/surface/gp3.h>
#include <pcl/surface/poisson.h>

#include <vtkDataArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <time.h>
#include <vector>

namespace
{
// The surface is scaled to scan size (about 200 units across), where the ICP
// filter's default voxel leaf of 4 and correspondence distance of 8 make sense.
const double SCALE = 100.0;
const int K = 20;
const double STD_MUL = 1.0;
const int DEPTH = 8;
// About three point spacings of the 200,000-point surface.
const double SEARCH_RADIUS = 2.5;
const double MU = 30.0;

// CPU time of the whole process: on a shared machine the wall clock also counts the
// time other programs held the CPU this one is pinned to.
double seconds()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + 1e-9 * t.tv_nsec;
}

// The host's run of a filter created by class id, with some parameters set by
// name as the workflow composites set them.
void runThroughPlugin(const char* classId, TVelaDocument* doc,
                      const std::vector<std::pair<QString, QVariant>>& params)
{
    if (params.empty())
    {
        VTKUtil::runFilter(classId, doc, false, nullptr, false);
        return;
    }
    std::unique_ptr<TVelaFilter> filter(qobject_cast<TVelaFilter*>(
        TVelaToolkitMananger::getInst()->createObject(classId, nullptr)));
    if (!filter || !filter->updateParamsFromEnv(doc))
    {
        std::fprintf(stderr, "%s cannot run\n", classId);
        std::exit(1);
    }
    for (const auto& p : params)
        filter->getParam(p.first)->setParamVal(p.second);
    TDocumentSnapshotMananger::getInst()->takeSnapshot("bench");
    filter->execute(doc);
    filter->applyOutputResultsToEnv(doc);
}

// The three ways of one operation, each run `runs` times in turn, so that a change of
// the machine's load hits all three alike; `afterPlugin` (untimed) follows each plug-in
// run. Prints the medians and their ratios against the targets.
void compare(const char* what, int runs, bool kernelTargeted, const std::function<void()>& plugin,
             const std::function<void()>& afterPlugin, const std::function<void()>& kernel,
             const std::function<void()>& direct)
{
    std::vector<double> times[3];
    const std::function<void()>* ways[3] = {&plugin, &kernel, &direct};
    for (int r = 0; r < runs; ++r)
        for (int w = 0; w < 3; ++w)
        {
            const double t0 = seconds();
            (*ways[w])();
            times[w].push_back(seconds() - t0);
            if (w == 0)
                afterPlugin();
        }
    double median[3];
    for (int w = 0; w < 3; ++w)
    {
        std::sort(times[w].begin(), times[w].end());
        median[w] = times[w][times[w].size() / 2];
    }
    const double toolkitRatio = median[0] / median[1], kernelRatio = median[1] / median[2];
    std::printf("%-22s plug-in %8.3f s   kernel %8.3f s   PCL %8.3f s   plug-in/kernel %.3f "
                "(target 1.2: %s)   kernel/PCL %.3f",
                what, median[0], median[1], median[2], toolkitRatio,
                toolkitRatio <= 1.2 ? "met" : "MISSED", kernelRatio);
    if (kernelTargeted)
        std::printf(" (target 1.1: %s)\n", kernelRatio <= 1.1 ? "met" : "MISSED");
    else
        std::printf(" (no target)\n");
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 200000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    const std::string python = argc > 3 ? argv[3] : "/usr/bin/python3";
    // The kernel's ICP samples its pairs with rand().
    std::srand(1);

    vtkNew<vtkTransform> scale;
    scale->Scale(SCALE, SCALE, SCALE);
    vtkSmartPointer<vtkPolyData> surface =
        CloudTest::transformed(CloudTest::noisySurface(n, 0.003, n / 200, 7), scale);
    auto motion = CloudTest::rigidMotion(2.0, 0.3, 1.0, 0.2, 3.0, -2.0, 1.5);
    vtkSmartPointer<vtkPolyData> moved = CloudTest::transformed(surface, motion);
    const auto pclCloud = PclDirect::toPointNormal(surface);
    const auto pclXYZ = PclDirect::toXYZ(surface);
    const auto pclMovedXYZ = PclDirect::toXYZ(moved);
    std::printf("%lld points, median of %d runs\n",
                static_cast<long long>(surface->GetNumberOfPoints()), runs);

    TVelaDocument doc;
    TDocumentSnapshotMananger::createInst(&doc, 2, nullptr);
    if (!TVelaToolkitMananger::getInst()->getMetaObject("TPclPointOutlierRemovalFilter"))
    {
        std::fprintf(stderr, "the cloud toolkit is not in %s/plugins\n",
                     qPrintable(QCoreApplication::applicationDirPath()));
        return 1;
    }
    const int surfaceId = doc.addPdge(CloudTest::model("surface", surface));
    doc.setActivePdge(surfaceId);
    // Every plug-in run starts from the same document.
    auto undo = [] { TDocumentSnapshotMananger::getInst()->undo(); };
    auto check = [&doc](int models)
    {
        if (doc.getNumOfPdges() != models)
        {
            std::fprintf(stderr, "a plug-in run gave no result\n");
            std::exit(1);
        }
    };

    // Outlier removal.
    compare(
        "outlier removal", runs, true,
        [&]
        {
            runThroughPlugin("TPclPointOutlierRemovalFilter", &doc, {});
            check(2);
        },
        undo,
        [&]
        {
            vtkNew<vtkPclStatisticalOutlierPointsRemovalFilter> f;
            f->SetInputData(surface);
            f->SetkValue(K);
            f->SetstdMul(STD_MUL);
            f->Update();
        },
        [&]
        {
            pcl::StatisticalOutlierRemoval<pcl::PointXYZ> sor;
            sor.setInputCloud(pclXYZ);
            sor.setMeanK(K);
            sor.setStddevMulThresh(STD_MUL);
            pcl::PointCloud<pcl::PointXYZ> kept;
            sor.filter(kept);
        });

    // Greedy triangulation.
    compare(
        "greedy triangulation", runs, true,
        [&]
        {
            runThroughPlugin("TFastTriangulationMRB09Filter", &doc,
                             {{"SearchRadius", SEARCH_RADIUS}});
            check(2);
        },
        undo,
        [&]
        {
            vtkNew<vtkVelaFastTriangulationMRB09Filter> f;
            f->SetInputData(surface);
            f->SetSearchRadius(SEARCH_RADIUS);
            f->SetMu(MU);
            f->SetNormalConsistency(true);
            f->Update();
        },
        [&]
        {
            pcl::search::KdTree<pcl::PointNormal>::Ptr tree(
                new pcl::search::KdTree<pcl::PointNormal>);
            tree->setInputCloud(pclCloud);
            pcl::GreedyProjectionTriangulation<pcl::PointNormal> gp3;
            gp3.setSearchRadius(SEARCH_RADIUS);
            gp3.setMu(MU);
            gp3.setMaximumNearestNeighbors(100);
            gp3.setMaximumSurfaceAngle(M_PI / 4);
            gp3.setMinimumAngle(M_PI / 18);
            gp3.setMaximumAngle(2 * M_PI / 3);
            gp3.setNormalConsistency(true);
            gp3.setInputCloud(pclCloud);
            gp3.setSearchMethod(tree);
            pcl::PolygonMesh mesh;
            gp3.reconstruct(mesh);
        });

    // Poisson.
    compare(
        "Poisson depth 8", runs, true,
        [&]
        {
            runThroughPlugin("TPclPoissionReconstructionFilter", &doc, {{"Tree Depth", DEPTH}});
            check(2);
        },
        undo,
        [&]
        {
            vtkNew<vtkPclPoissonReconstructionFilter> f;
            f->SetInputData(surface);
            f->Setdepth(DEPTH);
            f->Update();
        },
        [&]
        {
            pcl::Poisson<pcl::PointNormal> poisson;
            poisson.setDepth(DEPTH);
            poisson.setSolverDivide(6);
            poisson.setIsoDivide(6);
            poisson.setPointWeight(1.5f);
            poisson.setScale(1.25f);
            poisson.setSamplesPerNode(1.0f);
            poisson.setManifold(true);
            poisson.setInputCloud(pclCloud);
            pcl::PolygonMesh mesh;
            poisson.reconstruct(mesh);
        });

    // Point-to-point ICP of the moved copy onto the surface, with the filter's
    // defaults. The direct run has no counterpart of the kernel's pair sampling.
    const int movedId = doc.addPdge(CloudTest::model("moved", moved));
    doc.setActivePdge(movedId);
    compare(
        "point-to-point ICP", runs, false,
        [&]
        {
            runThroughPlugin("TPclICPAlignmentFilter", &doc, {});
            check(3);
        },
        undo,
        [&]
        {
            vtkNew<vtkPclICPAlignmentFilter> f;
            f->SetInputData(moved);
            f->SetTarget(surface);
            f->SetLeafSize(4.0);
            f->SetMaximumIterations(300);
            f->SetMaxCorrespondenceDistance(8.0);
            f->SetMaximumSamples(200);
            f->Update();
        },
        [&]
        {
            auto down = [](const pcl::PointCloud<pcl::PointXYZ>::Ptr& c)
            {
                pcl::PointCloud<pcl::PointXYZ>::Ptr r(new pcl::PointCloud<pcl::PointXYZ>);
                pcl::VoxelGrid<pcl::PointXYZ> grid;
                grid.setInputCloud(c);
                grid.setLeafSize(4.0f, 4.0f, 4.0f);
                grid.filter(*r);
                return r;
            };
            pcl::IterativeClosestPoint<pcl::PointXYZ, pcl::PointXYZ> icp;
            icp.setInputSource(down(pclMovedXYZ));
            icp.setInputTarget(down(pclXYZ));
            icp.setMaximumIterations(300);
            icp.setMaxCorrespondenceDistance(8.0);
            pcl::PointCloud<pcl::PointXYZ> aligned;
            icp.align(aligned);
        });
    TDocumentSnapshotMananger::deleteInst();

    // Open3D, for reference, on the same points.
    QTemporaryDir dir;
    const std::string pcd = QDir(dir.path()).filePath("surface.pcd").toStdString();
    pcl::io::savePCDFileBinary(pcd, *pclXYZ);
    const std::string command = python + " " + BENCH_OPEN3D_SCRIPT + " " + pcd + " " +
                                std::to_string(runs) + " " + std::to_string(K) + " " +
                                std::to_string(STD_MUL);
    std::fflush(stdout);
    if (std::system(command.c_str()) != 0)
        std::printf("Open3D: not available through %s\n", python.c_str());
    return 0;
}
