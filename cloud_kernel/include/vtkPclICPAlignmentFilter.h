#ifndef VTKPCLICPALIGNMENTFILTER_H
#define VTKPCLICPALIGNMENTFILTER_H

#include "cloudkernel_export.h"

#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>
#include <vtkPolyDataAlgorithm.h>

// Point-to-point ICP of the input onto Target, optionally on voxel-grid down-sampled
// copies (LeafSize above 1e-7), with the correspondences thinned at random to about
// MaximumSamples per iteration. GetAlignMatrix() after Update() maps the input onto the
// target; the output is the aligned (down-sampled) input as a point set.
class CLOUDKERNEL_EXPORT vtkPclICPAlignmentFilter : public vtkPolyDataAlgorithm
{
public:
    static vtkPclICPAlignmentFilter* New();
    vtkTypeMacro(vtkPclICPAlignmentFilter, vtkPolyDataAlgorithm);
    void PrintSelf(ostream& os, vtkIndent indent) override;

    virtual void SetTarget(vtkPolyData*);
    vtkGetObjectMacro(Target, vtkPolyData);
    // A target changed in place makes the filter run again.
    vtkMTimeType GetMTime() override;
    vtkSetClampMacro(LeafSize, double, 0.0, VTK_DOUBLE_MAX);
    vtkGetMacro(LeafSize, double);
    vtkSetClampMacro(MaximumIterations, int, 0, VTK_INT_MAX);
    vtkGetMacro(MaximumIterations, int);
    vtkSetClampMacro(MaxCorrespondenceDistance, double, 0.0, VTK_DOUBLE_MAX);
    vtkGetMacro(MaxCorrespondenceDistance, double);
    // A negative value keeps every correspondence, as does one at or above their number.
    vtkSetClampMacro(MaximumSamples, int, VTK_INT_MIN, VTK_INT_MAX);
    vtkGetMacro(MaximumSamples, int);
    virtual void SetAlignMatrix(vtkMatrix4x4*);
    vtkGetObjectMacro(AlignMatrix, vtkMatrix4x4);

protected:
    vtkPclICPAlignmentFilter() = default;
    ~vtkPclICPAlignmentFilter() override;

    int RequestData(vtkInformation* request, vtkInformationVector** inputVector,
                    vtkInformationVector* outputVector) override;

    vtkPolyData* Target = nullptr;
    double LeafSize = 1.0;
    int MaximumIterations = 500;
    double MaxCorrespondenceDistance = 10.0;
    int MaximumSamples = 200;
    vtkMatrix4x4* AlignMatrix = nullptr;

private:
    vtkPclICPAlignmentFilter(const vtkPclICPAlignmentFilter&) = delete;
    void operator=(const vtkPclICPAlignmentFilter&) = delete;
};

#endif
