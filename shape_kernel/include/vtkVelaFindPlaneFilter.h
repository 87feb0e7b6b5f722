#ifndef VTKVELAFINDPLANEFILTER_H
#define VTKVELAFINDPLANEFILTER_H

#include "shapekernel_export.h"

#include <vtkPolyDataAlgorithm.h>
#include <vtkSmartPointer.h>

#include <vector>

class vtkPlane;
class vtkPoints;

// Finds the dominant plane of a point set by random sample consensus: planes through
// three random points are scored by their inliers (points closer than
// InlierThreshold) and the best is rescored and stored: its origin is the first point
// of the trial that found it. The search ends once a sample of three inliers of the
// best plane has almost surely been drawn, or after a budget of trials without
// improvement; either way, rounds of trials drawn from the best plane's inliers then
// run while they gain. A sink: the result is read with GetNumberOfPlanes and GetPlane
// after Update.
class SHAPEKERNEL_EXPORT vtkVelaFindPlaneFilter : public vtkPolyDataAlgorithm
{
public:
    static vtkVelaFindPlaneFilter* New();
    vtkTypeMacro(vtkVelaFindPlaneFilter, vtkPolyDataAlgorithm);
    void PrintSelf(ostream& os, vtkIndent indent) override;

    vtkSetClampMacro(InlierThreshold, double, 1e-9, 1e8);
    vtkGetMacro(InlierThreshold, double);
    vtkSetClampMacro(MinimumInlierPoints, int, 4, 2147483647);
    vtkGetMacro(MinimumInlierPoints, int);
    // Stored and printed only.
    vtkSetMacro(FindMultiplePlanes, bool);
    vtkGetMacro(FindMultiplePlanes, bool);
    // Stored and printed only.
    vtkSetClampMacro(InlierShareRatio, double, 0.0, 1.0);
    vtkGetMacro(InlierShareRatio, double);

    // 0 or 1 after a run.
    int GetNumberOfPlanes() const { return static_cast<int>(Planes.size()); }
    // Owned by the filter and released by its next run.
    vtkPlane* GetPlane(int index);

protected:
    vtkVelaFindPlaneFilter();
    ~vtkVelaFindPlaneFilter() override;

    int RequestData(vtkInformation* request, vtkInformationVector** inputVector,
                    vtkInformationVector* outputVector) override;

private:
    vtkVelaFindPlaneFilter(const vtkVelaFindPlaneFilter&) = delete;
    void operator=(const vtkVelaFindPlaneFilter&) = delete;

    void FindPlane(vtkPoints* points);

    double InlierThreshold;
    int MinimumInlierPoints;
    bool FindMultiplePlanes;
    double InlierShareRatio;

    std::vector<vtkSmartPointer<vtkPlane>> Planes;
    std::vector<int> InlierSizes;
    std::vector<double> PlaneErrors;
};

#endif
