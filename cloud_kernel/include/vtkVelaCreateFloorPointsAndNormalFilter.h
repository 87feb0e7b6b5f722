#ifndef VTKVELACREATEFLOORPOINTSANDNORMALFILTER_H
#define VTKVELACREATEFLOORPOINTSANDNORMALFILTER_H

#include "cloudkernel_export.h"

#include <vtkPolyDataAlgorithm.h>

class vtkPlane;

// Creates "floor points": a square grid in the floor plane, kept where it lies inside the
// loop in which the plane cuts the input's Poisson surface, each point with the plane's
// negated unit normal, so that a later reconstruction closes the model at its floor.
class CLOUDKERNEL_EXPORT vtkVelaCreateFloorPointsAndNormalFilter : public vtkPolyDataAlgorithm
{
public:
    static vtkVelaCreateFloorPointsAndNormalFilter* New();
    vtkTypeMacro(vtkVelaCreateFloorPointsAndNormalFilter, vtkPolyDataAlgorithm);
    void PrintSelf(ostream& os, vtkIndent indent) override;

    // Holds a new plane; does not mark the filter modified, so call it before Update().
    void SetplaneCutter(double normal[3], double origin[3]);
    // A million grid cells at most: the selection step walks every one, in time and
    // memory that grow with the number of cells.
    vtkSetClampMacro(gridNum, int, 1, 1000);
    vtkGetMacro(gridNum, int);

protected:
    vtkVelaCreateFloorPointsAndNormalFilter() = default;
    ~vtkVelaCreateFloorPointsAndNormalFilter() override;

    int RequestData(vtkInformation* request, vtkInformationVector** inputVector,
                    vtkInformationVector* outputVector) override;

    vtkPlane* planeCutter = nullptr;
    int gridNum = 50;

private:
    vtkVelaCreateFloorPointsAndNormalFilter(const vtkVelaCreateFloorPointsAndNormalFilter&) =
        delete;
    void operator=(const vtkVelaCreateFloorPointsAndNormalFilter&) = delete;
};

#endif
