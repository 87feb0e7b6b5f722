#ifndef VTKPCLPOISSONRECONSTRUCTIONFILTER_H
#define VTKPCLPOISSONRECONSTRUCTIONFILTER_H

#include "cloudkernel_export.h"

#include <vtkPolyDataAlgorithm.h>

// Poisson surface reconstruction of points with active normals: a closed surface as
// points and polygons. Without normals the request fails and the output stays empty.
class CLOUDKERNEL_EXPORT vtkPclPoissonReconstructionFilter : public vtkPolyDataAlgorithm
{
public:
    static vtkPclPoissonReconstructionFilter* New();
    vtkTypeMacro(vtkPclPoissonReconstructionFilter, vtkPolyDataAlgorithm);
    void PrintSelf(ostream& os, vtkIndent indent) override;

    // Memory grows about eightfold per level; beyond 12 it exhausts a workstation.
    vtkSetClampMacro(depth, int, 1, 12);
    vtkGetMacro(depth, int);
    vtkSetClampMacro(solver_divide, int, 1, VTK_INT_MAX);
    vtkGetMacro(solver_divide, int);
    vtkSetClampMacro(iso_divide, int, 1, VTK_INT_MAX);
    vtkGetMacro(iso_divide, int);
    vtkSetClampMacro(point_weight, float, 0.0f, VTK_FLOAT_MAX);
    vtkGetMacro(point_weight, float);
    vtkSetClampMacro(scale, float, 1e-6f, VTK_FLOAT_MAX);
    vtkGetMacro(scale, float);
    vtkSetClampMacro(samplePerNode, float, 0.0f, VTK_FLOAT_MAX);
    vtkGetMacro(samplePerNode, float);
    vtkSetMacro(manifold, bool);
    vtkGetMacro(manifold, bool);

protected:
    vtkPclPoissonReconstructionFilter() = default;
    ~vtkPclPoissonReconstructionFilter() override = default;

    int RequestData(vtkInformation* request, vtkInformationVector** inputVector,
                    vtkInformationVector* outputVector) override;

    int depth = 10;
    int solver_divide = 6;
    int iso_divide = 6;
    float point_weight = 1.5f;
    float scale = 1.25f;
    float samplePerNode = 1.0f;
    bool manifold = true;

private:
    vtkPclPoissonReconstructionFilter(const vtkPclPoissonReconstructionFilter&) = delete;
    void operator=(const vtkPclPoissonReconstructionFilter&) = delete;
};

#endif
