/*
 * Turns any point set into a polydata point cloud. The output shares the input's points and passes
 * on its point data arrays, and it gets one vertex cell per point, so the input's own cells are
 * dropped. FillInputPortInformation accepts vtkPointSet on whichever port it is asked about.
 */
#include "vtkVelaExtractPointCloudFilter.h"

#include "ShapeKernelInput.h"

#include <vtkCellArray.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPointSet.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

vtkStandardNewMacro(vtkVelaExtractPointCloudFilter);

void vtkVelaExtractPointCloudFilter::PrintSelf(ostream& os, vtkIndent indent)
{
    this->Superclass::PrintSelf(os, indent);
}

int vtkVelaExtractPointCloudFilter::FillInputPortInformation(int, vtkInformation* info)
{
    info->Set(vtkAlgorithm::INPUT_REQUIRED_DATA_TYPE(), "vtkPointSet");
    return 1;
}

int vtkVelaExtractPointCloudFilter::RequestData(vtkInformation*, vtkInformationVector** inputVector,
                                                vtkInformationVector* outputVector)
{
    vtkPointSet* input = vtkPointSet::GetData(inputVector[0]);
    vtkPolyData* output = vtkPolyData::GetData(outputVector);
    if (!ShapeKernelInput::hasPoints(this, input))
    {
        return 1;
    }

    const vtkIdType pointCount = input->GetNumberOfPoints();
    vtkNew<vtkCellArray> verts;
    // Each vertex cell holds one point id, so the cell count and the connectivity size both equal
    // the point count.
    verts->AllocateExact(pointCount, pointCount);
    for (vtkIdType i = 0; i < pointCount; ++i)
    {
        // Point i gets vertex cell i, which keeps cell ids and point ids aligned.
        verts->InsertNextCell(1, &i);
    }
    output->SetPoints(input->GetPoints());
    output->SetVerts(verts);
    output->GetPointData()->PassData(input->GetPointData());
    return 1;
}
