#ifndef TSHAPEFILTER_H
#define TSHAPEFILTER_H

#include "TShapeParamBuilder.h"
#include "TToolkitFilter.h"

class vtkAbstractTransform;
class vtkCleanPolyData;
class vtkPolyDataAlgorithm;

// The shape toolkit's part of its filters' common shape: the settings shared by
// its ICP filters and its cleaners, and a run whose cleaner tolerance follows the
// finite points. Texts, parameter rows, the active-model precondition and the
// result hand-over come from the Workbench's TToolkitFilter. No meta-object of its
// own, so each filter translates in its own context.
class TShapeFilter : public TToolkitFilter
{
public:
    explicit TShapeFilter(QObject* parent);

protected:
    // The six engine settings that the pairwise and the complete ICP declare alike,
    // in their order; the two filters differ only in these two defaults.
    void addIcpSettings(int iterations, double boundValue);

    // Parameters 1 to 7 of the filters over vtkCleanPolyData (ToleranceIsAbsolute ...
    // PointMerging) go to the setters of the same names.
    void passCleanSettings(vtkCleanPolyData* cleaner) const;

    // The common run of TToolkitFilter; a cleaner's relative tolerance follows the
    // model's finite points (see TFiniteToleranceScope). False when the algorithm
    // failed or gave no points; nothing is appended then.
    bool runOnInputModel(vtkPolyDataAlgorithm* algorithm, const char* function);

    // A merging cleaner with a tolerance gets a vtkSparseBucketPointLocator: VTK's
    // merge, in time that no longer grows with the tolerance.
    static void useSparseMergeLocator(vtkCleanPolyData* cleaner);

    // Appends `model` moved by `motion` (its model and marker poly data, the new ones
    // held by this filter) as a result. Unlike appendModelResult it keeps the model's
    // selection and property: a rigid motion leaves both valid.
    // False, with a warning log naming `function`, when the motion is not finite.
    bool appendMovedModel(TVDPolyDataGroupElement model, vtkAbstractTransform* motion,
                          const char* function);
};

#endif
