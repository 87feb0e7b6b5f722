/*
 * Gives a copy of the input polydata a float normal array in which every point carries the negated
 * planeNormal. RequestData checks for points and fills one tuple per point with the same reversed
 * vector. It then shallow-copies the input and sets the array as the output's point normals,
 * replacing any normals the copy brought along.
 */
#include "vtkSetPointNormalOnPlaneFilter.h"

#include "ShapeKernelInput.h"
#include "ShapeKernelNormals.h"

#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>

vtkStandardNewMacro(vtkSetPointNormalOnPlaneFilter);

void vtkSetPointNormalOnPlaneFilter::PrintSelf(ostream& os, vtkIndent indent)
{
    this->Superclass::PrintSelf(os, indent);
    os << indent << "Plane Normal: (" << this->planeNormal[0] << ", " << this->planeNormal[1]
       << ", " << this->planeNormal[2] << ")\n";
}

int vtkSetPointNormalOnPlaneFilter::FillInputPortInformation(int port, vtkInformation* info)
{
    if (port != 0)
    {
        return 0;
    }
    info->Set(vtkAlgorithm::INPUT_REQUIRED_DATA_TYPE(), "vtkPolyData");
    return 1;
}

int vtkSetPointNormalOnPlaneFilter::RequestData(vtkInformation*, vtkInformationVector** inputVector,
                                                vtkInformationVector* outputVector)
{
    vtkPolyData* input = vtkPolyData::GetData(inputVector[0]);
    vtkPolyData* output = vtkPolyData::GetData(outputVector);
    if (!ShapeKernelInput::hasPoints(this, input))
    {
        return 1;
    }

    const vtkIdType pointCount = input->GetNumberOfPoints();
    vtkSmartPointer<vtkFloatArray> normals = ShapeKernelNormals::makeArray(pointCount);
    // The plane normal is negated and cast to float to match the array, so planeNormal (0, 0, 1)
    // gives every point the normal (0, 0, -1).
    const float reversed[3] = {static_cast<float>(-this->planeNormal[0]),
                               static_cast<float>(-this->planeNormal[1]),
                               static_cast<float>(-this->planeNormal[2])};
    for (vtkIdType i = 0; i < pointCount; ++i)
    {
        normals->SetTypedTuple(i, reversed);
    }

    // The normals are set after the copy, because copying afterwards would replace the output's
    // point data and drop them.
    output->ShallowCopy(input);
    output->GetPointData()->SetNormals(normals);
    return 1;
}
