#ifndef VTKPOINTSETNORMALESTIMATION_H
#define VTKPOINTSETNORMALESTIMATION_H

#include "cloudkernel_export.h"

#include <vtkKdTree.h>
#include <vtkPolyDataAlgorithm.h>

// Estimates a unit normal for every point from its neighbourhood (the k nearest points or
// a radius) and then makes the signs consistent across the set by propagating from seed
// points along the neighbour graph, crossing the most nearly parallel pairs first. The
// output is the kernel's point-set shape with "Normals"; nothing else of the input
// survives.
class CLOUDKERNEL_EXPORT vtkPointSetNormalEstimation : public vtkPolyDataAlgorithm
{
public:
    static vtkPointSetNormalEstimation* New();
    vtkTypeMacro(vtkPointSetNormalEstimation, vtkPolyDataAlgorithm);
    void PrintSelf(ostream& os, vtkIndent indent) override;

    // 0 fixed number of neighbours, 1 radius.
    vtkSetClampMacro(Mode, int, 0, 1);
    vtkGetMacro(Mode, int);
    void SetModeToFixedNumber() { this->SetMode(0); }
    void SetModeToRadius() { this->SetMode(1); }

    // A plane needs three points; the orientation pass searches three times as many, so
    // the upper bound keeps that product an int.
    vtkSetClampMacro(NumberOfNeighbors, unsigned int, 3, VTK_INT_MAX / 3);
    vtkGetMacro(NumberOfNeighbors, unsigned int);
    vtkSetClampMacro(Radius, float, 0.0f, VTK_FLOAT_MAX);
    vtkGetMacro(Radius, float);

    // Points of the last run whose neighbourhood gave no plane: their normals stay NaN,
    // as PCL leaves them. When no point got a normal the run reports an error and the
    // output is empty.
    vtkGetMacro(NumberOfPointsWithoutNormal, vtkIdType);

    // Kept and printed only; the neighbour searches use a tree of their own.
    virtual void SetKDTree(vtkKdTree*);
    vtkGetObjectMacro(KDTree, vtkKdTree);

protected:
    vtkPointSetNormalEstimation() = default;
    ~vtkPointSetNormalEstimation() override;

    int RequestData(vtkInformation* request, vtkInformationVector** inputVector,
                    vtkInformationVector* outputVector) override;

    int Mode = 0;
    unsigned int NumberOfNeighbors = 10;
    float Radius = 1.0f;
    vtkKdTree* KDTree = nullptr;
    vtkIdType NumberOfPointsWithoutNormal = 0;

private:
    vtkPointSetNormalEstimation(const vtkPointSetNormalEstimation&) = delete;
    void operator=(const vtkPointSetNormalEstimation&) = delete;
};

#endif
