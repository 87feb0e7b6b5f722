#ifndef VTKMESHHOLEGROUPFILTER_H
#define VTKMESHHOLEGROUPFILTER_H

#include "shapekernel_export.h"

#include <vtkPolyDataAlgorithm.h>

// The hole-group stage over a mesh whose cells carry the id-type cell array
// "PointNumInCell": such a mesh passes unchanged; any other input gives an empty output.
class SHAPEKERNEL_EXPORT vtkMeshHoleGroupFilter : public vtkPolyDataAlgorithm
{
public:
    static vtkMeshHoleGroupFilter* New();
    vtkTypeMacro(vtkMeshHoleGroupFilter, vtkPolyDataAlgorithm);
    void PrintSelf(ostream& os, vtkIndent indent) override;

protected:
    vtkMeshHoleGroupFilter() = default;
    ~vtkMeshHoleGroupFilter() override = default;

    int RequestData(vtkInformation* request, vtkInformationVector** inputVector,
                    vtkInformationVector* outputVector) override;

private:
    vtkMeshHoleGroupFilter(const vtkMeshHoleGroupFilter&) = delete;
    void operator=(const vtkMeshHoleGroupFilter&) = delete;
};

#endif
