#ifndef VTKPCLITERATIVECLOSESTPOINTWITHNORMALS_H
#define VTKPCLITERATIVECLOSESTPOINTWITHNORMALS_H

#include "cloudkernel_export.h"

#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>
#include <vtkPolyDataAlgorithm.h>

// Point-to-plane ICP of the input onto Target, both with active point normals.
// GetAlignMatrix() after Update() maps the input onto the target. Inputs whose normals
// are missing, non-finite, all zero or too uniform to fix a rigid motion (over the whole
// target, or over the pairs matched in an iteration) are refused with a VTK error and the
// identity as AlignMatrix; without points AlignMatrix is left as it was.
class CLOUDKERNEL_EXPORT vtkPclIterativeClosestPointWithNormals : public vtkPolyDataAlgorithm
{
public:
    static vtkPclIterativeClosestPointWithNormals* New();
    vtkTypeMacro(vtkPclIterativeClosestPointWithNormals, vtkPolyDataAlgorithm);
    void PrintSelf(ostream& os, vtkIndent indent) override;

    virtual void SetTarget(vtkPolyData*);
    vtkGetObjectMacro(Target, vtkPolyData);
    // A target changed in place makes the filter run again.
    vtkMTimeType GetMTime() override;

    // 0 basic threshold, 1 back projection, 2 normal shooting.
    vtkSetClampMacro(CorrespondenceEstimationMethod, int, 0, 2);
    vtkGetMacro(CorrespondenceEstimationMethod, int);
    void SetCorrespondenceEstimationMethodToBasicThreshold()
    {
        this->SetCorrespondenceEstimationMethod(0);
    }
    void SetCorrespondenceEstimationMethodToBackProjection()
    {
        this->SetCorrespondenceEstimationMethod(1);
    }
    void SetCorrespondenceEstimationMethodToNormalShooting()
    {
        this->SetCorrespondenceEstimationMethod(2);
    }
    vtkSetClampMacro(CorrespondenceEstimationThreshold, double, 0.0, VTK_DOUBLE_MAX);
    vtkGetMacro(CorrespondenceEstimationThreshold, double);

    // 0 distance, 1 median distance, 2 surface normal.
    vtkSetClampMacro(CorrespondenceRejectionMethod, int, 0, 2);
    vtkGetMacro(CorrespondenceRejectionMethod, int);
    void SetCorrespondenceRejectionMethodToDistance() { this->SetCorrespondenceRejectionMethod(0); }
    void SetCorrespondenceRejectionMethodToMedianDistance()
    {
        this->SetCorrespondenceRejectionMethod(1);
    }
    void SetCorrespondenceRejectionMethodToSurfaceNormal()
    {
        this->SetCorrespondenceRejectionMethod(2);
    }
    vtkSetClampMacro(CorrespondenceRejectionThreshold, double, 0.0, VTK_DOUBLE_MAX);
    vtkGetMacro(CorrespondenceRejectionThreshold, double);

    vtkSetClampMacro(MaximumIterations, int, 0, VTK_INT_MAX);
    vtkGetMacro(MaximumIterations, int);
    virtual void SetAlignMatrix(vtkMatrix4x4*);
    vtkGetObjectMacro(AlignMatrix, vtkMatrix4x4);

protected:
    vtkPclIterativeClosestPointWithNormals() = default;
    ~vtkPclIterativeClosestPointWithNormals() override;

    int RequestData(vtkInformation* request, vtkInformationVector** inputVector,
                    vtkInformationVector* outputVector) override;
    // VTK error, identity as AlignMatrix, empty output.
    int Refuse(const char* why);

    vtkPolyData* Target = nullptr;
    int CorrespondenceEstimationMethod = 0;
    double CorrespondenceEstimationThreshold = 10.0;
    int CorrespondenceRejectionMethod = 0;
    double CorrespondenceRejectionThreshold = 5.0;
    int MaximumIterations = 200;
    vtkMatrix4x4* AlignMatrix = nullptr;

private:
    vtkPclIterativeClosestPointWithNormals(const vtkPclIterativeClosestPointWithNormals&) = delete;
    void operator=(const vtkPclIterativeClosestPointWithNormals&) = delete;
};

#endif
