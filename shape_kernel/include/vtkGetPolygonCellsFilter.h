#ifndef VTKGETPOLYGONCELLSFILTER_H
#define VTKGETPOLYGONCELLSFILTER_H

#include "shapekernel_export.h"

#include <vtkPolyDataAlgorithm.h>

// Keeps only the polygons of a mesh and the points they use; output point ids follow
// the order of first use. Vertices, lines and strips are dropped. The request fails
// (RequestData returns 0) when the input has no points or no polygons.
class SHAPEKERNEL_EXPORT vtkGetPolygonCellsFilter : public vtkPolyDataAlgorithm
{
public:
    static vtkGetPolygonCellsFilter* New();
    vtkTypeMacro(vtkGetPolygonCellsFilter, vtkPolyDataAlgorithm);
    void PrintSelf(ostream& os, vtkIndent indent) override;

    // The per-point hook of the copy: passes the coordinates on unchanged.
    void OperateOnPoint(double in[3], double out[3]);

protected:
    vtkGetPolygonCellsFilter() = default;
    ~vtkGetPolygonCellsFilter() override = default;

    int RequestData(vtkInformation* request, vtkInformationVector** inputVector,
                    vtkInformationVector* outputVector) override;

private:
    vtkGetPolygonCellsFilter(const vtkGetPolygonCellsFilter&) = delete;
    void operator=(const vtkGetPolygonCellsFilter&) = delete;
};

#endif
