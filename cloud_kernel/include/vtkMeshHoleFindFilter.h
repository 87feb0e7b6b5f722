#ifndef VTKMESHHOLEFINDFILTER_H
#define VTKMESHHOLEFINDFILTER_H

#include "cloudkernel_export.h"

#include <vtkPolyDataAlgorithm.h>

// Counts, for every polygon of a mesh (port 0), the reference points (port 1) within the
// polygon's shortest edge of its centre, and stores the count in the cell array
// "PointNumInCell" - 0 when it is not above holeThreshold, which marks a hole face. The
// output holds the mesh's polygons only; the array is not the active cell scalars.
class CLOUDKERNEL_EXPORT vtkMeshHoleFindFilter : public vtkPolyDataAlgorithm
{
public:
    static vtkMeshHoleFindFilter* New();
    vtkTypeMacro(vtkMeshHoleFindFilter, vtkPolyDataAlgorithm);
    void PrintSelf(ostream& os, vtkIndent indent) override;

    vtkSetClampMacro(holeThreshold, int, 0, VTK_INT_MAX);
    vtkGetMacro(holeThreshold, int);

protected:
    vtkMeshHoleFindFilter();
    ~vtkMeshHoleFindFilter() override = default;

    int FillInputPortInformation(int port, vtkInformation* info) override;
    int RequestData(vtkInformation* request, vtkInformationVector** inputVector,
                    vtkInformationVector* outputVector) override;

    int holeThreshold = 0;

private:
    vtkMeshHoleFindFilter(const vtkMeshHoleFindFilter&) = delete;
    void operator=(const vtkMeshHoleFindFilter&) = delete;
};

#endif
