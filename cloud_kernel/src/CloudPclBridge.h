#ifndef CLOUDPCLBRIDGE_H
#define CLOUDPCLBRIDGE_H

// The one layer between the kernel's filters and PCL. Private to the kernel: only its
// .cpp files include it, so no user of the library compiles PCL headers.
//
// PCL as shipped here is built with assertions on and has converters that overflow or
// misalign data; everything that crosses into PCL goes through these functions, and
// every PCL call inside RequestData runs under run(), so nothing aborts or throws out
// of Update().

#include <pcl/Vertices.h>
#include <pcl/point_cloud.h>
#include <pcl/point_types.h>

#include <vtkType.h>

#include <functional>
#include <vector>

class vtkDataArray;
class vtkFloatArray;
class vtkObject;
class vtkPoints;
class vtkPointSet;
class vtkPolyData;
class vtkUnsignedCharArray;

class CloudPclBridge
{
public:
    // std::isfinite on each of x, y and z: the one finiteness rule of the kernel.
    static bool isFinitePoint(const double p[3]);

    // The active point normals when they have 3 components and one tuple per point.
    static vtkDataArray* activeNormals(vtkPointSet* input);
    // The point array "Normals" (any numeric type) when it has 3 components and one tuple
    // per point.
    static vtkDataArray* namedNormals(vtkPointSet* input);
    // The point array "RGB", else "Colors", when it has 3 or 4 components and one tuple
    // per point.
    static vtkDataArray* namedColours(vtkPointSet* input);

    // The points with finite coordinates, in input order. kept (when given) receives the
    // input id of every cloud point, so point data can follow the points.
    static pcl::PointCloud<pcl::PointXYZ>::Ptr toXYZ(vtkPointSet* input,
                                                     std::vector<vtkIdType>* kept = nullptr);
    // Points and normals; a point is taken when its coordinates and its normal are finite.
    static pcl::PointCloud<pcl::PointNormal>::Ptr
    toPointNormal(vtkPointSet* input, vtkDataArray* normals,
                  std::vector<vtkIdType>* kept = nullptr);

    // Fills a PCL cloud of any of the four point types for writing: every point, normal
    // values from normals (or 0), colours from colours (or black).
    template <typename PointT>
    static typename pcl::PointCloud<PointT>::Ptr
    toCloudForWriting(vtkPointSet* input, vtkDataArray* normals, vtkDataArray* colours);

    // The kernel's point-set shape from a PCL cloud: finite points in cloud order, one
    // vertex each, "Normals" (float, 3, active normals) when the type has normals and
    // "RGB" (unsigned char, 3, active scalars) when it has colours. Nothing else.
    template <typename PointT>
    static void toPointSet(const pcl::PointCloud<PointT>& cloud, vtkPolyData* output);

    // The same shape from VTK arrays already aligned with points (either array may be null).
    static void makePointSet(vtkPolyData* output, vtkPoints* points, vtkFloatArray* normals,
                             vtkUnsignedCharArray* colours);

    // Appends the polygons of a PCL mesh to output, which already holds the mesh's
    // numberOfPoints points; a polygon naming a point outside that range is left out.
    static void addPolygons(const std::vector<pcl::Vertices>& polygons, vtkIdType numberOfPoints,
                            vtkPolyData* output);

    // Runs body; a PCL, standard or other exception becomes a VTK error on self naming
    // what, and the result is false.
    static bool run(vtkObject* self, const char* what, const std::function<void()>& body);
};

#endif
