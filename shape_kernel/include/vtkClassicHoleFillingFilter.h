#ifndef VTKCLASSICHOLEFILLINGFILTER_H
#define VTKCLASSICHOLEFILLINGFILTER_H

#include "shapekernel_export.h"

#include <vtkPolyDataAlgorithm.h>

// Closes the holes of a mesh up to holeSize and recomputes consistent, outward point
// normals (feature angle 60, so points on sharper edges are split).
class SHAPEKERNEL_EXPORT vtkClassicHoleFillingFilter : public vtkPolyDataAlgorithm
{
public:
    static vtkClassicHoleFillingFilter* New();
    vtkTypeMacro(vtkClassicHoleFillingFilter, vtkPolyDataAlgorithm);
    void PrintSelf(ostream& os, vtkIndent indent) override;

    // Largest hole to fill, as the radius of the hole's bounding circle.
    vtkSetClampMacro(holeSize, double, 0.0, VTK_DOUBLE_MAX);
    vtkGetMacro(holeSize, double);

protected:
    vtkClassicHoleFillingFilter() = default;
    ~vtkClassicHoleFillingFilter() override = default;

    int RequestData(vtkInformation* request, vtkInformationVector** inputVector,
                    vtkInformationVector* outputVector) override;

    double holeSize = 1.0;

private:
    vtkClassicHoleFillingFilter(const vtkClassicHoleFillingFilter&) = delete;
    void operator=(const vtkClassicHoleFillingFilter&) = delete;
};

#endif
