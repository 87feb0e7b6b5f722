// Hole filling up to a size with outward normals, and the hole-group stage.
#include "ErrorObserver.h"

#include "vtkClassicHoleFillingFilter.h"
#include "vtkMeshHoleGroupFilter.h"

#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkFeatureEdges.h>
#include <vtkIdList.h>
#include <vtkIdTypeArray.h>
#include <vtkIntArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>

#include <gtest/gtest.h>

#include <sstream>

namespace
{

// A closed unit sphere without normals, every third triangle listed in reverse order,
// with a one-triangle hole near the equator and, when asked, a cap cut off above z 0.7
// (a hole of radius about 0.7).
vtkSmartPointer<vtkPolyData> sphereWithHoles(bool withCap, bool withSmallHole)
{
    vtkNew<vtkSphereSource> source;
    source->SetRadius(1.0);
    source->SetThetaResolution(24);
    source->SetPhiResolution(24);
    source->Update();
    vtkPolyData* sphere = source->GetOutput();

    vtkNew<vtkCellArray> polys;
    vtkNew<vtkIdList> ids;
    // smallHoleMade starts true when no small hole is wanted, so the skip below never fires;
    // otherwise it turns true at the first qualifying triangle, so exactly one triangle is
    // dropped.
    bool smallHoleMade = !withSmallHole;
    // The centre of each cell is the mean of its points, and it decides whether the cell is
    // dropped.
    for (vtkIdType c = 0; c < sphere->GetNumberOfCells(); ++c)
    {
        sphere->GetCellPoints(c, ids);
        double centre[3] = {0, 0, 0};
        for (vtkIdType k = 0; k < ids->GetNumberOfIds(); ++k)
        {
            double p[3];
            sphere->GetPoint(ids->GetId(k), p);
            vtkMath::Add(centre, p, centre);
        }
        vtkMath::MultiplyScalar(centre, 1.0 / ids->GetNumberOfIds());
        // Cap cells are skipped before the small-hole test, and that test needs |z| < 0.1, so the
        // dropped triangle always lies far below the cap.
        if (withCap && centre[2] > 0.7)
            continue;
        // Requiring x > 0.5 near the equator picks a triangle on the +x side, so the small hole is
        // a separate loop from the cap's.
        if (!smallHoleMade && std::fabs(centre[2]) < 0.1 && centre[0] > 0.5)
        {
            smallHoleMade = true;
            continue;
        }
        // c counts source cells, including the skipped ones; swapping the first two ids reverses
        // that triangle's winding, so the mesh has no consistent orientation for the filler to
        // rely on.
        if (c % 3 == 0)
            std::swap(ids->GetPointer(0)[0], ids->GetPointer(0)[1]);
        polys->InsertNextCell(ids);
    }
    auto mesh = vtkSmartPointer<vtkPolyData>::New();
    // The mesh holds a reference to the source's points, so they outlive the source; points of
    // dropped cells stay in the mesh without cells.
    mesh->SetPoints(sphere->GetPoints());
    mesh->SetPolys(polys);
    return mesh;
}

// Counts edges that only one polygon uses, so each open hole adds one per edge of its loop and a
// closed mesh gives 0.
vtkIdType boundaryEdgeCount(vtkPolyData* mesh)
{
    vtkNew<vtkFeatureEdges> edges;
    edges->SetInputData(mesh);
    edges->BoundaryEdgesOn();
    edges->FeatureEdgesOff();
    edges->NonManifoldEdgesOff();
    edges->ManifoldEdgesOff();
    edges->Update();
    return edges->GetOutput()->GetNumberOfLines();
}

vtkSmartPointer<vtkPolyData> fillHoles(vtkPolyData* mesh, double holeSize)
{
    vtkNew<vtkClassicHoleFillingFilter> filler;
    filler->SetholeSize(holeSize);
    filler->SetInputData(mesh);
    filler->Update();
    // A shallow copy keeps the result alive after the filler is destroyed at return.
    auto out = vtkSmartPointer<vtkPolyData>::New();
    out->ShallowCopy(filler->GetOutput());
    return out;
}

// Points of the cut-off cap stay in the mesh without cells (and with zero normals);
// only points that polygons use are counted.
int inwardNormalCount(vtkPolyData* mesh)
{
    vtkDataArray* normals = mesh->GetPointData()->GetNormals();
    // Links must be built before GetPointCells can list the cells that use a point.
    mesh->BuildLinks();
    vtkNew<vtkIdList> cells;
    int inward = 0;
    for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i)
    {
        mesh->GetPointCells(i, cells);
        if (cells->GetNumberOfIds() == 0)
            continue;
        double p[3], n[3];
        mesh->GetPoint(i, p);
        normals->GetTuple(i, n);
        // The sphere is centred at the origin, so a point's position points outward; a dot product
        // of zero or less counts the normal as inward. Example: point (0, 0, 1) with normal (0, 0,
        // -1) gives -1 and counts, and a zero normal gives 0 and also counts.
        if (vtkMath::Dot(p, n) <= 0)
            ++inward;
    }
    return inward;
}

} // namespace

TEST(ClassicHoleFillingFilter, DefaultsAndSettings)
{
    vtkNew<vtkClassicHoleFillingFilter> filler;
    EXPECT_EQ(filler->GetholeSize(), 1.0);
    // A negative size is clamped up to the minimum of 0.
    filler->SetholeSize(-3.0);
    EXPECT_EQ(filler->GetholeSize(), filler->GetholeSizeMinValue());
    EXPECT_EQ(filler->GetholeSizeMinValue(), 0.0);
    filler->SetholeSize(2.5);
    std::ostringstream printed;
    filler->Print(printed);
    EXPECT_NE(printed.str().find("holeSize: 2.5"), std::string::npos);
}

