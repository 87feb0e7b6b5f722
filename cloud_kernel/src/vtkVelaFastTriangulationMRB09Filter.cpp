/*
 * Triangulates a point cloud with PCL's greedy projection. Normals come from the input's active
 * normals if it has any. Otherwise they are estimated from the MaximumNearestNeighbors nearest
 * points, and points whose estimate is not finite are dropped. All PCL work runs inside
 * CloudPclBridge::run. The output is filled only when that call reports success, and then it holds
 * the triangulated cloud's points and the mesh's polygons.
 */
#include "vtkVelaFastTriangulationMRB09Filter.h"

#include "CloudPclBridge.h"

#include <pcl/PolygonMesh.h>
#include <pcl/common/io.h>
#include <pcl/features/normal_3d.h>
#include <pcl/search/kdtree.h>
#include <pcl/surface/gp3.h>

#include <vtkFloatArray.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <cmath>

vtkStandardNewMacro(vtkVelaFastTriangulationMRB09Filter);

namespace
{
using Cloud = pcl::PointCloud<pcl::PointNormal>;

// Points whose normal PCL could not estimate (too few neighbours) cannot be projected.
Cloud::Ptr withFiniteNormals(const Cloud& joined)
{
    // Builds a new unorganized cloud (height 1, width = point count). Example: five points, two of
    // them with NaN normals, give a cloud of width 3.
    Cloud::Ptr cloud(new Cloud);
    for (const pcl::PointNormal& p : joined)
        if (std::isfinite(p.normal_x) && std::isfinite(p.normal_y) && std::isfinite(p.normal_z))
            cloud->push_back(p);
    cloud->width = static_cast<std::uint32_t>(cloud->size());
    cloud->height = 1;
    return cloud;
}
} // namespace

int vtkVelaFastTriangulationMRB09Filter::RequestData(vtkInformation*,
                                                     vtkInformationVector** inputVector,
                                                     vtkInformationVector* outputVector)
{
    vtkPolyData* input = vtkPolyData::GetData(inputVector[0]);
    vtkPolyData* output = vtkPolyData::GetData(outputVector);
    // Cleared so that an early return or a failed run leaves an empty output.
    output->Initialize();
    // Missing or pointless input gives an empty output without an error.
    if (!input || !input->GetPoints() || input->GetNumberOfPoints() == 0)
        return 1;

    Cloud::Ptr cloud;
    pcl::PolygonMesh mesh;
    const bool ran = CloudPclBridge::run(
        this, "Greedy projection triangulation",
        [&]
        {
            // Normals taken from the input are used as they are; only estimated normals pass
            // through withFiniteNormals.
            if (vtkDataArray* normals = CloudPclBridge::activeNormals(input))
                cloud = CloudPclBridge::toPointNormal(input, normals);
            else
            {
                auto points = CloudPclBridge::toXYZ(input);
                Cloud joined;
                // With no points, estimation is skipped; joined stays empty, so the cloud is empty
                // and the size check below returns.
                if (!points->empty())
                {
                    pcl::search::KdTree<pcl::PointXYZ>::Ptr tree(
                        new pcl::search::KdTree<pcl::PointXYZ>);
                    tree->setInputCloud(points);
                    pcl::NormalEstimation<pcl::PointXYZ, pcl::Normal> estimation;
                    estimation.setInputCloud(points);
                    estimation.setSearchMethod(tree);
                    // The same member sets the estimation's neighbour count and the
                    // triangulation's neighbour limit.
                    estimation.setKSearch(this->MaximumNearestNeighbors);
                    pcl::PointCloud<pcl::Normal> normals;
                    estimation.compute(normals);
                    // Pairs each point with the normal of the same index into one PointNormal.
                    pcl::concatenateFields(*points, normals, joined);
                }
                cloud = withFiniteNormals(joined);
            }
            // Fewer than three points cannot form a triangle; the mesh stays empty and the output
            // gets only the points.
            if (cloud->size() < 3)
                return;
            // The search tree is built over the final cloud, so the mesh's vertex indices are
            // positions in this cloud.
            pcl::search::KdTree<pcl::PointNormal>::Ptr tree(
                new pcl::search::KdTree<pcl::PointNormal>);
            tree->setInputCloud(cloud);
            pcl::GreedyProjectionTriangulation<pcl::PointNormal> gp3;
            // Every triangulation setting comes from the filter's members, set before reconstruct
            // runs.
            gp3.setSearchRadius(this->SearchRadius);
            gp3.setMu(this->Mu);
            gp3.setMaximumNearestNeighbors(this->MaximumNearestNeighbors);
            gp3.setMaximumSurfaceAngle(this->MaximumSurfaceAngle);
            gp3.setMinimumAngle(this->MinimumAngle);
            gp3.setMaximumAngle(this->MaximumAngle);
            gp3.setNormalConsistency(this->NormalConsistency);
            gp3.setInputCloud(cloud);
            gp3.setSearchMethod(tree);
            gp3.reconstruct(mesh);
        });
    // cloud is still null when the work stopped before assigning it.
    if (!ran || !cloud)
        return 1;

    // The mesh's points are the triangulated cloud itself, in order.
    CloudPclBridge::toPointSet(*cloud, output);
    // Vertex cells are removed so that the output's only cells are the triangulation's polygons.
    output->SetVerts(nullptr);
    CloudPclBridge::addPolygons(mesh.polygons, output->GetNumberOfPoints(), output);
    return 1;
}

void vtkVelaFastTriangulationMRB09Filter::PrintSelf(ostream& os, vtkIndent indent)
{
    this->Superclass::PrintSelf(os, indent);
    os << indent << "SearchRadius: " << this->SearchRadius << "\n";
    os << indent << "Mu: " << this->Mu << "\n";
    os << indent << "MaximumNearestNeighbors: " << this->MaximumNearestNeighbors << "\n";
    os << indent << "MaximumSurfaceAngle: " << this->MaximumSurfaceAngle << "\n";
    os << indent << "MinimumAngle: " << this->MinimumAngle << "\n";
    os << indent << "MaximumAngle: " << this->MaximumAngle << "\n";
    os << indent << "NormalConsistency: " << this->NormalConsistency << "\n";
}
