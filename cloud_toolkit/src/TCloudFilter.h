#ifndef TCLOUDFILTER_H
#define TCLOUDFILTER_H

#include "TToolkitFilter.h"

class vtkIdTypeArray;
class vtkMatrix4x4;

// What the cloud toolkit's filters share beyond the Workbench's toolkit filter: the
// input-model row, the preconditions asking for point normals or for the active
// and one other visible model, and moving a model by an alignment matrix. No
// meta-object of its own, so each filter translates in its own context.
class TCloudFilter : public TToolkitFilter
{
public:
    explicit TCloudFilter(QObject* parent);

protected:
    // Parameter 0 of the filters on the active model: "InputPolyData" throughout.
    void addInputModelParam();

    // The active model (visible as well when asked) whose poly data has point
    // normals. Without normals an information box titled with the filter's name
    // says so; false then, and false silently for a null document.
    bool readActiveModelWithNormals(TVelaDocument* doc, bool requireVisible);

    // Exactly two visible unlocked models, the active one among them: parameter 0 =
    // the active one, parameter 1 = the other.
    bool readActiveAndOtherVisibleModel(TVelaDocument* doc);

    // The point-to-point settings rows LeafSize, MaximumIterations,
    // MaxCorrespondenceDistance and MaximumSamples with their editors.
    void addPointToPointSettings(double leafSize, int iterations, double distance, int samples);

    // Aligns parameter 0's model onto parameter 1's by point-to-point ICP with the
    // settings in rows first .. first + 3 and gives the moved copy in `moved`
    // (selection cleared, new poly data held by this filter). False with a warning
    // log when the kernel failed or gave no usable matrix.
    bool alignPointToPoint(int first, TVDPolyDataGroupElement& moved, const char* function);

    // `moved` becomes a copy of source transformed by `matrix`. False with a
    // warning log, nothing changed, when the matrix is null or not finite.
    bool moveByMatrix(const TVDPolyDataGroupElement& source, vtkMatrix4x4* matrix,
                      TVDPolyDataGroupElement& moved, const char* function);

    // The faces of parameter 0's mesh with fewer reference points (parameter 1's)
    // near them than parameter 2 says: the hole finder's polygons with the cell
    // array "PointNumInCell", as a copy held by this filter. Null with a warning log
    // when the reference has no points (every face would be a hole), the finder
    // failed or it gave no points.
    vtkPolyData* findHoleFaces(const char* function);

    // Appends parameter 0's model with the geometry `mesh` and a cell selection of
    // `cells`, both held by this filter.
    void appendCellSelectionResult(vtkPolyData* mesh, vtkIdTypeArray* cells);

    // A text of this toolkit in the context of the filter's own class.
    QString text(const char* source) const;
};

#endif
