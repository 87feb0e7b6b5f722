/*
 * Merges input points that lie within Tolerance of each other into one vertex each, placed at the
 * mean of the points merged into it. An incremental octree locator first maps every input point,
 * in id order, to a merged id. A second pass keeps a running mean of coordinates per merged id.
 * The means become a cell-free point set, which a vertex glyph filter turns into a vertex cloud;
 * input cells and point data are not passed on.
 */
#include "vtkVelaWeightedPointMergeFilter.h"

#include "ShapeKernelInput.h"

#include <vtkIdTypeArray.h>
#include <vtkIncrementalOctreePointLocator.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkVertexGlyphFilter.h>

#include <cstdint>
#include <vector>

vtkStandardNewMacro(vtkVelaWeightedPointMergeFilter);

vtkVelaWeightedPointMergeFilter::vtkVelaWeightedPointMergeFilter() : Tolerance(0.0) {}

void vtkVelaWeightedPointMergeFilter::PrintSelf(ostream& os, vtkIndent indent)
{
    Superclass::PrintSelf(os, indent);
    os << indent << "Tolerance: " << Tolerance << "\n";
}

int vtkVelaWeightedPointMergeFilter::RequestData(vtkInformation*,
                                                 vtkInformationVector** inputVector,
                                                 vtkInformationVector* outputVector)
{
    vtkPolyData* input = vtkPolyData::GetData(inputVector[0], 0);
    vtkPolyData* output = vtkPolyData::GetData(outputVector, 0);
    if (!ShapeKernelInput::hasPoints(this, input))
    {
        return 1;
    }
    vtkPoints* inputPoints = input->GetPoints();
    const vtkIdType n = inputPoints->GetNumberOfPoints();
    if (n == 0)
        return 1;

    // Merged points keep the input's precision.
    vtkNew<vtkPoints> mergedPoints;
    mergedPoints->SetDataType(inputPoints->GetDataType());
    vtkNew<vtkIdTypeArray> mergedIds;
    // Sized to n up front so that SetValue can write the merged id of every input point by its
    // index.
    mergedIds->SetNumberOfValues(n);
    vtkNew<vtkIncrementalOctreePointLocator> locator;
    locator->SetTolerance(Tolerance);
    // The points' own bounds: a mesh's bounds leave out points that no cell uses.
    double bounds[6];
    inputPoints->GetBounds(bounds);
    locator->InitPointInsertion(mergedPoints, bounds);
    for (vtkIdType i = 0; i < n; ++i)
    {
        vtkIdType id = -1;
        // InsertUniquePoint sets id to an earlier merged point within tolerance, or appends this
        // point and sets id to its new index.
        locator->InsertUniquePoint(inputPoints->GetPoint(i), id);
        mergedIds->SetValue(i, id);
    }

    // Running means: every input point weighs the same.
    const vtkIdType mergedCount = mergedPoints->GetNumberOfPoints();
    std::vector<double> means(3 * static_cast<size_t>(mergedCount));
    for (vtkIdType k = 0; k < mergedCount; ++k)
        mergedPoints->GetPoint(k, &means[3 * static_cast<size_t>(k)]);
    std::vector<std::int64_t> counters(static_cast<size_t>(mergedCount), 0);
    for (vtkIdType i = 0; i < n; ++i)
    {
        const auto k = static_cast<size_t>(mergedIds->GetValue(i));
        double p[3];
        inputPoints->GetPoint(i, p);
        // weight is the number of points already averaged into merged point k; with weight 0 the
        // mean becomes p, replacing the locator's stored copy. Example: x values 1, 2, 3 give 1,
        // then (1*1+2)/2 = 1.5, then (2*1.5+3)/3 = 2.
        const double weight = static_cast<double>(counters[k]);
        for (int axis = 0; axis < 3; ++axis)
            means[3 * k + axis] = (weight * means[3 * k + axis] + p[axis]) / (weight + 1.0);
        ++counters[k];
    }
    vtkNew<vtkPoints> outputPoints;
    outputPoints->SetDataType(inputPoints->GetDataType());
    outputPoints->SetNumberOfPoints(mergedCount);
    for (vtkIdType k = 0; k < mergedCount; ++k)
        outputPoints->SetPoint(k, &means[3 * static_cast<size_t>(k)]);

    vtkNew<vtkPolyData> pointsOnly;
    pointsOnly->SetPoints(outputPoints);
    vtkNew<vtkVertexGlyphFilter> vertices;
    vertices->SetInputData(pointsOnly);
    vertices->Update();
    output->ShallowCopy(vertices->GetOutput());
    return 1;
}
