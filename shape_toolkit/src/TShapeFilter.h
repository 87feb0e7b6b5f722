#ifndef TSHAPEFILTER_H
#define TSHAPEFILTER_H

#include "TShapeParamBuilder.h"
#include "TVelaFilter.h"

#include <QString>
#include <QVariant>

class vtkAbstractTransform;
class vtkAlgorithm;
class vtkCleanPolyData;
class vtkPolyDataAlgorithm;

// What every filter of the shape toolkit does the same way: its texts and
// categories, its parameter rows, the active-model precondition and the hand-over
// of an algorithm's output as a result model. It declares no meta-object of its
// own, so each filter's meta-object derives from TVelaFilter's directly and
// translates its texts in its own context (the callers pass them through tr()).
class TShapeFilter : public TVelaFilter
{
public:
    explicit TShapeFilter(QObject* parent);

protected:
    // The first category is 0 throughout the toolkit; the action shows the short
    // description and, as tooltip, the name, ".", a line break and the long one.
    void setFilterTexts(const QString& filterName, int secondCategory, const QString& shortText,
                        const QString& longText);

    // Appends a parameter without an editor; the builder adds one.
    TShapeParamBuilder addParam(const QString& internalName, const QString& dispName,
                                const QString& desc, TVPParamType type, const QVariant& value);
    // A model parameter, value empty until the document fills it.
    TShapeParamBuilder addModelParam(const QString& internalName, const QString& dispName,
                                     const QString& desc);
    // The six engine settings that the pairwise and the complete ICP declare alike,
    // in their order; the two filters differ only in these two defaults.
    void addIcpSettings(int iterations, double boundValue);

    // The "active model" precondition (visible as well when asked): false, silently
    // for a null document, else after the check's warning box; on success parameter
    // 0 holds the active model.
    bool readActiveModel(TVelaDocument* doc, bool requireVisible);

    TVDPolyDataGroupElement paramPdge(int index) const;

    // Parameters 1 to 7 of the filters over vtkCleanPolyData (ToleranceIsAbsolute ...
    // PointMerging) go to the setters of the same names.
    void passCleanSettings(vtkCleanPolyData* cleaner) const;

    // Updates the algorithm; false with a warning log, naming `function`, when it or
    // its executive reported a VTK error (VTK's own text still reaches its output
    // window).
    bool updateAlgorithm(vtkAlgorithm* algorithm, const char* function);

    // Appends the model `source` with the geometry `model` (no selection) as a
    // result. A model without points is no result: a warning log and false, so that
    // Replacing never swaps a model for an empty one.
    bool appendModelResult(const TVDPolyDataGroupElement& source, vtkPolyData* model,
                           const char* function);

    // Appends `model` moved by `motion` (its model and marker poly data, the new ones
    // held by this filter) as a result. Unlike appendModelResult it keeps the model's
    // selection and property: a rigid motion leaves both valid. A linear motion whose
    // matrix is not finite is no result: a warning log and false.
    bool appendMovedModel(TVDPolyDataGroupElement model, vtkAbstractTransform* motion,
                          const char* function);

    // The common run: the algorithm (its settings already given) on parameter 0's
    // model, its output handed back as a registered shallow copy. A cleaner's relative
    // tolerance follows the model's finite points (see TFiniteToleranceScope). False
    // when the algorithm failed or gave no points; nothing is appended then.
    bool runOnInputModel(vtkPolyDataAlgorithm* algorithm, const char* function);
};

#endif
