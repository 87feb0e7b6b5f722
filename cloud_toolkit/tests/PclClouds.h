#ifndef PCLCLOUDS_H
#define PCLCLOUDS_H

// PCL clouds of a poly data's points, for the tests and the benchmark that call PCL
// directly beside the kernel.
#include <pcl/point_cloud.h>
#include <pcl/point_types.h>

class vtkPolyData;

namespace PclDirect
{
pcl::PointCloud<pcl::PointXYZ>::Ptr toXYZ(vtkPolyData* pd);
// With the point normals, which pd must have.
pcl::PointCloud<pcl::PointNormal>::Ptr toPointNormal(vtkPolyData* pd);
} // namespace PclDirect

#endif
