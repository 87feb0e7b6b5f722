#include "vtkVelaCanonicalPolyDataFilter.h"

#include "ShapeKernelInput.h"

#include <vtkAlgorithm.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointSet.h>
#include <vtkPolyData.h>
#include <vtkTriangleFilter.h>
#include <vtkVertexGlyphFilter.h>

vtkStandardNewMacro(vtkVelaCanonicalPolyDataFilter);

void vtkVelaCanonicalPolyDataFilter::PrintSelf(ostream& os, vtkIndent indent)
{
    // No settings of its own.
    this->Superclass::PrintSelf(os, indent);
}

int vtkVelaCanonicalPolyDataFilter::FillInputPortInformation(int, vtkInformation* info)
{
    info->Set(vtkAlgorithm::INPUT_REQUIRED_DATA_TYPE(), "vtkPointSet");
    return 1;
}

int vtkVelaCanonicalPolyDataFilter::RequestData(vtkInformation*, vtkInformationVector** inputVector,
                                                vtkInformationVector* outputVector)
{
    vtkPointSet* input = vtkPointSet::GetData(inputVector[0]);
    vtkPolyData* output = vtkPolyData::GetData(outputVector);
    if (!input || !output || (!input->GetPoints() && input->GetNumberOfCells() == 0))
        return 1;
    // A damaged file can hand over cells that name missing points, offsets past
    // the connectivity or arrays shorter than the points: the triangle filter would
    // read past them.
    if (!ShapeKernelInput::isSound(this, input))
        return 0;

    vtkNew<vtkVertexGlyphFilter> vertices;
    if (auto* polyData = vtkPolyData::SafeDownCast(input))
    {
        vtkNew<vtkTriangleFilter> triangles;
        triangles->SetInputData(polyData);
        triangles->Update();
        if (triangles->GetOutput()->GetNumberOfCells() > 0)
        {
            output->ShallowCopy(triangles->GetOutput());
            return 1;
        }
        vertices->SetInputData(triangles->GetOutput());
    }
    else
    {
        vertices->SetInputData(input);
    }
    vertices->Update();
    output->ShallowCopy(vertices->GetOutput());
    return 1;
}
