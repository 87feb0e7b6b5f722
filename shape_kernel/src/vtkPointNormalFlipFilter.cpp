/*
 * Reverses every point normal of a poly data. The normals are copied as float, each component of
 * the copy is negated, and the copy replaces the normals in a shallow copy of the input. Missing
 * normals, or a normal count that differs from the point count, fail the run with an error.
 */
#include "vtkPointNormalFlipFilter.h"

#include "ShapeKernelInput.h"
#include "ShapeKernelNormals.h"

#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>

#include <iostream>

vtkStandardNewMacro(vtkPointNormalFlipFilter);

void vtkPointNormalFlipFilter::PrintSelf(ostream& os, vtkIndent indent)
{
    this->Superclass::PrintSelf(os, indent);
}

int vtkPointNormalFlipFilter::RequestData(vtkInformation*, vtkInformationVector** inputVector,
                                          vtkInformationVector* outputVector)
{
    vtkPolyData* input = vtkPolyData::GetData(inputVector[0]);
    vtkPolyData* output = vtkPolyData::GetData(outputVector);
    if (!ShapeKernelInput::hasPoints(this, input))
    {
        return 0;
    }

    vtkDataArray* inputNormals = input->GetPointData()->GetNormals();
    if (!ShapeKernelNormals::matchPoints(inputNormals, input->GetNumberOfPoints()))
    {
        std::cout << " Point Normal값이 존재하지 않거나, Point와 Normal 수가 일치하지 않습니다"
                  << "\n"
                  << std::flush;
        vtkErrorMacro("Input has no point normals, or their count differs from the point count.");
        return 0;
    }

    vtkSmartPointer<vtkFloatArray> normals = ShapeKernelNormals::copyAsFloat(inputNormals);
    // Negating all 3N values of the flat array reverses each normal: (0.2, -1, 0) becomes (-0.2,
    // 1, 0).
    float* values = normals->GetPointer(0);
    const vtkIdType valueCount = normals->GetNumberOfValues();
    for (vtkIdType i = 0; i < valueCount; ++i)
    {
        values[i] = -values[i];
    }

    // The input's own normals array is left as it was; only the output carries the negated copy.
    output->ShallowCopy(input);
    output->GetPointData()->SetNormals(normals);
    return 1;
}
