#ifndef VTKVELAWEIGHTEDPOINTMERGEFILTER_H
#define VTKVELAWEIGHTEDPOINTMERGEFILTER_H

#include "shapekernel_export.h"

#include <vtkPolyDataAlgorithm.h>

// Merges the points of a point set that lie within Tolerance of each other into one
// point each, at the mean of the points it stands for, and outputs the merged points
// as a vertex cloud (the input's cells and attributes are not passed on).
class SHAPEKERNEL_EXPORT vtkVelaWeightedPointMergeFilter : public vtkPolyDataAlgorithm
{
public:
    static vtkVelaWeightedPointMergeFilter* New();
    vtkTypeMacro(vtkVelaWeightedPointMergeFilter, vtkPolyDataAlgorithm);
    void PrintSelf(ostream& os, vtkIndent indent) override;

    // Merge radius; 0 merges points at the same position only.
    vtkSetClampMacro(Tolerance, double, 0.0, 1e299);
    vtkGetMacro(Tolerance, double);

protected:
    vtkVelaWeightedPointMergeFilter();
    ~vtkVelaWeightedPointMergeFilter() override = default;

    int RequestData(vtkInformation* request, vtkInformationVector** inputVector,
                    vtkInformationVector* outputVector) override;

private:
    vtkVelaWeightedPointMergeFilter(const vtkVelaWeightedPointMergeFilter&) = delete;
    void operator=(const vtkVelaWeightedPointMergeFilter&) = delete;

    double Tolerance;
};

#endif
