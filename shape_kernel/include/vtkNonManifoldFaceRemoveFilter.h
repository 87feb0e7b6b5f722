#ifndef VTKNONMANIFOLDFACEREMOVEFILTER_H
#define VTKNONMANIFOLDFACEREMOVEFILTER_H

#include "shapekernel_export.h"

#include <vtkPolyDataAlgorithm.h>

// Deletes every polygon that touches a non-manifold edge. When there is one, the
// output holds only the remaining polygons (with all points of the polygon-only mesh);
// otherwise the input passes unchanged.
class SHAPEKERNEL_EXPORT vtkNonManifoldFaceRemoveFilter : public vtkPolyDataAlgorithm
{
public:
    static vtkNonManifoldFaceRemoveFilter* New();
    vtkTypeMacro(vtkNonManifoldFaceRemoveFilter, vtkPolyDataAlgorithm);
    void PrintSelf(ostream& os, vtkIndent indent) override;

protected:
    vtkNonManifoldFaceRemoveFilter() = default;
    ~vtkNonManifoldFaceRemoveFilter() override = default;

    int RequestData(vtkInformation* request, vtkInformationVector** inputVector,
                    vtkInformationVector* outputVector) override;

private:
    vtkNonManifoldFaceRemoveFilter(const vtkNonManifoldFaceRemoveFilter&) = delete;
    void operator=(const vtkNonManifoldFaceRemoveFilter&) = delete;
};

#endif
