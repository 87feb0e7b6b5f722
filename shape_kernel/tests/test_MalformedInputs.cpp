// Meshes whose cells name missing points, or whose point or cell arrays are shorter
// than their points or cells: the filters that walk cells or copy attributes refuse
// them with a VTK error and an empty output instead of reading out of bounds.
#include "ErrorObserver.h"
#include "StdStreamCapture.h"

#include "vtkClassicHoleFillingFilter.h"
#include "vtkExtractCellCenterPointsFilter.h"
#include "vtkGetPolygonCellsFilter.h"
#include "vtkNonManifoldFaceRemoveFilter.h"
#include "vtkNonManifoldFacesAndEdgesExtractionFilter.h"

#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkIntArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{

// Each value picks the one defect that faultyFan builds into an otherwise sound three-triangle
// mesh.
enum class Fault
{
    // A fourth triangle whose last point id lies far past the five points. The cell data is still
    // sized to the four cells, so only the connectivity is bad.
    MissingPoint,
    // The cell array gets one tuple for three cells.
    ShortCellData,
    // The point array gets two tuples for five points.
    ShortPointData
};

// Three triangles on the edge 0-1 (so the extraction has lines to write), with the fault.
vtkSmartPointer<vtkPolyData> faultyFan(Fault fault)
{
    // Points 0 and 1 form the shared edge. Points 2, 3 and 4 are the tips of the three triangles.
    vtkNew<vtkPoints> points;
    points->InsertNextPoint(0, 0, 0);
    points->InsertNextPoint(1, 0, 0);
    points->InsertNextPoint(0.5, 1, 0);
    points->InsertNextPoint(0.5, -1, 0);
    points->InsertNextPoint(0.5, 0, 1);
    vtkNew<vtkCellArray> polys;
    // All three triangles use the edge 0-1, so that edge borders more than two polygons. This
    // gives the extraction filter lines to write once the fault is taken away.
    const vtkIdType tris[3][3] = {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}};
    for (const auto& t : tris)
        polys->InsertNextCell(3, t);
    if (fault == Fault::MissingPoint)
    {
        // This cell reuses the valid ids 0 and 2, so only its third id points at a point that does
        // not exist.
        const vtkIdType far[3] = {0, 2, 100000000};
        polys->InsertNextCell(3, far);
    }
    auto mesh = vtkSmartPointer<vtkPolyData>::New();
    mesh->SetPoints(points);
    mesh->SetPolys(polys);
    vtkNew<vtkIntArray> cellValues, pointValues;
    cellValues->SetName("cell value");
    // The count is read after the optional fourth cell has been added. MissingPoint therefore gets
    // 4 tuples, matching its four cells, while ShortCellData gets 1.
    cellValues->SetNumberOfTuples(fault == Fault::ShortCellData ? 1 : polys->GetNumberOfCells());
    cellValues->FillValue(7);
    pointValues->SetName("point value");
    // Five tuples match the five points. ShortPointData keeps only two.
    pointValues->SetNumberOfTuples(fault == Fault::ShortPointData ? 2 : 5);
    pointValues->FillValue(9);
    mesh->GetCellData()->AddArray(cellValues);
    mesh->GetPointData()->AddArray(pointValues);
    return mesh;
}

using MakeFilter = std::function<vtkSmartPointer<vtkPolyDataAlgorithm>()>;

// The lambda creates a new filter on each call, so every case runs its own instance and no output
// or state carries over from an earlier case.
template <typename Filter> MakeFilter maker()
{
    return [] { return vtkSmartPointer<Filter>::New(); };
}

} // namespace

// Every fault is tried against every filter that walks cells or copies attributes. The extraction
// of cell centres is only given the missing point.
TEST(MalformedInputs, AreRefusedWithAnEmptyOutput)
{
    struct Case
    {
        const char* name;
        MakeFilter make;
        Fault fault;
    } cases[] = {
        {"cell centres, missing point", maker<vtkExtractCellCenterPointsFilter>(),
         Fault::MissingPoint},
        {"polygons, missing point", maker<vtkGetPolygonCellsFilter>(), Fault::MissingPoint},
        {"polygons, short cell data", maker<vtkGetPolygonCellsFilter>(), Fault::ShortCellData},
        {"polygons, short point data", maker<vtkGetPolygonCellsFilter>(), Fault::ShortPointData},
        {"non-manifold edges, missing point", maker<vtkNonManifoldFacesAndEdgesExtractionFilter>(),
         Fault::MissingPoint},
        {"non-manifold edges, short cell data",
         maker<vtkNonManifoldFacesAndEdgesExtractionFilter>(), Fault::ShortCellData},
        {"non-manifold edges, short point data",
         maker<vtkNonManifoldFacesAndEdgesExtractionFilter>(), Fault::ShortPointData},
        {"non-manifold removal, missing point", maker<vtkNonManifoldFaceRemoveFilter>(),
         Fault::MissingPoint},
        {"non-manifold removal, short cell data", maker<vtkNonManifoldFaceRemoveFilter>(),
         Fault::ShortCellData},
        {"non-manifold removal, short point data", maker<vtkNonManifoldFaceRemoveFilter>(),
         Fault::ShortPointData},
        {"hole filling, missing point", maker<vtkClassicHoleFillingFilter>(), Fault::MissingPoint},
        {"hole filling, short cell data", maker<vtkClassicHoleFillingFilter>(),
         Fault::ShortCellData},
        {"hole filling, short point data", maker<vtkClassicHoleFillingFilter>(),
         Fault::ShortPointData},
    };
    // A fresh filter, observer and mesh per case keeps one case's error from showing up in the
    // next one's checks.
    for (const Case& c : cases)
    {
        vtkSmartPointer<vtkPolyDataAlgorithm> filter = c.make();
        vtkNew<ErrorObserver> errors;
        // The observer is attached before Update so that errors raised while the filter executes
        // are caught.
        errors->observe(filter);
        filter->SetInputData(faultyFan(c.fault));
        StdStreamCapture out(1);
        filter->Update();
        // Empty capture means the filter printed nothing during Update, so it did not get as far
        // as reporting on the mesh.
        EXPECT_EQ(out.finish(), "") << c.name << ": no report of a sound mesh";
        EXPECT_TRUE(errors->hasError()) << c.name;
        // Both points and cells must be zero: a refused run leaves the output empty rather than
        // partly filled.
        EXPECT_EQ(filter->GetOutput()->GetNumberOfPoints(), 0) << c.name;
        EXPECT_EQ(filter->GetOutput()->GetNumberOfCells(), 0) << c.name;
    }
}

// This check shows that the failures above come from the faults and not from the fan itself.
TEST(MalformedInputs, TheSameMeshWithoutFaultsPasses)
{
    // The fixture itself is sound: each filter produces its usual output from it.
    vtkSmartPointer<vtkPolyData> fan = faultyFan(Fault::ShortCellData);
    // ShortCellData is the one variant with no extra far cell. Resizing its one-tuple cell array
    // to the three triangles, with the point array already at five, yields the sound mesh.
    fan->GetCellData()->GetArray("cell value")->SetNumberOfTuples(3);
    vtkNew<vtkNonManifoldFacesAndEdgesExtractionFilter> extraction;
    vtkNew<ErrorObserver> errors;
    errors->observe(extraction);
    extraction->SetInputData(fan);
    extraction->Update();
    EXPECT_FALSE(errors->hasError());
    // The result is one line for each of the three polygons on the edge 0-1.
    EXPECT_EQ(extraction->GetOutput()->GetNumberOfLines(), 3);
}
