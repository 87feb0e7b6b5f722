#ifndef TVELAFILTER_H
#define TVELAFILTER_H

#include "TVDPolyDataGroupElement.h"
#include "workbench_export.h"

#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QWidget;
class TVelaDocument;
class TVelaParameter;
class vtkObjectBase;
class vtkPolyData;
class vtkSelection;

// How the results of a run enter the document.
enum TVFOutputPolicy
{
    TVF_ADDING = 0,   // each result model is added as a new model
    TVF_REPLACING = 1 // each result model replaces the model with its object id
};

// Category numbers are chosen by the toolkits; the base only stores them.
typedef int TVelaFilterCategory1;
typedef int TVelaFilterCategory2;

// Base of every filter a toolkit offers. A filter object serves one run: its
// constructor declares the parameters, updateParamsFromEnv reads the document,
// the settings dialog may edit them, execute runs executeFilter on locked inputs,
// and applyOutputResultsToEnv puts the results into the document.
class WORKBENCH_EXPORT TVelaFilter : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "9999")

public:
    explicit TVelaFilter(QObject* parent);
    ~TVelaFilter() override;

    // Fills the input parameters from the document; false refuses the run (the
    // check that failed has shown its message box).
    virtual bool updateParamsFromEnv(TVelaDocument* doc);
    // Lets the operator edit the parameters; false cancels the run.
    virtual bool showParamSettingDialog(TVelaDocument* doc, QWidget* parent);
    // The filter's work: reads paramSet and appends its results to outputResults.
    virtual void executeFilter(TVelaDocument* doc) = 0;

    const QString& getName() const { return name; }
    const QString& getShortDesc() const { return shortDesc; }
    const QString& getLongDesc() const { return longDesc; }
    TVelaFilterCategory1 getCategory1() const { return category1; }
    TVelaFilterCategory2 getCategory2() const { return category2; }
    QAction* getAction() const { return action; }

    int getOutputPolicy() const { return outputPolicy; }
    void setOutputPolicy(TVFOutputPolicy policy) { outputPolicy = policy; }

    // The list itself: subclasses and composites append to it and edit it.
    QList<TVelaParameter*>* getParamSet() { return &paramSet; }
    // The first input parameter of that name, null when none.
    TVelaParameter* getParam(const QString& paramName) const;

    int getNumOfOutputResults() const { return outputResults.size(); }
    // Null outside 0 .. count - 1: a failed run appends no result.
    TVelaParameter* getOutputResult(int index) const { return outputResults.value(index); }
    // Deletes the output results, so that a sub-filter can be run again.
    void clearOutputResults();

    // filterBegun, inputs locked, executeFilter, inputs unlocked, filterEnded. A run
    // that runs out of memory (std::bad_alloc) ends with no result and a warning log
    // naming the filter; other exceptions pass on after the inputs are unlocked.
    void execute(TVelaDocument* doc);
    // Adds the result models to the document or replaces the models they came from.
    void applyOutputResultsToEnv(TVelaDocument* doc);

signals:
    void filterBegun(TVelaFilter* nf);
    void filterProgressReported(TVelaFilter* nf, double progress);
    void filterEnded(TVelaFilter* nf);

protected:
    // Keeps one reference on obj until the filter is destroyed.
    void registerVtkObject(vtkObjectBase* obj);

    // Lock the models held by the model parameters for the run. Unlocking releases
    // only the models this filter locked, so a sub-filter run inside a composite
    // leaves the composite's inputs locked.
    void lockPolyData(TVelaDocument* doc);
    void unlockPolyData(TVelaDocument* doc);

    // The default settings dialog; on Ok the edited values and the output policy
    // are written back.
    bool showSettingDialog(QWidget* parent);

    // Preconditions: true when they hold, else a warning box titled with the
    // filter's name and false. Locked models count as absent.
    bool checkEnvActivePdge(const TVelaDocument* doc, bool requireVisible) const;
    bool checkEnvActivePdgeMarker(const TVelaDocument* doc, bool requireVisible) const;
    bool checkEnvActivePdgeModelSelection(const TVelaDocument* doc, bool requireVisible) const;
    bool checkEnvVisiblePdgeList(const TVelaDocument* doc, int minCount, int maxCount,
                                 bool requireActiveVisible, bool requireSelection,
                                 bool requireMarker) const;
    bool checkEnvPdgeSensorPositions(const TVDPolyDataGroupElement* e) const;
    bool checkEnvPolyDataPointNormals(vtkPolyData* pd) const;

    // Parameter builders.
    TVDPolyDataGroupElement createParamValActivePdge(const TVelaDocument* doc) const;
    QList<TVDPolyDataGroupElement> createParamValVisiblePdgeList(const TVelaDocument* doc) const;
    // A copy of source with new geometry and selection; under Adding it gets a new
    // property of the next default colour, held by this filter.
    TVDPolyDataGroupElement createParamValPdge(const TVDPolyDataGroupElement& source,
                                               vtkPolyData* newModel, vtkSelection* newSelection);

    QAction* action;
    QString name;
    QString shortDesc;
    QString longDesc;
    TVelaFilterCategory1 category1;
    TVelaFilterCategory2 category2;
    TVFOutputPolicy outputPolicy;
    QList<TVelaParameter*> paramSet;
    QList<TVelaParameter*> outputResults;
    QList<vtkObjectBase*> vtkObjects;

private:
    bool warn(const QString& message) const;

    // Models locked by the current run, in locking order.
    QList<int> lockedPdgeObjIds;
};

#endif
