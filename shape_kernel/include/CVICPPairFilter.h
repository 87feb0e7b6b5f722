#ifndef CVICPPAIRFILTER_H
#define CVICPPAIRFILTER_H

#include "shapekernel_export.h"

#include <vtkPolyDataAlgorithm.h>

#include <vector>

class vtkMatrix4x4;
class CVPointCloud;

// Rigid alignment of the input point set onto Target by point-to-point ICP on random
// samples of at most 2000 points, with a 50 x 50 grid for the closest-point search and
// a closed-form step from a 3 x 3 SVD. After Update, GetAlignMatrix maps the input's
// points onto Target. Every run starts from the identity.
class SHAPEKERNEL_EXPORT CVICPPairFilter : public vtkPolyDataAlgorithm
{
public:
    static CVICPPairFilter* New();
    vtkTypeMacro(CVICPPairFilter, vtkPolyDataAlgorithm);
    void PrintSelf(ostream& os, vtkIndent indent) override;

    virtual void SetTarget(vtkPolyData* target);
    vtkGetObjectMacro(Target, vtkPolyData);
    // Includes Target's time, so changing the target's points makes Update run again.
    vtkMTimeType GetMTime() override;

    // Iteration limit of one run; below 1 no iteration is made.
    vtkSetMacro(loopNum, int);

    // Null until a run with a Target that has a points object; a new matrix per run.
    virtual void SetAlignMatrix(vtkMatrix4x4* matrix);
    vtkGetObjectMacro(AlignMatrix, vtkMatrix4x4);

    static constexpr int MaximumSampleSize = 2000;
    static constexpr int GridSize = 50;
    static constexpr int SlotsPerCell = 4;

protected:
    CVICPPairFilter();
    ~CVICPPairFilter() override;

    int RequestData(vtkInformation* request, vtkInformationVector** inputVector,
                    vtkInformationVector* outputVector) override;

private:
    CVICPPairFilter(const CVICPPairFilter&) = delete;
    void operator=(const CVICPPairFilter&) = delete;

    struct PointPair
    {
        float target[3];
        float source[3];
    };

    void RunIcp(CVPointCloud& reference, CVPointCloud& moving);
    // Forms the pairs of this iteration from the two samples.
    void PairSamples(const CVPointCloud& reference, const std::vector<float>& referenceSample,
                     int referenceSampleSize, const std::vector<float>& movingSample,
                     int movingSampleSize);
    // The rigid step from the current pairs; false when it is not a finite rotation.
    bool ComputeRigidStep(vtkMatrix4x4* step) const;
    double MeanSquaredPairDistance(vtkMatrix4x4* step) const;

    vtkPolyData* Target;
    int loopNum;
    vtkMatrix4x4* AlignMatrix;

    std::vector<PointPair> Pairs;
    int NumberOfPairs;
    int LoopLimit;
};

#endif
