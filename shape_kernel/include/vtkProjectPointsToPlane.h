#ifndef VTKPROJECTPOINTSTOPLANE_H
#define VTKPROJECTPOINTSTOPLANE_H

#include "shapekernel_export.h"

#include <vtkPolyDataAlgorithm.h>

// Flattens points onto a coordinate plane: the coordinate set to 0 is x when plane[0]
// is 0, else y when plane[1] is 0, else z. The output is a vertex cloud of the
// flattened points; the input's cells and data are not passed on.
class SHAPEKERNEL_EXPORT vtkProjectPointsToPlane : public vtkPolyDataAlgorithm
{
public:
    static vtkProjectPointsToPlane* New();
    vtkTypeMacro(vtkProjectPointsToPlane, vtkPolyDataAlgorithm);
    void PrintSelf(ostream& os, vtkIndent indent) override;

    vtkGetVector3Macro(plane, double);
    vtkSetVector3Macro(plane, double);

    // vtkAlgorithm::SINGLE_PRECISION, DOUBLE_PRECISION or DEFAULT_PRECISION (as the input).
    vtkSetClampMacro(OutputPointsPrecision, int, SINGLE_PRECISION, DEFAULT_PRECISION);
    vtkGetMacro(OutputPointsPrecision, int);

protected:
    vtkProjectPointsToPlane() = default;
    ~vtkProjectPointsToPlane() override = default;

    int FillInputPortInformation(int port, vtkInformation* info) override;
    int RequestData(vtkInformation* request, vtkInformationVector** inputVector,
                    vtkInformationVector* outputVector) override;

    double plane[3] = {1.0, 0.0, 1.0};
    int OutputPointsPrecision = DEFAULT_PRECISION;

private:
    vtkProjectPointsToPlane(const vtkProjectPointsToPlane&) = delete;
    void operator=(const vtkProjectPointsToPlane&) = delete;
};

#endif
