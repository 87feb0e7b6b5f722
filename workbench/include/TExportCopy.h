#ifndef TEXPORTCOPY_H
#define TEXPORTCOPY_H

#include "workbench_export.h"

#include <vtkSmartPointer.h>

class vtkDataObject;
class vtkPolyData;
class vtkProperty;

// What an export hands VTK in place of a document's data: new data objects, cell
// arrays, points and data arrays of their own over the same values, shared without
// copying them. VTK keeps state in those objects as it works: the traversal cursor of
// a cell array, the value ranges it caches in an array's information, the pipeline
// entries of a data object's information, the bounds of points. On the copy that state
// is the export's own, so the document is never changed by an export, one export
// never sees another's cursor or cache, and a view may draw the model meanwhile.
// The copy starts with no array information: what VTK cached in the model's arrays
// does not reach the file.
class WORKBENCH_EXPORT TExportCopy
{
public:
    static vtkSmartPointer<vtkPolyData> of(vtkPolyData* pd);
    // Poly data as above; the blocks of a multi-block set each copied so, with their
    // metadata; any other data set with points and data arrays of its own. Null for null.
    static vtkSmartPointer<vtkDataObject> of(vtkDataObject* obj);
    // A display property with the same values and textures of its own over copies of
    // their images: a texture keeps its graphics state for the one window that drew it
    // last, so an export's window must not draw the one a view draws. Null for null.
    static vtkSmartPointer<vtkProperty> of(vtkProperty* property);
};

#endif
