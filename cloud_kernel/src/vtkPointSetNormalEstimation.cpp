/*
 * Estimates a normal for each finite input point with PCL's NormalEstimation, using
 * NumberOfNeighbors nearest neighbours when Mode is 0 and Radius otherwise.
 * pclPointCloudNormalOrientation then orients the normals, searching the same kd-tree with three
 * times NumberOfNeighbors neighbours. The oriented normals are joined to the coordinates and
 * written to the output through toPointSet. NumberOfPointsWithoutNormal counts points left with a
 * non-finite normal. It is reset to 0 at the start of each run, so any early return reports 0.
 */
#include "vtkPointSetNormalEstimation.h"

#include "CloudPclBridge.h"
#include "pclPointCloudNormalOrientation.h"

#include <pcl/common/io.h>
#include <pcl/features/normal_3d.h>
#include <pcl/search/kdtree.h>

#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkObjectFactory.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>

namespace
{
// PCL leaves NaN where a neighbourhood gave no plane.
vtkIdType countWithoutNormal(const pcl::PointCloud<pcl::PointNormal>& cloud)
{
    // A point counts when any of its three normal components is NaN or infinite.
    return std::count_if(cloud.begin(), cloud.end(),
                         [](const pcl::PointNormal& p) {
                             return !std::isfinite(p.normal_x) || !std::isfinite(p.normal_y) ||
                                    !std::isfinite(p.normal_z);
                         });
}
} // namespace

vtkStandardNewMacro(vtkPointSetNormalEstimation);
vtkCxxSetObjectMacro(vtkPointSetNormalEstimation, KDTree, vtkKdTree);

vtkPointSetNormalEstimation::~vtkPointSetNormalEstimation()
{
    // Passing null releases the reference held on the kd-tree.
    this->SetKDTree(nullptr);
}

int vtkPointSetNormalEstimation::RequestData(vtkInformation*, vtkInformationVector** inputVector,
                                             vtkInformationVector* outputVector)
{
    vtkPolyData* input = vtkPolyData::GetData(inputVector[0]);
    vtkPolyData* output = vtkPolyData::GetData(outputVector);
    output->Initialize();
    this->NumberOfPointsWithoutNormal = 0;
    if (!input)
        return 1;

    // Only finite points: a non-finite one would trip the kd-tree's assertions, and it
    // would be dropped from the output anyway.
    auto cloud = CloudPclBridge::toXYZ(input);
    if (cloud->empty())
        return 1;

    pcl::PointCloud<pcl::PointNormal> oriented;
    const bool ran = CloudPclBridge::run(
        this, "Normal estimation",
        [&]
        {
            pcl::search::KdTree<pcl::PointXYZ>::Ptr tree(
                new pcl::search::KdTree<pcl::PointXYZ>(true));
            tree->setInputCloud(cloud);

            pcl::PointCloud<pcl::Normal> estimated;
            pcl::NormalEstimation<pcl::PointXYZ, pcl::Normal> estimation;
            estimation.setInputCloud(cloud);
            estimation.setSearchMethod(tree);
            // Mode 0 selects a k-nearest search, and any other value selects a radius search.
            if (this->Mode == 0)
                estimation.setKSearch(static_cast<int>(this->NumberOfNeighbors));
            else
                estimation.setRadiusSearch(this->Radius);
            estimation.compute(estimated);

            pcl::PointCloud<pcl::PointNormal> joined;
            pcl::concatenateFields(*cloud, estimated, joined);

            pcl::PointCloud<pcl::Normal> orientedNormals;
            pclPointCloudNormalOrientation orientation;
            // The orientation searches 3 x NumberOfNeighbors points even in radius mode;
            // NumberOfNeighbors 10 gives 30.
            orientation.SetkdTree_pcl(tree, 3 * static_cast<int>(this->NumberOfNeighbors));
            orientation.Compute(joined, orientedNormals);
            // The coordinates are joined to the oriented normals, not to the estimated ones.
            pcl::concatenateFields(*cloud, orientedNormals, oriented);
        });
    if (!ran)
        return 1;
    this->NumberOfPointsWithoutNormal = countWithoutNormal(oriented);
    // If every normal is non-finite, for example when the radius is too small to reach any
    // neighbour, the output stays empty while the count keeps its value.
    if (this->NumberOfPointsWithoutNormal == static_cast<vtkIdType>(oriented.size()))
    {
        vtkErrorMacro(<< "No point got a normal: every neighbourhood of the " << oriented.size()
                      << " points is too small or degenerate.");
        return 1;
    }
    CloudPclBridge::toPointSet(oriented, output);
    return 1;
}

void vtkPointSetNormalEstimation::PrintSelf(ostream& os, vtkIndent indent)
{
    this->Superclass::PrintSelf(os, indent);
    os << indent << "NumberOfNeighbors: " << this->NumberOfNeighbors << "\n";
    os << indent << "Radius: " << this->Radius << "\n";
    os << indent << "Mode: " << this->Mode << "\n";
    os << indent << "KDTree: " << this->KDTree << "\n";
    os << indent << "NumberOfPointsWithoutNormal: " << this->NumberOfPointsWithoutNormal << "\n";
}
