/*
 * Declares the greedy-projection triangulation filter's settings and their defaults; each setter
 * clamps its value into range and marks the filter modified only when the stored value changes,
 * and RequestData reads the stored values on the next Update().
 */
#ifndef VTKVELAFASTTRIANGULATIONMRB09FILTER_H
#define VTKVELAFASTTRIANGULATIONMRB09FILTER_H

#include "cloudkernel_export.h"

#include <vtkMath.h>
#include <vtkPolyDataAlgorithm.h>

// Greedy projection triangulation of a point set. Points with active normals use them;
// otherwise normals are estimated from the MaximumNearestNeighbors nearest points first.
// The output keeps every point (with its "Normals"), also points no triangle uses.
class CLOUDKERNEL_EXPORT vtkVelaFastTriangulationMRB09Filter : public vtkPolyDataAlgorithm
{
public:
    static vtkVelaFastTriangulationMRB09Filter* New();
    vtkTypeMacro(vtkVelaFastTriangulationMRB09Filter, vtkPolyDataAlgorithm);
    void PrintSelf(ostream& os, vtkIndent indent) override;

    // A value outside a clamp range is stored as the nearest bound: SetMaximumAngle(4.0) stores pi
    // (about 3.1416), SetMaximumNearestNeighbors(0) stores 1, SetSearchRadius(-2.0) stores 0.
    vtkSetClampMacro(SearchRadius, double, 0.0, VTK_DOUBLE_MAX);
    vtkGetMacro(SearchRadius, double);
    vtkSetClampMacro(Mu, double, 0.0, VTK_DOUBLE_MAX);
    vtkGetMacro(Mu, double);
    vtkSetClampMacro(MaximumNearestNeighbors, int, 1, VTK_INT_MAX);
    vtkGetMacro(MaximumNearestNeighbors, int);
    vtkSetClampMacro(MaximumSurfaceAngle, double, 0.0, vtkMath::Pi());
    vtkGetMacro(MaximumSurfaceAngle, double);
    vtkSetClampMacro(MinimumAngle, double, 0.0, vtkMath::Pi());
    vtkGetMacro(MinimumAngle, double);
    vtkSetClampMacro(MaximumAngle, double, 0.0, vtkMath::Pi());
    vtkGetMacro(MaximumAngle, double);
    vtkSetMacro(NormalConsistency, bool);
    vtkGetMacro(NormalConsistency, bool);

protected:
    vtkVelaFastTriangulationMRB09Filter() = default;
    ~vtkVelaFastTriangulationMRB09Filter() override = default;

    int RequestData(vtkInformation* request, vtkInformationVector** inputVector,
                    vtkInformationVector* outputVector) override;

    double SearchRadius = 0.5;
    double Mu = 2.5;
    int MaximumNearestNeighbors = 100;
    // The angles are in radians: pi/4 (45 degrees) here, pi/18 (10 degrees) for MinimumAngle and
    // 2*pi/3 (120 degrees) for MaximumAngle, each inside the clamp range of 0 to pi.
    double MaximumSurfaceAngle = 0.7853981633974483;
    double MinimumAngle = 0.17453292519943295;
    double MaximumAngle = 2.0943951023931953;
    bool NormalConsistency = false;

private:
    vtkVelaFastTriangulationMRB09Filter(const vtkVelaFastTriangulationMRB09Filter&) = delete;
    void operator=(const vtkVelaFastTriangulationMRB09Filter&) = delete;
};

#endif
