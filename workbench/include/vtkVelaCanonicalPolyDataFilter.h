#ifndef VTKVELACANONICALPOLYDATAFILTER_H
#define VTKVELACANONICALPOLYDATAFILTER_H

#include "workbench_export.h"

#include <vtkPolyDataAlgorithm.h>

// Brings any point set into the form the rest of the system expects: polygons and
// strips become triangles, and points without cells get one vertex cell each. A
// point set that is not poly data keeps its cells as VTK's geometry filter gives
// them (the outer faces of volume cells); one of vertex cells only, or of none, or
// with cells whose point lists cannot be checked against their kinds (polyhedra,
// higher-order cells of any order, lists that do not fit), becomes one vertex per
// point. An input whose cells or attribute arrays do not fit its points is refused
// with an error and an empty output.
class WORKBENCH_EXPORT vtkVelaCanonicalPolyDataFilter : public vtkPolyDataAlgorithm
{
public:
    static vtkVelaCanonicalPolyDataFilter* New();
    vtkTypeMacro(vtkVelaCanonicalPolyDataFilter, vtkPolyDataAlgorithm);
    void PrintSelf(ostream& os, vtkIndent indent) override;

protected:
    vtkVelaCanonicalPolyDataFilter() = default;
    ~vtkVelaCanonicalPolyDataFilter() override = default;

    int FillInputPortInformation(int port, vtkInformation* info) override;
    int RequestData(vtkInformation* request, vtkInformationVector** inputVector,
                    vtkInformationVector* outputVector) override;

private:
    vtkVelaCanonicalPolyDataFilter(const vtkVelaCanonicalPolyDataFilter&) = delete;
    void operator=(const vtkVelaCanonicalPolyDataFilter&) = delete;
};

#endif
