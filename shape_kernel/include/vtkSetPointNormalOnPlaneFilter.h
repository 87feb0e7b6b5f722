/*
 * Declares a VTK poly-data filter that gives all points one uniform normal taken from the
 * planeNormal vector, applied when Update runs RequestData. Setting a different vector through the
 * set macro marks the filter modified, so the next Update runs again.
 */
#ifndef VTKSETPOINTNORMALONPLANEFILTER_H
#define VTKSETPOINTNORMALONPLANEFILTER_H

#include "shapekernel_export.h"

#include <vtkPolyDataAlgorithm.h>

// Gives every point the same normal: the reverse of planeNormal.
class SHAPEKERNEL_EXPORT vtkSetPointNormalOnPlaneFilter : public vtkPolyDataAlgorithm
{
public:
    static vtkSetPointNormalOnPlaneFilter* New();
    vtkTypeMacro(vtkSetPointNormalOnPlaneFilter, vtkPolyDataAlgorithm);
    void PrintSelf(ostream& os, vtkIndent indent) override;

    vtkSetVector3Macro(planeNormal, double);
    vtkGetVector3Macro(planeNormal, double);

protected:
    vtkSetPointNormalOnPlaneFilter() = default;
    ~vtkSetPointNormalOnPlaneFilter() override = default;

    int FillInputPortInformation(int port, vtkInformation* info) override;
    int RequestData(vtkInformation* request, vtkInformationVector** inputVector,
                    vtkInformationVector* outputVector) override;

    // With this default, each point's normal becomes (0, 0, -1).
    double planeNormal[3] = {0.0, 0.0, 1.0};

private:
    vtkSetPointNormalOnPlaneFilter(const vtkSetPointNormalOnPlaneFilter&) = delete;
    void operator=(const vtkSetPointNormalOnPlaneFilter&) = delete;
};

#endif
