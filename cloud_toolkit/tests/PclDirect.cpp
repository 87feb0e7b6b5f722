// The PCL calls that the cloud kernel wraps, made directly, for comparison.
#include "CloudToolkitTestSupport.h"
#include "PclClouds.h"

#include <pcl/filters/statistical_outlier_removal.h>
#include <pcl/filters/voxel_grid.h>
#include <pcl/registration/icp.h>
#include <pcl/search/kdtree.h>
#include <pcl/surface/gp3.h>
#include <pcl/surface/poisson.h>

#include <vtkDataArray.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>

namespace PclDirect
{
// Copies the points in id order into a new XYZ cloud, narrowing each double coordinate to float.
// Cloud index i is therefore point i of pd, which lets callers compare results with the kernel
// point by point. An empty pd gives an empty cloud.
pcl::PointCloud<pcl::PointXYZ>::Ptr toXYZ(vtkPolyData* pd)
{
    pcl::PointCloud<pcl::PointXYZ>::Ptr cloud(new pcl::PointCloud<pcl::PointXYZ>);
    for (vtkIdType i = 0; i < pd->GetNumberOfPoints(); ++i)
    {
        const double* p = pd->GetPoint(i);
        cloud->push_back(pcl::PointXYZ(float(p[0]), float(p[1]), float(p[2])));
    }
    return cloud;
}

// Works like toXYZ but also reads each point's three normal components from the point data's
// normals array. n is used without a check, so pd must carry normals with at least three
// components.
pcl::PointCloud<pcl::PointNormal>::Ptr toPointNormal(vtkPolyData* pd)
{
    pcl::PointCloud<pcl::PointNormal>::Ptr cloud(new pcl::PointCloud<pcl::PointNormal>);
    vtkDataArray* n = pd->GetPointData()->GetNormals();
    for (vtkIdType i = 0; i < pd->GetNumberOfPoints(); ++i)
    {
        pcl::PointNormal p;
        const double* x = pd->GetPoint(i);
        p.x = float(x[0]);
        p.y = float(x[1]);
        p.z = float(x[2]);
        p.normal_x = float(n->GetComponent(i, 0));
        p.normal_y = float(n->GetComponent(i, 1));
        p.normal_z = float(n->GetComponent(i, 2));
        // No curvature is known here, so the field is given a fixed value rather than left as
        // whatever the point held.
        p.curvature = 0;
        cloud->push_back(p);
    }
    return cloud;
}

// Runs PCL's statistical filter with k neighbours for the mean distance and stdMul as the
// deviation multiplier. It returns the kept points as float triples in the order PCL keeps them,
// the same shape CloudTest::pointsOf gives for the kernel's result.
std::vector<std::vector<float>> statisticalOutlierRemoval(vtkPolyData* pd, int k, double stdMul)
{
    pcl::StatisticalOutlierRemoval<pcl::PointXYZ> sor;
    sor.setInputCloud(toXYZ(pd));
    sor.setMeanK(k);
    sor.setStddevMulThresh(stdMul);
    pcl::PointCloud<pcl::PointXYZ> kept;
    sor.filter(kept);
    std::vector<std::vector<float>> result;
    for (const pcl::PointXYZ& p : kept)
        result.push_back({p.x, p.y, p.z});
    return result;
}

// The search tree and the triangulation share one cloud, so the returned polygons hold point ids
// of pd itself, ready to compare with CloudTest::polygonsOf.
std::vector<std::vector<vtkIdType>> greedyTriangulation(vtkPolyData* pd, const GreedySettings& s)
{
    auto cloud = toPointNormal(pd);
    pcl::search::KdTree<pcl::PointNormal>::Ptr tree(new pcl::search::KdTree<pcl::PointNormal>);
    tree->setInputCloud(cloud);
    pcl::GreedyProjectionTriangulation<pcl::PointNormal> gp3;
    gp3.setSearchRadius(s.searchRadius);
    gp3.setMu(s.mu);
    gp3.setMaximumNearestNeighbors(s.maximumNearestNeighbors);
    gp3.setMaximumSurfaceAngle(s.maximumSurfaceAngle);
    gp3.setMinimumAngle(s.minimumAngle);
    gp3.setMaximumAngle(s.maximumAngle);
    gp3.setNormalConsistency(s.normalConsistency);
    // The input cloud and the search method must both be set before reconstruct runs.
    gp3.setInputCloud(cloud);
    gp3.setSearchMethod(tree);
    pcl::PolygonMesh mesh;
    gp3.reconstruct(mesh);
    std::vector<std::vector<vtkIdType>> result;
    for (const pcl::Vertices& v : mesh.polygons)
        result.emplace_back(v.vertices.begin(), v.vertices.end());
    return result;
}

// Every setting except depth is fixed here, so two calls that differ only in depth show how depth
// alone changes the mesh size.
MeshCounts poisson(vtkPolyData* pd, int depth)
{
    pcl::Poisson<pcl::PointNormal> poisson;
    poisson.setDepth(depth);
    poisson.setSolverDivide(6);
    poisson.setIsoDivide(6);
    poisson.setPointWeight(1.5f);
    poisson.setScale(1.25f);
    poisson.setSamplesPerNode(1.0f);
    poisson.setManifold(true);
    poisson.setInputCloud(toPointNormal(pd));
    pcl::PolygonMesh mesh;
    poisson.reconstruct(mesh);
    MeshCounts counts;
    // Width and height are unsigned 32-bit, so one is widened first and the product is taken in 64
    // bits.
    counts.points = static_cast<long long>(mesh.cloud.width) * mesh.cloud.height;
    counts.polygons = static_cast<long long>(mesh.polygons.size());
    return counts;
}

std::vector<double> icpTranslation(vtkPolyData* source, vtkPolyData* target, double leafSize,
                                   int iterations, double distance)
{
    // Captures leafSize by value and builds a fresh grid on each call, so source and target are
    // down-sampled independently with the same cubic leaf.
    auto downSampled = [leafSize](const pcl::PointCloud<pcl::PointXYZ>::Ptr& cloud)
    {
        pcl::PointCloud<pcl::PointXYZ>::Ptr result(new pcl::PointCloud<pcl::PointXYZ>);
        pcl::VoxelGrid<pcl::PointXYZ> grid;
        grid.setInputCloud(cloud);
        const float leaf = float(leafSize);
        grid.setLeafSize(leaf, leaf, leaf);
        grid.filter(*result);
        return result;
    };
    pcl::IterativeClosestPoint<pcl::PointXYZ, pcl::PointXYZ> icp;
    icp.setInputSource(downSampled(toXYZ(source)));
    icp.setInputTarget(downSampled(toXYZ(target)));
    icp.setMaximumIterations(iterations);
    icp.setMaxCorrespondenceDistance(distance);
    pcl::PointCloud<pcl::PointXYZ> aligned;
    // align must run before getFinalTransformation has a result; the aligned cloud itself is not
    // used.
    icp.align(aligned);
    const Eigen::Matrix4f m = icp.getFinalTransformation();
    // Column 3 of the homogeneous 4x4 matrix is the translation; its float entries are widened to
    // double.
    return {m(0, 3), m(1, 3), m(2, 3)};
}
} // namespace PclDirect
