#ifndef TTOOLKITFILTER_H
#define TTOOLKITFILTER_H

#include "TToolkitParamBuilder.h"
#include "TVelaFilter.h"
#include "workbench_export.h"

#include <QString>
#include <QVariant>

class vtkAlgorithm;
class vtkPolyData;
class vtkPolyDataAlgorithm;

// What the filters of several toolkits do the same way: their texts and
// categories, their parameter rows, the active-model precondition and the
// hand-over of an algorithm's output as a result model. It declares no
// meta-object of its own, so each filter's meta-object derives from TVelaFilter's
// directly and translates its texts in its own context (the callers pass them
// through tr()).
class WORKBENCH_EXPORT TToolkitFilter : public TVelaFilter
{
public:
    explicit TToolkitFilter(QObject* parent);

protected:
    // The first category is 0; the action shows the short description and, as
    // tooltip, the name, ".", a line break and the long one.
    void setFilterTexts(const QString& filterName, int secondCategory, const QString& shortText,
                        const QString& longText);

    // Appends a parameter without an editor; the builder adds one.
    TToolkitParamBuilder addParam(const QString& internalName, const QString& dispName,
                                  const QString& desc, TVPParamType type, const QVariant& value);
    // A model parameter, value empty until the document fills it.
    TToolkitParamBuilder addModelParam(const QString& internalName, const QString& dispName,
                                       const QString& desc);

    // The "active model" precondition (visible as well when asked): false, silently
    // for a null document, else after the check's warning box; on success parameter
    // 0 holds the active model.
    bool readActiveModel(TVelaDocument* doc, bool requireVisible);

    // Parameter `index`'s model, an empty element when there is no such parameter.
    TVDPolyDataGroupElement paramPdge(int index) const;

    // Updates the algorithm; false with a warning log, naming `function`, when it or
    // its executive reported a VTK error (VTK's own text still reaches its output
    // window).
    bool updateAlgorithm(vtkAlgorithm* algorithm, const char* function);

    // The one rule for every toolkit: a model without points is no result (a warning
    // log naming `function` and false).
    static bool hasResultPoints(vtkPolyData* model, const char* function);

    // Appends the element as a result. A model without points is no result: a warning
    // log naming `function` and false, so that Replacing never swaps a model for an
    // empty one.
    bool appendPdgeResult(const TVDPolyDataGroupElement& e, const char* function);
    // The model `source` with the geometry `model` (no selection), as appendPdgeResult.
    bool appendModelResult(const TVDPolyDataGroupElement& source, vtkPolyData* model,
                           const char* function);

    // The common run: the algorithm (its settings already given) on parameter 0's
    // model, its output handed back as a registered shallow copy. False when the
    // algorithm failed or gave no points; nothing is appended then.
    bool runOnInputModel(vtkPolyDataAlgorithm* algorithm, const char* function);

    // The registered shallow copy of the algorithm's output that runOnInputModel
    // hands on, for filters that adjust it before appending it.
    vtkPolyData* copyOutput(vtkPolyDataAlgorithm* algorithm);
};

#endif
