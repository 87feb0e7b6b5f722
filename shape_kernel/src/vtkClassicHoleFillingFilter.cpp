/*
 * Fills the holes of a sound polygon mesh and then recomputes its normals. A shallow copy of the
 * input goes through VTK's hole filler, limited by holeSize, and then through a normals filter
 * that makes the normals consistent and points them outward; that filter's result becomes the
 * output.
 */
#include "vtkClassicHoleFillingFilter.h"

#include "ShapeKernelInput.h"

#include <vtkFillHolesFilter.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>

vtkStandardNewMacro(vtkClassicHoleFillingFilter);

void vtkClassicHoleFillingFilter::PrintSelf(ostream& os, vtkIndent indent)
{
    this->Superclass::PrintSelf(os, indent);
    os << indent << "holeSize: " << this->holeSize << "\n";
}

int vtkClassicHoleFillingFilter::RequestData(vtkInformation*, vtkInformationVector** inputVector,
                                             vtkInformationVector* outputVector)
{
    vtkPolyData* input = vtkPolyData::GetData(inputVector[0]);
    vtkPolyData* output = vtkPolyData::GetData(outputVector);
    // A rejected input is not a pipeline error: the filter returns 1 without filling the output.
    if (!ShapeKernelInput::isSound(this, input))
    {
        return 1;
    }

    // The inner filters get a copy: handing them the pipeline's own input object would
    // give that object another producer.
    vtkNew<vtkPolyData> source;
    source->ShallowCopy(input);
    vtkNew<vtkFillHolesFilter> holes;
    holes->SetInputData(source);
    holes->SetHoleSize(this->holeSize);

    vtkNew<vtkPolyDataNormals> normals;
    normals->SetInputConnection(holes->GetOutputPort());
    // Faces meeting at more than 60 degrees count as a sharp edge, and normals are split along it.
    normals->SetFeatureAngle(60.0);
    // Auto-orientation points the normals of closed surfaces outward, and consistency reorders
    // polygon vertices so that neighbouring faces agree.
    normals->SetAutoOrientNormals(1);
    normals->ConsistencyOn();
    normals->Update();

    output->ShallowCopy(normals->GetOutput());
    return 1;
}
