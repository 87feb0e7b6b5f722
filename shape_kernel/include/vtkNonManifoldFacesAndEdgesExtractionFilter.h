#ifndef VTKNONMANIFOLDFACESANDEDGESEXTRACTIONFILTER_H
#define VTKNONMANIFOLDFACESANDEDGESEXTRACTIONFILTER_H

#include "shapekernel_export.h"

#include <vtkPolyDataAlgorithm.h>

class vtkIncrementalPointLocator;

// Finds the edges shared by three or more polygons (strips count as their triangles)
// and outputs them as lines, one per polygon at the edge. The id-type cell array
// "Face IDs" holds each line's polygon id (polygons first, then the strips'
// triangles); it is always present and the active cell scalars when not empty.
class SHAPEKERNEL_EXPORT vtkNonManifoldFacesAndEdgesExtractionFilter : public vtkPolyDataAlgorithm
{
public:
    static vtkNonManifoldFacesAndEdgesExtractionFilter* New();
    vtkTypeMacro(vtkNonManifoldFacesAndEdgesExtractionFilter, vtkPolyDataAlgorithm);
    void PrintSelf(ostream& os, vtkIndent indent) override;

    // Merges the end points of the output lines; a vtkMergePoints when none is set.
    void SetLocator(vtkIncrementalPointLocator* locator);
    vtkGetObjectMacro(Locator, vtkIncrementalPointLocator);
    void CreateDefaultLocator();

protected:
    vtkNonManifoldFacesAndEdgesExtractionFilter() = default;
    ~vtkNonManifoldFacesAndEdgesExtractionFilter() override;

    int RequestData(vtkInformation* request, vtkInformationVector** inputVector,
                    vtkInformationVector* outputVector) override;

    vtkIncrementalPointLocator* Locator = nullptr;

private:
    vtkNonManifoldFacesAndEdgesExtractionFilter(
        const vtkNonManifoldFacesAndEdgesExtractionFilter&) = delete;
    void operator=(const vtkNonManifoldFacesAndEdgesExtractionFilter&) = delete;
};

#endif
