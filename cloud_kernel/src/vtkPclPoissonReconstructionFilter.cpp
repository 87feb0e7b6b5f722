/*
 * Reconstructs a polygon surface from a point cloud with normals by PCL's Poisson reconstruction.
 * The input's active point normals and points are joined into one cloud. That cloud must pass a
 * size check and spansAVolume before it goes to pcl::Poisson with the depth, divide, weight,
 * scale, samples and manifold settings. The vertices PCL returns as a PCLPointCloud2 are copied
 * into float vtkPoints. CloudPclBridge::addPolygons then turns the PCL polygons into the output's
 * cells, given the vertex count.
 */
#include "vtkPclPoissonReconstructionFilter.h"

#include "CloudPclBridge.h"

#include <pcl/PolygonMesh.h>
#include <pcl/conversions.h>
#include <pcl/surface/poisson.h>

#include <vtkBoundingBox.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <iostream>

vtkStandardNewMacro(vtkPclPoissonReconstructionFilter);

namespace
{
// Coincident or collinear points give PCL's octree a degenerate box to subdivide.
bool spansAVolume(const pcl::PointCloud<pcl::PointNormal>& cloud)
{
    vtkBoundingBox box;
    for (const pcl::PointNormal& p : cloud)
        box.AddPoint(p.x, p.y, p.z);
    double lengths[3];
    box.GetLengths(lengths);
    const double diagonal = box.GetDiagonalLength();
    // Points that all coincide give a diagonal of 0.
    if (!(diagonal > 0.0))
        return false;
    int flat = 0;
    for (double l : lengths)
        if (l <= 1e-9 * diagonal)
            ++flat;
    return flat < 2;
}
} // namespace

int vtkPclPoissonReconstructionFilter::RequestData(vtkInformation*,
                                                   vtkInformationVector** inputVector,
                                                   vtkInformationVector* outputVector)
{
    vtkPolyData* input = vtkPolyData::GetData(inputVector[0]);
    vtkPolyData* output = vtkPolyData::GetData(outputVector);
    output->Initialize();
    vtkDataArray* normals = CloudPclBridge::activeNormals(input);
    if (!normals)
    {
        std::cout << "point normal 값이 존재하지 않습니다.\n" << std::flush;
        vtkErrorMacro(<< "Poisson reconstruction needs point normals.");
        // This check returns 0, which reports a failed request to the executive; the later checks
        // return 1 with an empty output.
        return 0;
    }
    auto cloud = CloudPclBridge::toPointNormal(input, normals);
    // Fewer than 3 points cannot span a plane, and the error text counts only finite points with
    // normals.
    if (cloud->size() < 3 || !spansAVolume(*cloud))
    {
        vtkErrorMacro(<< "Poisson reconstruction needs at least 3 finite points with normals "
                         "that do not lie on one line.");
        return 1;
    }

    pcl::PolygonMesh mesh;
    pcl::PointCloud<pcl::PointXYZ> meshPoints;
    const bool ran = CloudPclBridge::run(this, "Poisson reconstruction",
                                         [&]
                                         {
                                             pcl::Poisson<pcl::PointNormal> poisson;
                                             poisson.setDepth(this->depth);
                                             poisson.setSolverDivide(this->solver_divide);
                                             poisson.setIsoDivide(this->iso_divide);
                                             poisson.setPointWeight(this->point_weight);
                                             poisson.setScale(this->scale);
                                             poisson.setSamplesPerNode(this->samplePerNode);
                                             poisson.setManifold(this->manifold);
                                             poisson.setInputCloud(cloud);
                                             poisson.reconstruct(mesh);
                                             // PCL's conversion takes the address of
                                             // the first byte even of no data.
                                             if (!mesh.cloud.data.empty())
                                                 pcl::fromPCLPointCloud2(mesh.cloud, meshPoints);
                                         });
    // A failed reconstruction leaves the output empty.
    if (!ran)
        return 1;

    vtkNew<vtkPoints> points;
    // Float matches the precision of pcl::PointXYZ, so the copy loses nothing.
    points->SetDataTypeToFloat();
    // An empty reconstruction gives zero points here and an output without cells.
    points->SetNumberOfPoints(static_cast<vtkIdType>(meshPoints.size()));
    for (std::size_t i = 0; i < meshPoints.size(); ++i)
        points->SetPoint(static_cast<vtkIdType>(i), meshPoints[i].x, meshPoints[i].y,
                         meshPoints[i].z);
    output->SetPoints(points);
    CloudPclBridge::addPolygons(mesh.polygons, points->GetNumberOfPoints(), output);
    return 1;
}

void vtkPclPoissonReconstructionFilter::PrintSelf(ostream& os, vtkIndent indent)
{
    this->Superclass::PrintSelf(os, indent);
    os << indent << "depth: " << this->depth << "\n";
    os << indent << "solver_divide: " << this->solver_divide << "\n";
    os << indent << "iso_divide: " << this->iso_divide << "\n";
    os << indent << "point_weight: " << this->point_weight << "\n";
    os << indent << "scale: " << this->scale << "\n";
    os << indent << "samplePerNode: " << this->samplePerNode << "\n";
    os << indent << "manifold: " << this->manifold << "\n";
}
