#ifndef FILEARRAYS_H
#define FILEARRAYS_H

// What files give a model beside its geometry, for tests that check nothing is lost
// or added: point scalars "height" (the points' z) with a two-colour lookup table of a
// range of its own, cell data "quality" with component names and field data "scan".

#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkDoubleArray.h>
#include <vtkFieldData.h>
#include <vtkFloatArray.h>
#include <vtkIntArray.h>
#include <vtkLookupTable.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>

namespace FileArrays
{

// pd as a point cloud: its points with one vertex each, no other cells.
inline void makeCloud(vtkPolyData* pd)
{
    vtkNew<vtkCellArray> verts;
    for (vtkIdType i = 0; i < pd->GetNumberOfPoints(); ++i)
        verts->InsertNextCell({i});
    pd->SetPolys(nullptr);
    pd->SetStrips(nullptr);
    pd->SetLines(nullptr);
    pd->SetVerts(verts);
}

inline void add(vtkPolyData* pd)
{
    vtkNew<vtkFloatArray> height;
    height->SetName("height");
    for (vtkIdType i = 0; i < pd->GetNumberOfPoints(); ++i)
        height->InsertNextValue(static_cast<float>(pd->GetPoint(i)[2]));
    vtkNew<vtkLookupTable> heat;
    heat->SetNumberOfTableValues(2);
    heat->SetTableValue(0, 1, 0, 0, 1);
    heat->SetTableValue(1, 0, 0, 1, 1);
    heat->SetTableRange(-1, 1); // not the mappers' default range
    height->SetLookupTable(heat);
    pd->GetPointData()->SetScalars(height);
    vtkNew<vtkDoubleArray> quality;
    quality->SetName("quality");
    quality->SetNumberOfComponents(2);
    quality->SetComponentName(0, "low");
    quality->SetComponentName(1, "high");
    for (vtkIdType c = 0; c < pd->GetNumberOfCells(); ++c)
        quality->InsertNextTuple2(0.5 * static_cast<double>(c), static_cast<double>(c));
    pd->GetCellData()->AddArray(quality);
    vtkNew<vtkIntArray> scan;
    scan->SetName("scan");
    scan->InsertNextValue(3);
    pd->GetFieldData()->AddArray(scan);
}

} // namespace FileArrays

#endif
