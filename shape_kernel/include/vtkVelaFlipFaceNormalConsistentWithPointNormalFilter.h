#ifndef VTKVELAFLIPFACENORMALCONSISTENTWITHPOINTNORMALFILTER_H
#define VTKVELAFLIPFACENORMALCONSISTENTWITHPOINTNORMALFILTER_H

#include "shapekernel_export.h"

#include <vtkPolyDataAlgorithm.h>

// Reverses each polygon whose vertex normals mostly point against its face normal
// (the normal of its first three points); a tie leaves the polygon as it is.
class SHAPEKERNEL_EXPORT vtkVelaFlipFaceNormalConsistentWithPointNormalFilter
    : public vtkPolyDataAlgorithm
{
public:
    static vtkVelaFlipFaceNormalConsistentWithPointNormalFilter* New();
    vtkTypeMacro(vtkVelaFlipFaceNormalConsistentWithPointNormalFilter, vtkPolyDataAlgorithm);
    void PrintSelf(ostream& os, vtkIndent indent) override;

protected:
    vtkVelaFlipFaceNormalConsistentWithPointNormalFilter() = default;
    ~vtkVelaFlipFaceNormalConsistentWithPointNormalFilter() override = default;

    int RequestData(vtkInformation* request, vtkInformationVector** inputVector,
                    vtkInformationVector* outputVector) override;

private:
    vtkVelaFlipFaceNormalConsistentWithPointNormalFilter(
        const vtkVelaFlipFaceNormalConsistentWithPointNormalFilter&) = delete;
    void operator=(const vtkVelaFlipFaceNormalConsistentWithPointNormalFilter&) = delete;
};

#endif
