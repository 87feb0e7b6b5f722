/*
 * Converts between VTK point sets and PCL clouds in both directions. The shape helpers pick point
 * arrays that have one tuple per point and the right component count; toXYZ and toPointNormal
 * build clouds from the finite points only and can report which input ids survived, so callers can
 * carry point data along. toCloudForWriting keeps every point in input order and fills missing
 * normals and colours with defaults, while toPointSet and makePointSet rebuild the kernel's output
 * shape of points, one vertex each, "Normals" and "RGB". run wraps a PCL call so any exception
 * becomes a VTK error and a false result.
 */
#include "CloudPclBridge.h"

#include <pcl/common/point_tests.h>
#include <pcl/exceptions.h>

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkFloatArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPointSet.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkUnsignedCharArray.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <new>

namespace
{
// Yields the array unchanged or null: null when the input has no points, when the component count
// is outside [minComponents, maxComponents], or when the tuple count differs from the point count.
// A 4-component "RGB" passes the 3..4 range, but a 4-component normals array fails 3..3.
vtkDataArray* pointArrayWithShape(vtkPointSet* input, vtkDataArray* array, int minComponents,
                                  int maxComponents)
{
    if (!input || !array || !input->GetPoints())
        return nullptr;
    const int components = array->GetNumberOfComponents();
    if (components < minComponents || components > maxComponents)
        return nullptr;
    if (array->GetNumberOfTuples() != input->GetNumberOfPoints())
        return nullptr;
    return array;
}

bool isFiniteTriple(const double v[3])
{
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// Non-finite values give 0, infinities included; finite values are clamped to 0..255 and then
// truncated, so 300.7 gives 255, -5 gives 0 and 127.9 gives 127.
unsigned char colourByte(double value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<unsigned char>(std::clamp(value, 0.0, 255.0));
}
} // namespace

bool CloudPclBridge::isFinitePoint(const double p[3])
{
    return isFiniteTriple(p);
}

// Takes whatever array is set as the active normals, whatever its name, while namedNormals looks
// the array up by the name "Normals" whether or not it is active.
vtkDataArray* CloudPclBridge::activeNormals(vtkPointSet* input)
{
    if (!input)
        return nullptr;
    return pointArrayWithShape(input, input->GetPointData()->GetNormals(), 3, 3);
}

vtkDataArray* CloudPclBridge::namedNormals(vtkPointSet* input)
{
    if (!input)
        return nullptr;
    return pointArrayWithShape(input, input->GetPointData()->GetArray("Normals"), 3, 3);
}

vtkDataArray* CloudPclBridge::namedColours(vtkPointSet* input)
{
    if (!input)
        return nullptr;
    vtkPointData* pd = input->GetPointData();
    // "RGB" wins when it has the right shape; an "RGB" array of the wrong shape falls through to
    // "Colors".
    if (vtkDataArray* rgb = pointArrayWithShape(input, pd->GetArray("RGB"), 3, 4))
        return rgb;
    return pointArrayWithShape(input, pd->GetArray("Colors"), 3, 4);
}

pcl::PointCloud<pcl::PointXYZ>::Ptr CloudPclBridge::toXYZ(vtkPointSet* input,
                                                          std::vector<vtkIdType>* kept)
{
    pcl::PointCloud<pcl::PointXYZ>::Ptr cloud(new pcl::PointCloud<pcl::PointXYZ>);
    // Cleared first, so a reused vector ends up holding only this call's ids, one per cloud point.
    if (kept)
        kept->clear();
    vtkPoints* points = input ? input->GetPoints() : nullptr;
    const vtkIdType n = points ? points->GetNumberOfPoints() : 0;
    cloud->reserve(static_cast<std::size_t>(n));
    for (vtkIdType i = 0; i < n; ++i)
    {
        double p[3];
        points->GetPoint(i, p);
        // Tested after the narrowing: a finite double can still overflow float.
        const pcl::PointXYZ pt(static_cast<float>(p[0]), static_cast<float>(p[1]),
                               static_cast<float>(p[2]));
        if (!pcl::isFinite(pt))
            continue;
        cloud->push_back(pt);
        if (kept)
            kept->push_back(i);
    }
    // The cloud is unorganised (one row); is_dense can be true because every non-finite point was
    // skipped above.
    cloud->width = static_cast<std::uint32_t>(cloud->size());
    cloud->height = 1;
    cloud->is_dense = true;
    return cloud;
}

pcl::PointCloud<pcl::PointNormal>::Ptr CloudPclBridge::toPointNormal(vtkPointSet* input,
                                                                     vtkDataArray* normals,
                                                                     std::vector<vtkIdType>* kept)
{
    pcl::PointCloud<pcl::PointNormal>::Ptr cloud(new pcl::PointCloud<pcl::PointNormal>);
    if (kept)
        kept->clear();
    vtkPoints* points = input ? input->GetPoints() : nullptr;
    vtkIdType n = points ? points->GetNumberOfPoints() : 0;
    // Missing normals, normals without 3 components or with fewer tuples than points make n zero,
    // so the result is an empty cloud and kept stays empty. Extra tuples beyond the point count
    // are ignored.
    if (!normals || normals->GetNumberOfComponents() != 3 || normals->GetNumberOfTuples() < n)
        n = 0;
    cloud->reserve(static_cast<std::size_t>(n));
    for (vtkIdType i = 0; i < n; ++i)
    {
        double p[3], nv[3];
        points->GetPoint(i, p);
        normals->GetTuple(i, nv);
        pcl::PointNormal pn;
        pn.x = static_cast<float>(p[0]);
        pn.y = static_cast<float>(p[1]);
        pn.z = static_cast<float>(p[2]);
        pn.normal_x = static_cast<float>(nv[0]);
        pn.normal_y = static_cast<float>(nv[1]);
        pn.normal_z = static_cast<float>(nv[2]);
        // The curvature is set to 0; a point is kept only when its coordinates and all three
        // normal components are finite after narrowing to float.
        pn.curvature = 0.0f;
        if (!pcl::isFinite(pn) || !std::isfinite(pn.normal_x) || !std::isfinite(pn.normal_y) ||
            !std::isfinite(pn.normal_z))
            continue;
        cloud->push_back(pn);
        if (kept)
            kept->push_back(i);
    }
    cloud->width = static_cast<std::uint32_t>(cloud->size());
    cloud->height = 1;
    cloud->is_dense = true;
    return cloud;
}

template <typename PointT>
typename pcl::PointCloud<PointT>::Ptr
CloudPclBridge::toCloudForWriting(vtkPointSet* input, vtkDataArray* normals, vtkDataArray* colours)
{
    typename pcl::PointCloud<PointT>::Ptr cloud(new pcl::PointCloud<PointT>);
    vtkPoints* points = input ? input->GetPoints() : nullptr;
    const vtkIdType n = points ? points->GetNumberOfPoints() : 0;
    // Unlike toXYZ, no point is skipped, so cloud index i is always point id i. normals and
    // colours are read at every index below n, which is why callers pass arrays that have a tuple
    // per point, as namedNormals and namedColours ensure.
    cloud->resize(static_cast<std::size_t>(n));
    cloud->width = static_cast<std::uint32_t>(n);
    cloud->height = 1;
    bool dense = true;
    for (vtkIdType i = 0; i < n; ++i)
    {
        PointT& pt = (*cloud)[static_cast<std::size_t>(i)];
        double p[3];
        points->GetPoint(i, p);
        pt.x = static_cast<float>(p[0]);
        pt.y = static_cast<float>(p[1]);
        pt.z = static_cast<float>(p[2]);
        // is_dense reflects the coordinates only; a NaN normal or colour leaves it true.
        dense = dense && pcl::isFinite(pt);
        if constexpr (pcl::traits::has_normal_v<PointT>)
        {
            double nv[3] = {0.0, 0.0, 0.0};
            if (normals)
                normals->GetTuple(i, nv);
            pt.normal_x = static_cast<float>(nv[0]);
            pt.normal_y = static_cast<float>(nv[1]);
            pt.normal_z = static_cast<float>(nv[2]);
            pt.curvature = 0.0f;
        }
        if constexpr (pcl::traits::has_color_v<PointT>)
        {
            // Read component by component: a 4-component (RGBA) array must not be copied
            // into a 3-byte buffer.
            pt.r = colours ? colourByte(colours->GetComponent(i, 0)) : 0;
            pt.g = colours ? colourByte(colours->GetComponent(i, 1)) : 0;
            pt.b = colours ? colourByte(colours->GetComponent(i, 2)) : 0;
            // Alpha is always opaque; an input alpha channel (component 3 of an RGBA array) is
            // never read.
            pt.a = 255;
        }
    }
    cloud->is_dense = dense;
    return cloud;
}

template <typename PointT>
void CloudPclBridge::toPointSet(const pcl::PointCloud<PointT>& cloud, vtkPolyData* output)
{
    vtkNew<vtkPoints> points;
    // Float storage matches PCL's float coordinates, so no precision is lost in this direction.
    points->SetDataTypeToFloat();
    points->Allocate(static_cast<vtkIdType>(cloud.size()));
    vtkSmartPointer<vtkFloatArray> normals;
    vtkSmartPointer<vtkUnsignedCharArray> colours;
    if constexpr (pcl::traits::has_normal_v<PointT>)
    {
        normals = vtkSmartPointer<vtkFloatArray>::New();
        normals->SetNumberOfComponents(3);
        // Allocate only reserves room; the tuples are appended per kept point, so the arrays end
        // with exactly as many tuples as points.
        normals->Allocate(3 * static_cast<vtkIdType>(cloud.size()));
    }
    if constexpr (pcl::traits::has_color_v<PointT>)
    {
        colours = vtkSmartPointer<vtkUnsignedCharArray>::New();
        colours->SetNumberOfComponents(3);
        colours->Allocate(3 * static_cast<vtkIdType>(cloud.size()));
    }
    for (const PointT& pt : cloud)
    {
        // A point is dropped together with its normal and colour, so arrays stay aligned.
        if (!std::isfinite(pt.x) || !std::isfinite(pt.y) || !std::isfinite(pt.z))
            continue;
        points->InsertNextPoint(pt.x, pt.y, pt.z);
        if constexpr (pcl::traits::has_normal_v<PointT>)
        {
            const float nv[3] = {pt.normal_x, pt.normal_y, pt.normal_z};
            normals->InsertNextTypedTuple(nv);
        }
        if constexpr (pcl::traits::has_color_v<PointT>)
        {
            const unsigned char c[3] = {pt.r, pt.g, pt.b};
            colours->InsertNextTypedTuple(c);
        }
    }
    makePointSet(output, points, normals, colours);
}

void CloudPclBridge::makePointSet(vtkPolyData* output, vtkPoints* points, vtkFloatArray* normals,
                                  vtkUnsignedCharArray* colours)
{
    // Initialize drops everything the output held before, so a rerun leaves no stale cells or
    // arrays behind.
    output->Initialize();
    const vtkIdType n = points ? points->GetNumberOfPoints() : 0;
    vtkNew<vtkCellArray> verts;
    // Reserves n cells with n connectivity ids in total, one id per vertex cell; the loop makes
    // cell i the vertex of point i.
    verts->AllocateExact(n, n);
    for (vtkIdType i = 0; i < n; ++i)
        verts->InsertNextCell(1, &i);
    output->SetPoints(points);
    output->SetVerts(verts);
    if (normals)
    {
        normals->SetName("Normals");
        output->GetPointData()->SetNormals(normals);
    }
    if (colours)
    {
        colours->SetName("RGB");
        // SetScalars makes the colours the active scalars as well as naming them "RGB".
        output->GetPointData()->SetScalars(colours);
    }
}

// A polygon is kept only when it has at least 3 ids and all of them are below numberOfPoints. With
// 10 points, {2, 5, 11} stops at 11 with 2 ids collected, so the size check drops it; {1, 2} is
// dropped as too short. The new cell array becomes the output's polygons.
void CloudPclBridge::addPolygons(const std::vector<pcl::Vertices>& polygons,
                                 vtkIdType numberOfPoints, vtkPolyData* output)
{
    vtkNew<vtkCellArray> cells;
    std::vector<vtkIdType> ids;
    for (const pcl::Vertices& polygon : polygons)
    {
        ids.clear();
        for (const auto v : polygon.vertices)
        {
            if (static_cast<vtkIdType>(v) >= numberOfPoints)
                break;
            ids.push_back(static_cast<vtkIdType>(v));
        }
        if (ids.size() < 3 || ids.size() != polygon.vertices.size())
            continue;
        cells->InsertNextCell(static_cast<vtkIdType>(ids.size()), ids.data());
    }
    output->SetPolys(cells);
}

// The catch order matters: PCLException derives from std::runtime_error and bad_alloc from
// std::exception, so each specific handler has to come before the std::exception handler to be
// reached. Thrown C strings and anything else are caught too, so no exception leaves this call.
bool CloudPclBridge::run(vtkObject* self, const char* what, const std::function<void()>& body)
{
    try
    {
        body();
        return true;
    }
    catch (const pcl::PCLException& e)
    {
        vtkErrorWithObjectMacro(self, << what << " failed: " << e.detailedMessage());
    }
    catch (const std::bad_alloc&)
    {
        vtkErrorWithObjectMacro(self, << what << " failed: out of memory.");
    }
    catch (const std::exception& e)
    {
        vtkErrorWithObjectMacro(self, << what << " failed: " << e.what());
    }
    catch (const char* message)
    {
        vtkErrorWithObjectMacro(self, << what << " failed: " << (message ? message : ""));
    }
    catch (...)
    {
        vtkErrorWithObjectMacro(self, << what << " failed with an unknown error.");
    }
    return false;
}

// The templates are defined in this .cpp, so these explicit instantiations make the four point
// types available to the filters; any other point type would fail to link.
template pcl::PointCloud<pcl::PointXYZ>::Ptr
CloudPclBridge::toCloudForWriting<pcl::PointXYZ>(vtkPointSet*, vtkDataArray*, vtkDataArray*);
template pcl::PointCloud<pcl::PointNormal>::Ptr
CloudPclBridge::toCloudForWriting<pcl::PointNormal>(vtkPointSet*, vtkDataArray*, vtkDataArray*);
template pcl::PointCloud<pcl::PointXYZRGB>::Ptr
CloudPclBridge::toCloudForWriting<pcl::PointXYZRGB>(vtkPointSet*, vtkDataArray*, vtkDataArray*);
template pcl::PointCloud<pcl::PointXYZRGBNormal>::Ptr
CloudPclBridge::toCloudForWriting<pcl::PointXYZRGBNormal>(vtkPointSet*, vtkDataArray*,
                                                          vtkDataArray*);
template void CloudPclBridge::toPointSet<pcl::PointXYZ>(const pcl::PointCloud<pcl::PointXYZ>&,
                                                        vtkPolyData*);
template void CloudPclBridge::toPointSet<pcl::PointNormal>(const pcl::PointCloud<pcl::PointNormal>&,
                                                           vtkPolyData*);
template void CloudPclBridge::toPointSet<pcl::PointXYZRGB>(const pcl::PointCloud<pcl::PointXYZRGB>&,
                                                           vtkPolyData*);
template void
CloudPclBridge::toPointSet<pcl::PointXYZRGBNormal>(const pcl::PointCloud<pcl::PointXYZRGBNormal>&,
                                                   vtkPolyData*);
