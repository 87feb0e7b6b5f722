#ifndef VTKVELAEXTRACTPOINTCLOUDFILTER_H
#define VTKVELAEXTRACTPOINTCLOUDFILTER_H

#include "shapekernel_export.h"

#include <vtkPolyDataAlgorithm.h>

// Turns any point set into a vertex cloud: the same points and point data, one
// vertex cell per point.
class SHAPEKERNEL_EXPORT vtkVelaExtractPointCloudFilter : public vtkPolyDataAlgorithm
{
public:
    static vtkVelaExtractPointCloudFilter* New();
    vtkTypeMacro(vtkVelaExtractPointCloudFilter, vtkPolyDataAlgorithm);
    void PrintSelf(ostream& os, vtkIndent indent) override;

protected:
    vtkVelaExtractPointCloudFilter() = default;
    ~vtkVelaExtractPointCloudFilter() override = default;

    int FillInputPortInformation(int port, vtkInformation* info) override;
    int RequestData(vtkInformation* request, vtkInformationVector** inputVector,
                    vtkInformationVector* outputVector) override;

private:
    vtkVelaExtractPointCloudFilter(const vtkVelaExtractPointCloudFilter&) = delete;
    void operator=(const vtkVelaExtractPointCloudFilter&) = delete;
};

#endif
