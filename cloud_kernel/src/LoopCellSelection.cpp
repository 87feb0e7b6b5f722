#include "LoopCellSelection.h"

#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSelectPolyData.h>

#include <cmath>
#include <vector>

namespace
{
// The mesh points of the path VTK walked along the loop (its selection edges).
std::vector<bool> pathPoints(vtkPolyData* edges, vtkIdType pointCount)
{
    std::vector<bool> onPath(static_cast<std::size_t>(pointCount), false);
    vtkCellArray* lines = edges->GetLines();
    vtkIdType npts = 0;
    const vtkIdType* ids = nullptr;
    for (lines->InitTraversal(); lines->GetNextCell(npts, ids);)
        for (vtkIdType i = 0; i < npts; ++i)
            if (ids[i] >= 0 && ids[i] < pointCount)
                onPath[static_cast<std::size_t>(ids[i])] = true;
    return onPath;
}
} // namespace

vtkSmartPointer<vtkPolyData> LoopCellSelection::cellsInsideLoop(vtkPolyData* surface,
                                                                vtkPoints* loop)
{
    auto selected = vtkSmartPointer<vtkPolyData>::New();
    // VTK 9.1's vtkSelectPolyData releases its triangulation twice on a surface without
    // polygons, and crashes.
    if (!surface || surface->GetNumberOfPolys() + surface->GetNumberOfStrips() == 0)
        return selected;
    vtkNew<vtkSelectPolyData> select;
    select->SetInputData(surface);
    select->SetLoop(loop);
    select->GenerateSelectionScalarsOn();
    select->Update();
    vtkPolyData* marked = select->GetOutput();
    vtkDataArray* scalars = marked->GetPointData()->GetScalars();
    const vtkIdType pointCount = marked->GetNumberOfPoints();
    if (!scalars || pointCount == 0 || scalars->GetNumberOfTuples() != pointCount)
        return selected;

    // Off the path a scalar is the distance to the loop times the point's side, so its
    // sign bit is the side even where the distance is zero.
    const std::vector<bool> onPath = pathPoints(select->GetSelectionEdges(), pointCount);
    vtkNew<vtkCellArray> polys;
    vtkCellArray* triangles = marked->GetPolys();
    vtkIdType npts = 0;
    const vtkIdType* ids = nullptr;
    for (triangles->InitTraversal(); triangles->GetNextCell(npts, ids);)
    {
        bool inside = true;
        for (vtkIdType i = 0; inside && i < npts; ++i)
            inside = onPath[static_cast<std::size_t>(ids[i])] ||
                     std::signbit(scalars->GetComponent(ids[i], 0));
        if (inside)
            polys->InsertNextCell(npts, ids);
    }
    if (polys->GetNumberOfCells() == 0)
        return selected;
    selected->SetPoints(marked->GetPoints());
    selected->SetPolys(polys);
    selected->GetPointData()->PassData(surface->GetPointData());
    return selected;
}
