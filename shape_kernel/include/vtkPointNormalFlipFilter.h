#ifndef VTKPOINTNORMALFLIPFILTER_H
#define VTKPOINTNORMALFLIPFILTER_H

#include "shapekernel_export.h"

#include <vtkPolyDataAlgorithm.h>

// Negates every point normal. The output shares the input's geometry; its point
// normals are a new float "Normals" array. Without usable point normals the request
// fails (RequestData returns 0) and the output stays empty.
class SHAPEKERNEL_EXPORT vtkPointNormalFlipFilter : public vtkPolyDataAlgorithm
{
public:
    static vtkPointNormalFlipFilter* New();
    vtkTypeMacro(vtkPointNormalFlipFilter, vtkPolyDataAlgorithm);
    void PrintSelf(ostream& os, vtkIndent indent) override;

protected:
    vtkPointNormalFlipFilter() = default;
    ~vtkPointNormalFlipFilter() override = default;

    int RequestData(vtkInformation* request, vtkInformationVector** inputVector,
                    vtkInformationVector* outputVector) override;

private:
    vtkPointNormalFlipFilter(const vtkPointNormalFlipFilter&) = delete;
    void operator=(const vtkPointNormalFlipFilter&) = delete;
};

#endif
