/*
 * Removes the faces that meet at non-manifold edges of a polygon mesh. vtkGetPolygonCellsFilter
 * extracts the input's polygons, and the extraction filter lists, in its "Face IDs" array, the
 * faces along edges shared by three or more faces. Those cells are then deleted from a copy of the
 * polygon mesh. Without such edges the input passes through unchanged; otherwise the output holds
 * only the remaining polygons.
 */
#include "vtkNonManifoldFaceRemoveFilter.h"

#include "ShapeKernelInput.h"
#include "vtkGetPolygonCellsFilter.h"
#include "vtkNonManifoldFacesAndEdgesExtractionFilter.h"

#include <vtkCellData.h>
#include <vtkIdTypeArray.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPolyData.h>

#include <iostream>

vtkStandardNewMacro(vtkNonManifoldFaceRemoveFilter);

void vtkNonManifoldFaceRemoveFilter::PrintSelf(ostream& os, vtkIndent indent)
{
    this->Superclass::PrintSelf(os, indent);
}

int vtkNonManifoldFaceRemoveFilter::RequestData(vtkInformation*, vtkInformationVector** inputVector,
                                                vtkInformationVector* outputVector)
{
    vtkPolyData* input = vtkPolyData::GetData(inputVector[0]);
    vtkPolyData* output = vtkPolyData::GetData(outputVector);
    // A malformed mesh would fail inside the polygon filter and pass as free of
    // non-manifold edges.
    if (!ShapeKernelInput::isSound(this, input))
    {
        return 1;
    }

    // The inner filters get a copy: handing them the pipeline's own input object would
    // give that object another producer.
    vtkNew<vtkPolyData> source;
    source->ShallowCopy(input);
    vtkNew<vtkPolyData> polygonMesh;
    // With no polygons, polygonMesh stays without points, and the check below treats that as no
    // non-manifold edges.
    if (source->GetNumberOfPolys() > 0)
    {
        vtkNew<vtkGetPolygonCellsFilter> polygons;
        polygons->SetInputData(source);
        polygons->Update();
        polygonMesh->ShallowCopy(polygons->GetOutput());
    }

    vtkIdTypeArray* faceIds = nullptr;
    vtkNew<vtkNonManifoldFacesAndEdgesExtractionFilter> extraction;
    if (polygonMesh->GetPoints())
    {
        extraction->SetInputData(polygonMesh);
        extraction->Update();
        vtkPolyData* edges = extraction->GetOutput();
        if (edges->GetPoints() && edges->GetNumberOfPoints() > 0 && edges->GetNumberOfCells() > 0)
        {
            // The face ids are cell ids of polygonMesh, because the extraction ran on it, so they
            // index the output's cells directly.
            faceIds = vtkIdTypeArray::SafeDownCast(edges->GetCellData()->GetArray("Face IDs"));
        }
    }
    if (!faceIds)
    {
        std::cout << "non-manifold edge doesn't exist.\n" << std::flush;
        output->ShallowCopy(input);
        return 1;
    }

    output->ShallowCopy(polygonMesh);
    // Cells of our own: a shallow copy may share the source's cell map.
    output->DeleteCells();
    output->BuildCells();
    const vtkIdType polyCount = output->GetNumberOfCells();
    // A face appears once for each non-manifold edge it borders, so a cell may be marked deleted
    // more than once.
    for (vtkIdType i = 0; i < faceIds->GetNumberOfTuples(); ++i)
    {
        const vtkIdType cellId = faceIds->GetValue(i);
        if (cellId >= 0 && cellId < polyCount)
        {
            output->DeleteCell(cellId);
        }
    }
    // Cells are first only marked and then removed in one pass, so the ids stay valid while the
    // loop runs.
    output->RemoveDeletedCells();
    // The cell map and links built for the deletion are dropped, leaving only the cell arrays.
    output->DeleteCells();
    output->DeleteLinks();
    return 1;
}
