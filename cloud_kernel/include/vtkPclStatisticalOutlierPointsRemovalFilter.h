#ifndef VTKPCLSTATISTICALOUTLIERPOINTSREMOVALFILTER_H
#define VTKPCLSTATISTICALOUTLIERPOINTSREMOVALFILTER_H

#include "cloudkernel_export.h"

#include <vtkPolyDataAlgorithm.h>

// Removes isolated points by statistical outlier removal: a point goes when the mean
// distance to its kValue nearest neighbours exceeds the mean of all such distances by
// more than stdMul standard deviations. Every point array of the input follows the
// points that are kept; the output has one vertex per point and no other cells.
class CLOUDKERNEL_EXPORT vtkPclStatisticalOutlierPointsRemovalFilter : public vtkPolyDataAlgorithm
{
public:
    static vtkPclStatisticalOutlierPointsRemovalFilter* New();
    vtkTypeMacro(vtkPclStatisticalOutlierPointsRemovalFilter, vtkPolyDataAlgorithm);
    void PrintSelf(ostream& os, vtkIndent indent) override;

    vtkSetClampMacro(kValue, int, 1, VTK_INT_MAX);
    vtkGetMacro(kValue, int);
    vtkSetClampMacro(stdMul, double, -VTK_DOUBLE_MAX, VTK_DOUBLE_MAX);
    vtkGetMacro(stdMul, double);

protected:
    vtkPclStatisticalOutlierPointsRemovalFilter() = default;
    ~vtkPclStatisticalOutlierPointsRemovalFilter() override = default;

    int RequestData(vtkInformation* request, vtkInformationVector** inputVector,
                    vtkInformationVector* outputVector) override;

    int kValue = 50;
    double stdMul = 1.0;

private:
    vtkPclStatisticalOutlierPointsRemovalFilter(
        const vtkPclStatisticalOutlierPointsRemovalFilter&) = delete;
    void operator=(const vtkPclStatisticalOutlierPointsRemovalFilter&) = delete;
};

#endif
