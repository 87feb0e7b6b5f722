#ifndef LOOPCELLSELECTION_H
#define LOOPCELLSELECTION_H

#include <vtkSmartPointer.h>

class vtkPoints;
class vtkPolyData;

// The cells of a surface inside a loop, as vtkSelectPolyData selects them with its
// defaults and selection scalars off: its points and point data, the selected
// triangles of its triangulation in cell order. VTK 9.1 builds that output in a cell
// array sized for cells x cells / 4 entries, which a grid of a million cells cannot
// have; here vtkSelectPolyData computes its selection scalars instead, and a cell is
// selected when none of its vertices off the loop's mesh path lies on the outer side.
// That is the same test VTK's fill makes: the fill from the outer region crosses every
// edge with an end off the path, so it reaches a cell exactly when it reaches one of
// its off-path vertices (the fill starts at the cell last reached from the path, which
// has one). Empty when vtkSelectPolyData selects nothing (its own errors name why).
class LoopCellSelection
{
public:
    static vtkSmartPointer<vtkPolyData> cellsInsideLoop(vtkPolyData* surface, vtkPoints* loop);
};

#endif
