/*
 * Flattens the points of an input polydata onto a coordinate plane and outputs them as bare
 * vertices. RequestData copies every point into a new points object whose precision follows
 * OutputPointsPrecision, setting one coordinate to zero on the way. It then passes the result
 * through vtkVertexGlyphFilter so each point gets a vertex cell; input cells and point data are
 * not carried over.
 */
#include "vtkProjectPointsToPlane.h"

#include "ShapeKernelInput.h"

#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkVertexGlyphFilter.h>

vtkStandardNewMacro(vtkProjectPointsToPlane);

void vtkProjectPointsToPlane::PrintSelf(ostream& os, vtkIndent indent)
{
    this->Superclass::PrintSelf(os, indent);
    os << indent << "plane : (" << this->plane[0] << ", " << this->plane[1] << ", "
       << this->plane[2] << ")\n";
    os << indent << "OutputPointsPrecision: " << this->OutputPointsPrecision << "\n";
}

int vtkProjectPointsToPlane::FillInputPortInformation(int port, vtkInformation* info)
{
    if (port != 0)
    {
        return 0;
    }
    info->Set(vtkAlgorithm::INPUT_REQUIRED_DATA_TYPE(), "vtkPolyData");
    return 1;
}

int vtkProjectPointsToPlane::RequestData(vtkInformation*, vtkInformationVector** inputVector,
                                         vtkInformationVector* outputVector)
{
    vtkPolyData* input = vtkPolyData::GetData(inputVector[0]);
    vtkPolyData* output = vtkPolyData::GetData(outputVector);
    // An input without points still counts as a successful request, and the output is left as it
    // was.
    if (!ShapeKernelInput::hasPoints(this, input))
    {
        return 1;
    }
    vtkPoints* inputPoints = input->GetPoints();

    vtkNew<vtkPoints> points;
    // DOUBLE_PRECISION forces double, DEFAULT_PRECISION keeps the input's type, and any other
    // value gives float.
    if (this->OutputPointsPrecision == DOUBLE_PRECISION)
    {
        points->SetDataTypeToDouble();
    }
    else if (this->OutputPointsPrecision == DEFAULT_PRECISION)
    {
        points->SetDataType(inputPoints->GetDataType());
    }
    else
    {
        points->SetDataTypeToFloat();
    }

    // The first zero component of plane picks the coordinate that is dropped.
    const int droppedAxis = this->plane[0] == 0.0 ? 0 : (this->plane[1] == 0.0 ? 1 : 2);
    const vtkIdType pointCount = inputPoints->GetNumberOfPoints();
    points->SetNumberOfPoints(pointCount);
    for (vtkIdType i = 0; i < pointCount; ++i)
    {
        double p[3];
        inputPoints->GetPoint(i, p);
        // With plane (1, 0, 1) the dropped axis is 1, so (3, 4, 5) becomes (3, 0, 5); when no
        // component is zero, the z coordinate is dropped.
        p[droppedAxis] = 0.0;
        points->SetPoint(i, p);
    }

    vtkNew<vtkPolyData> flattened;
    flattened->SetPoints(points);
    // Points alone form no cells, so the glyph filter adds one vertex cell per point.
    vtkNew<vtkVertexGlyphFilter> vertices;
    vertices->SetInputData(flattened);
    vertices->Update();
    output->ShallowCopy(vertices->GetOutput());
    output->Squeeze();
    return 1;
}
