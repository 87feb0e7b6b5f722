/*
 * Turns the cells of any data set into one output point per cell, placed at the cell's centre. It
 * also records, for each cell, the shortest distance between consecutive corner points, with the
 * last corner joined back to the first. The distances go into minDistArray and their mean into
 * averageMinDist; the filter owns both, replaces them on each run, and they can be read after the
 * run. Cells of dimension zero take the mean of their points, and other cells take their
 * parametric centre mapped into space. The output holds points only, with no cells.
 */
#include "vtkExtractCellCenterPointsFilter.h"

#include "ShapeKernelInput.h"

#include <vtkCell.h>
#include <vtkDataSet.h>
#include <vtkDoubleArray.h>
#include <vtkGenericCell.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointSet.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>
#include <vector>

vtkStandardNewMacro(vtkExtractCellCenterPointsFilter);

// Releases the filter's reference to the last run's distance array.
vtkExtractCellCenterPointsFilter::~vtkExtractCellCenterPointsFilter()
{
    if (this->minDistArray)
    {
        this->minDistArray->Delete();
    }
}

void vtkExtractCellCenterPointsFilter::PrintSelf(ostream& os, vtkIndent indent)
{
    this->Superclass::PrintSelf(os, indent);
    os << indent << "averageMinDist: " << this->averageMinDist << "\n";
    os << indent << "minDistArray: " << static_cast<void*>(this->minDistArray) << "\n";
}

// Any vtkDataSet is accepted, not only poly data.
int vtkExtractCellCenterPointsFilter::FillInputPortInformation(int, vtkInformation* info)
{
    info->Set(vtkAlgorithm::INPUT_REQUIRED_DATA_TYPE(), "vtkDataSet");
    return 1;
}

// Walks the cell's points as a closed ring: for a triangle A, B, C the result is the least of
// |AB|, |BC| and |CA|. With fewer than two points there is no distance, and 0 is returned.
double vtkExtractCellCenterPointsFilter::CalcDist(vtkCell* cell)
{
    vtkPoints* points = cell->GetPoints();
    const vtkIdType count = points->GetNumberOfPoints();
    if (count < 2)
    {
        return 0.0;
    }
    double first[3], previous[3], current[3];
    points->GetPoint(0, first);
    std::copy(first, first + 3, previous);
    double shortest = VTK_DOUBLE_MAX;
    for (vtkIdType k = 1; k < count; ++k)
    {
        points->GetPoint(k, current);
        shortest =
            std::min(shortest, std::sqrt(vtkMath::Distance2BetweenPoints(previous, current)));
        std::copy(current, current + 3, previous);
    }
    // This is the closing segment from the last point back to the first; for a two-point cell it
    // repeats the one segment.
    return std::min(shortest, std::sqrt(vtkMath::Distance2BetweenPoints(previous, first)));
}

// Maps the cell's parametric centre to world coordinates. weights receives the interpolation
// weights, so it must hold at least as many values as the cell has points. With no points the
// centre stays at the origin.
void vtkExtractCellCenterPointsFilter::CalcCenterPoint(vtkCell* cell, int numberOfPoints,
                                                       double centre[3], double* weights)
{
    centre[0] = centre[1] = centre[2] = 0.0;
    if (numberOfPoints < 1)
    {
        return;
    }
    double parametricCentre[3];
    int subId = cell->GetParametricCenter(parametricCentre);
    cell->EvaluateLocation(subId, parametricCentre, centre, weights);
}

int vtkExtractCellCenterPointsFilter::RequestData(vtkInformation*,
                                                  vtkInformationVector** inputVector,
                                                  vtkInformationVector* outputVector)
{
    vtkDataSet* input = vtkDataSet::GetData(inputVector[0]);
    vtkPolyData* output = vtkPolyData::GetData(outputVector);
    vtkPointSet* pointSet = vtkPointSet::SafeDownCast(input);
    // Point sets without a points array are refused; other data sets, such as image data, have
    // implicit points and pass.
    if (!input || (pointSet && !pointSet->GetPoints()))
    {
        vtkErrorMacro("Input has no points.");
        return 1;
    }
    // Refused like an input without cells: the last results stay.
    if (!ShapeKernelInput::hasValidCells(this, input))
    {
        return 1;
    }
    const vtkIdType cellCount = input->GetNumberOfCells();
    if (cellCount < 1)
    {
        return 1;
    }

    // The previous run's array is released before a fresh one, sized to this input, is made.
    if (this->minDistArray)
    {
        this->minDistArray->Delete();
    }
    this->minDistArray = vtkDoubleArray::New();
    this->minDistArray->SetName("minDists");
    this->minDistArray->SetNumberOfComponents(1);
    this->minDistArray->SetNumberOfTuples(cellCount);
    // Cells left unvisited after an abort keep distance 0.
    this->minDistArray->FillValue(0.0);
    vtkNew<vtkPoints> centres;
    centres->SetNumberOfPoints(cellCount);
    // Zeroed so that cells skipped after an abort keep the origin as their centre.
    centres->GetData()->Fill(0.0);

    // Sized for the largest cell because EvaluateLocation writes one weight per cell point; at
    // least 1 so that data() is usable even when GetMaxCellSize is 0.
    std::vector<double> weights(std::max(input->GetMaxCellSize(), 1));
    vtkNew<vtkGenericCell> cell;
    // Progress is reported about ten times. For 95 cells the interval is 10, so reports come at i
    // = 0, 10, ..., 90; the + 1 keeps the interval above zero when there are fewer than 10 cells.
    const vtkIdType progressInterval = cellCount / 10 + 1;
    double sum = 0.0;
    for (vtkIdType i = 0; i < cellCount; ++i)
    {
        if (i % progressInterval == 0)
        {
            this->UpdateProgress(0.5 * static_cast<double>(i) / static_cast<double>(cellCount));
            if (this->GetAbortExecute())
            {
                break;
            }
        }
        input->GetCell(i, cell);
        const int pointCount = static_cast<int>(cell->GetNumberOfPoints());
        double centre[3] = {0.0, 0.0, 0.0};
        double minDist = 0.0;
        // Vertices and poly-vertices have no edges, so their distance stays 0.
        if (cell->GetCellDimension() != 0)
        {
            minDist = this->CalcDist(cell);
            this->CalcCenterPoint(cell, pointCount, centre, weights.data());
        }
        else if (pointCount > 0)
        {
            // A vertex is its own centre; a poly-vertex has the mean of its points.
            vtkPoints* cellPoints = cell->GetPoints();
            for (int k = 0; k < pointCount; ++k)
            {
                double p[3];
                cellPoints->GetPoint(k, p);
                vtkMath::Add(centre, p, centre);
            }
            vtkMath::MultiplyScalar(centre, 1.0 / pointCount);
        }
        this->minDistArray->SetValue(i, minDist);
        centres->SetPoint(i, centre);
        sum += minDist;
    }
    // The sum is divided by all cells, including any skipped after an abort, which count as 0.
    this->averageMinDist = sum / static_cast<double>(cellCount);

    output->SetPoints(centres);
    return 1;
}
