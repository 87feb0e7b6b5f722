/*
 * Sets the winding of polygons so that their face normals agree with the input's point normals.
 * RequestData requires one normal per point and polygon ids within the point range, then
 * deep-copies the polygons. For each polygon of three or more points, it takes the face normal of
 * the first three vertices and lets every vertex normal vote by the sign of its dot product with
 * that normal. A polygon is reversed only when more vertices disagree than agree. Points, the
 * other cell types and all point, cell and field data go to the output unchanged.
 */
#include "vtkVelaFlipFaceNormalConsistentWithPointNormalFilter.h"

#include "ShapeKernelInput.h"
#include "ShapeKernelNormals.h"

#include <vtkCellArray.h>
#include <vtkCellArrayIterator.h>
#include <vtkCellData.h>
#include <vtkFieldData.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkTriangle.h>

vtkStandardNewMacro(vtkVelaFlipFaceNormalConsistentWithPointNormalFilter);

void vtkVelaFlipFaceNormalConsistentWithPointNormalFilter::PrintSelf(ostream& os, vtkIndent indent)
{
    this->Superclass::PrintSelf(os, indent);
}

int vtkVelaFlipFaceNormalConsistentWithPointNormalFilter::RequestData(
    vtkInformation*, vtkInformationVector** inputVector, vtkInformationVector* outputVector)
{
    vtkPolyData* input = vtkPolyData::GetData(inputVector[0]);
    vtkPolyData* output = vtkPolyData::GetData(outputVector);
    if (!ShapeKernelInput::hasPoints(this, input))
    {
        return 1;
    }
    vtkPoints* points = input->GetPoints();
    vtkDataArray* normals = input->GetPointData()->GetNormals();
    if (!ShapeKernelNormals::matchPoints(normals, points->GetNumberOfPoints()))
    {
        vtkErrorMacro("Input has no point normals, or their count differs from the point count.");
        return 1;
    }

    vtkNew<vtkCellArray> polys;
    // Only this copy is reversed in place, so the input's polygons stay as they were.
    polys->DeepCopy(input->GetPolys());
    // This is checked before the loop so that every id passed to GetPoint and GetTuple below is in
    // range.
    if (!ShapeKernelInput::cellsInRange(polys, points->GetNumberOfPoints()))
    {
        vtkErrorMacro("Input polygons refer to points that do not exist.");
        return 1;
    }

    auto cells = vtk::TakeSmartPointer(polys->NewIterator());
    for (cells->GoToFirstCell(); !cells->IsDoneWithTraversal(); cells->GoToNextCell())
    {
        vtkIdType cellSize;
        const vtkIdType* ids;
        cells->GetCurrentCell(cellSize, ids);
        // Cells of one or two points give no face normal and keep their order.
        if (cellSize < 3)
        {
            continue;
        }
        double p0[3], p1[3], p2[3], faceNormal[3];
        points->GetPoint(ids[0], p0);
        points->GetPoint(ids[1], p1);
        points->GetPoint(ids[2], p2);
        vtkTriangle::ComputeNormal(p0, p1, p2, faceNormal);

        int agreeing = 0;
        int disagreeing = 0;
        for (vtkIdType k = 0; k < cellSize; ++k)
        {
            double pointNormal[3];
            normals->GetTuple(ids[k], pointNormal);
            // A dot product of exactly zero counts as agreement.
            if (vtkMath::Dot(pointNormal, faceNormal) >= 0.0)
            {
                ++agreeing;
            }
            else
            {
                ++disagreeing;
            }
        }
        // A quad with three disagreeing vertices and one agreeing vertex is reversed; a two-to-two
        // tie keeps its order.
        if (disagreeing > agreeing)
        {
            polys->ReverseCellAtId(cells->GetCurrentCellId());
        }
    }

    output->SetPoints(points);
    output->SetVerts(input->GetVerts());
    output->SetLines(input->GetLines());
    output->SetPolys(polys);
    output->SetStrips(input->GetStrips());
    output->GetPointData()->PassData(input->GetPointData());
    output->GetCellData()->PassData(input->GetCellData());
    output->GetFieldData()->PassData(input->GetFieldData());
    return 1;
}
