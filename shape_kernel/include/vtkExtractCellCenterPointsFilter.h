#ifndef VTKEXTRACTCELLCENTERPOINTSFILTER_H
#define VTKEXTRACTCELLCENTERPOINTSFILTER_H

#include "shapekernel_export.h"

#include <vtkPolyDataAlgorithm.h>

class vtkCell;
class vtkDoubleArray;

// Turns every cell of a data set into its centre point and measures each cell's
// shortest edge ("minDists", kept by the filter) and the mean of those. A vertex
// cell's centre is its point, with a shortest edge of 0.
class SHAPEKERNEL_EXPORT vtkExtractCellCenterPointsFilter : public vtkPolyDataAlgorithm
{
public:
    static vtkExtractCellCenterPointsFilter* New();
    vtkTypeMacro(vtkExtractCellCenterPointsFilter, vtkPolyDataAlgorithm);
    void PrintSelf(ostream& os, vtkIndent indent) override;

    // Results of the last run that had cells; owned by the filter.
    vtkGetMacro(averageMinDist, double);
    vtkGetObjectMacro(minDistArray, vtkDoubleArray);

protected:
    vtkExtractCellCenterPointsFilter() = default;
    ~vtkExtractCellCenterPointsFilter() override;

    int FillInputPortInformation(int port, vtkInformation* info) override;
    int RequestData(vtkInformation* request, vtkInformationVector** inputVector,
                    vtkInformationVector* outputVector) override;

    // Shortest edge of the cell's closed point loop (0 for a one-point cell).
    double CalcDist(vtkCell* cell);
    // Centre of the cell's parametric range in world coordinates; weights holds at
    // least numberOfPoints values.
    void CalcCenterPoint(vtkCell* cell, int numberOfPoints, double centre[3], double* weights);

    double averageMinDist = 0.0;
    vtkDoubleArray* minDistArray = nullptr;

private:
    vtkExtractCellCenterPointsFilter(const vtkExtractCellCenterPointsFilter&) = delete;
    void operator=(const vtkExtractCellCenterPointsFilter&) = delete;
};

#endif
