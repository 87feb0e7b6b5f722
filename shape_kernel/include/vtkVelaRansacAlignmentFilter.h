#ifndef VTKVELARANSACALIGNMENTFILTER_H
#define VTKVELARANSACALIGNMENTFILTER_H

#include "shapekernel_export.h"

#include <vtkPolyDataAlgorithm.h>
#include <vtkSmartPointer.h>

#include <vector>

class vtkAbstractTransform;
class vtkLandmarkTransform;
class vtkOctreePointLocator;
class vtkPoints;
struct CenterPointInfo;

// Finds the rigid transform that brings a small point set (the input, such as the
// markers of one scan) onto Target without known correspondences: triples of point
// pairs of matching lengths whose midpoint triangles are congruent give a three-point
// fit, refined on every point that then lies near a target point. A sink: the result
// is read with GetNumberOfTransforms and GetTransform after Update.
class SHAPEKERNEL_EXPORT vtkVelaRansacAlignmentFilter : public vtkPolyDataAlgorithm
{
public:
    static vtkVelaRansacAlignmentFilter* New();
    vtkTypeMacro(vtkVelaRansacAlignmentFilter, vtkPolyDataAlgorithm);
    void PrintSelf(ostream& os, vtkIndent indent) override;

    virtual void SetTarget(vtkPolyData* target);
    vtkGetObjectMacro(Target, vtkPolyData);
    // Includes Target's time, so changing the target's points makes Update run again.
    vtkMTimeType GetMTime() override;

    vtkSetClampMacro(InlierThreshold, double, 1e-9, 1e8);
    vtkGetMacro(InlierThreshold, double);
    vtkSetClampMacro(MaximumRms, double, 1e-9, 1e8);
    vtkGetMacro(MaximumRms, double);
    vtkSetClampMacro(MinimumInlierPoints, int, 3, 2147483647);
    vtkGetMacro(MinimumInlierPoints, int);
    // Stored and printed only.
    vtkSetMacro(FindMultipleTransforms, bool);
    vtkGetMacro(FindMultipleTransforms, bool);
    // Stored and printed only.
    vtkSetClampMacro(InlierShareRatio, double, 0.0, 1.0);
    vtkGetMacro(InlierShareRatio, double);

    // 0 or 1 after a run.
    int GetNumberOfTransforms() const { return static_cast<int>(Transforms.size()); }
    // Maps input coordinates onto Target's; owned by the filter, released by its next run.
    vtkAbstractTransform* GetTransform(int index);

    // The set-up grows with the fourth power of the point count.
    static constexpr vtkIdType MaximumPoints = 2000;

protected:
    vtkVelaRansacAlignmentFilter();
    ~vtkVelaRansacAlignmentFilter() override;

    int RequestData(vtkInformation* request, vtkInformationVector** inputVector,
                    vtkInformationVector* outputVector) override;

private:
    vtkVelaRansacAlignmentFilter(const vtkVelaRansacAlignmentFilter&) = delete;
    void operator=(const vtkVelaRansacAlignmentFilter&) = delete;

    struct Refinement
    {
        int inliers = 0;
        double rms = 0.0;
    };

    bool CheckInput(vtkPolyData* input);
    void FindTransforms(vtkPolyData* input);
    // False (with a VTK error) when the candidate lists would grow too large.
    bool BuildCenterPointInfoStructure(vtkPoints* inputPoints, std::vector<CenterPointInfo>& in,
                                       std::vector<CenterPointInfo>& target);
    Refinement ImproveTransform(vtkLandmarkTransform* transform, vtkPoints* inputPoints,
                                vtkOctreePointLocator* locator) const;

    vtkPolyData* Target;
    double InlierThreshold;
    double MaximumRms;
    int MinimumInlierPoints;
    bool FindMultipleTransforms;
    double InlierShareRatio;

    std::vector<vtkSmartPointer<vtkAbstractTransform>> Transforms;
    std::vector<int> InlierSizes;
    std::vector<double> MatrixErrors;
};

#endif
