#ifndef VTKVELAQUANTIZEPOLYDATAPOINTS_H
#define VTKVELAQUANTIZEPOLYDATAPOINTS_H

#include "ShapeToolkitExport.h"
#include "TTriple.h"

#include <vtkCleanPolyData.h>

#include <memory>

// Moves every point to the mean of the input points in its voxel, then cleans like
// vtkCleanPolyData (with Tolerance 0, so points of one voxel merge into one). Voxels
// are QFactor-sized cells centred on the integer multiples of QFactor per axis.
// Points with non-finite coordinates, or too far out for a 64-bit grid index, have no
// voxel: they keep their position and take no part in any mean, and a relative
// tolerance is measured on the finite points alone.
class SHAPETOOLKIT_EXPORT vtkVelaQuantizePolyDataPoints : public vtkCleanPolyData
{
public:
    static vtkVelaQuantizePolyDataPoints* New();
    vtkTypeMacro(vtkVelaQuantizePolyDataPoints, vtkCleanPolyData);
    void PrintSelf(ostream& os, vtkIndent indent) override;

    // Voxel edge lengths along x, y and z.
    vtkSetClampMacro(QFactorX, double, 1e-5, VTK_FLOAT_MAX);
    vtkGetMacro(QFactorX, double);
    vtkSetClampMacro(QFactorY, double, 1e-5, VTK_FLOAT_MAX);
    vtkGetMacro(QFactorY, double);
    vtkSetClampMacro(QFactorZ, double, 1e-5, VTK_FLOAT_MAX);
    vtkGetMacro(QFactorZ, double);

    // The mean of the point's voxel; the point itself when it has none.
    void OperateOnPoint(double in[3], double out[3]) override;

protected:
    vtkVelaQuantizePolyDataPoints();
    ~vtkVelaQuantizePolyDataPoints() override;

    int RequestData(vtkInformation* request, vtkInformationVector** inputVector,
                    vtkInformationVector* outputVector) override;

    // Fills the voxel map with the running mean and count of every voxel's points.
    void buildHash(vtkPolyData* input);
    // False when the point has no voxel (see the class comment).
    bool voxelKey(const double p[3], TTriple& key) const;

    double QFactorX;
    double QFactorY;
    double QFactorZ;

private:
    struct VoxelMap;
    // Exists only while RequestData runs.
    std::unique_ptr<VoxelMap> Voxels;

    vtkVelaQuantizePolyDataPoints(const vtkVelaQuantizePolyDataPoints&) = delete;
    void operator=(const vtkVelaQuantizePolyDataPoints&) = delete;
};

#endif