TEST(ClassicHoleFillingFilter, FillsHolesUpToTheSize)
{
    auto mesh = sphereWithHoles(true, true);
    const vtkIdType openEdges = boundaryEdgeCount(mesh);
    // More than 20 open edges shows the cap loop is present as well as the small hole.
    ASSERT_GT(openEdges, 20);

    // Only the one-triangle hole fits in 0.3; the cap's loop (radius ~0.7) stays open.
    auto partly = fillHoles(mesh, 0.3);
    // The one-triangle hole has 3 boundary edges, so filling it alone removes exactly 3.
    EXPECT_EQ(boundaryEdgeCount(partly), openEdges - 3);
    vtkDataArray* normals = partly->GetPointData()->GetNormals();
    ASSERT_NE(normals, nullptr);
    EXPECT_STREQ(normals->GetName(), "Normals");
    EXPECT_EQ(normals->GetDataType(), VTK_FLOAT);
    EXPECT_EQ(normals->GetNumberOfTuples(), partly->GetNumberOfPoints());

    // A size of 2.0 exceeds the cap loop's radius of about 0.7, so every hole closes.
    auto closed = fillHoles(mesh, 2.0);
    EXPECT_EQ(boundaryEdgeCount(closed), 0);
    EXPECT_GT(closed->GetNumberOfPolys(), mesh->GetNumberOfPolys());
    EXPECT_EQ(inwardNormalCount(closed), 0);
}

TEST(ClassicHoleFillingFilter, ClosedMeshKeepsItsCellsAndGetsOutwardNormals)
{
    auto mesh = sphereWithHoles(false, false);
    ASSERT_EQ(boundaryEdgeCount(mesh), 0);
    auto out = fillHoles(mesh, 1.0);
    // Without holes no cells are added, yet normals are still written and must face outward.
    EXPECT_EQ(out->GetNumberOfPolys(), mesh->GetNumberOfPolys());
    ASSERT_NE(out->GetPointData()->GetNormals(), nullptr);
    EXPECT_EQ(inwardNormalCount(out), 0);
}

TEST(HoleFilters, BothRefuseInputWithoutPointsObject)
{
    vtkNew<vtkClassicHoleFillingFilter> filler;
    vtkNew<vtkMeshHoleGroupFilter> groups;
    // The casts give both filters their common base type, so they can share one initializer list.
    for (vtkPolyDataAlgorithm* filter :
         {static_cast<vtkPolyDataAlgorithm*>(filler), static_cast<vtkPolyDataAlgorithm*>(groups)})
    {
        // A fresh observer per filter keeps one filter's error from satisfying the other's check.
        vtkNew<ErrorObserver> errors;
        errors->observe(filter);
        filter->SetInputData(vtkSmartPointer<vtkPolyData>::New());
        filter->Update();
        EXPECT_TRUE(errors->errorContains("Input has no points.")) << filter->GetClassName();
        EXPECT_EQ(filter->GetOutputDataObject(0)->GetNumberOfElements(vtkDataObject::POINT), 0)
            << filter->GetClassName();
        EXPECT_EQ(filter->GetOutputDataObject(0)->GetNumberOfElements(vtkDataObject::CELL), 0)
            << filter->GetClassName();
    }
}

TEST(MeshHoleGroupFilter, PassesOnlyMeshesWithHoleCounts)
{
    enum Marks
    {
        None,
        IdType,
        EmptyIdType,
        WrongType
    };
    struct Case
    {
        const char* name;
        Marks marks;
        bool passes;
    } cases[] = {{"no array", None, false},
                 {"id-type counts", IdType, true},
                 {"empty counts", EmptyIdType, false},
                 {"int counts", WrongType, false}};
    for (const Case& c : cases)
    {
        auto mesh = sphereWithHoles(false, false);
        const vtkIdType cellCount = mesh->GetNumberOfCells();
        // Both id-type cases use vtkIdTypeArray and differ only in length: one tuple per cell, or
        // none.
        if (c.marks == IdType || c.marks == EmptyIdType)
        {
            vtkNew<vtkIdTypeArray> counts;
            counts->SetName("PointNumInCell");
            counts->SetNumberOfTuples(c.marks == IdType ? cellCount : 0);
            counts->FillValue(0);
            mesh->GetCellData()->AddArray(counts);
        }
        else if (c.marks == WrongType)
        {
            // Right name and length but int type, which must still be rejected.
            vtkNew<vtkIntArray> counts;
            counts->SetName("PointNumInCell");
            counts->SetNumberOfTuples(cellCount);
            counts->FillValue(0);
            mesh->GetCellData()->AddArray(counts);
        }
        vtkNew<vtkMeshHoleGroupFilter> groups;
        groups->SetInputData(mesh);
        groups->Update();
        vtkPolyData* out = groups->GetOutput();
        // A rejected mesh gives an empty output rather than a partial one.
        EXPECT_EQ(out->GetNumberOfCells(), c.passes ? cellCount : 0) << c.name;
        EXPECT_EQ(out->GetNumberOfPoints(), c.passes ? mesh->GetNumberOfPoints() : 0) << c.name;
        // Comparing pointers requires the passing filter to hand on the input's own array object.
        if (c.passes)
            EXPECT_EQ(out->GetCellData()->GetArray("PointNumInCell"),
                      mesh->GetCellData()->GetArray("PointNumInCell"));
    }
}
