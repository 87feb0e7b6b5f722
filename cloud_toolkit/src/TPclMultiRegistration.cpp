/*
 * Chains the ICP-and-merge filter over the visible models. updateParamsFromEnv rebuilds the
 * parameters as one model-choice row per visible model, followed by four shared settings, and
 * records which models the rows were built for. executeFilter checks that record against the
 * current visible models, copies the settings into the inner filter and feeds it one model at a
 * time. Each step's merge becomes the next step's target.
 */
#include "TPclMultiRegistration.h"

#include "TVelaDocument.h"
#include "TVelaParameter.h"
#include "TVelaToolkitMananger.h"

#include <QSet>

namespace
{
// LeafSize, MaximumIterations, MaxCorrespondenceDistance, MaximumSamples.
const int SETTINGS = 4;
// Where the inner filter keeps the same four.
const int INNER_SETTINGS_FIRST = 2;
} // namespace

// The inner filter is created by name; if creation fails or the object is not a TVelaFilter, this
// stays null and executeFilter adds nothing.
TPclMultiRegistration::TPclMultiRegistration(QObject* parent)
    : TCloudFilter(parent),
      inner(qobject_cast<TVelaFilter*>(
          TVelaToolkitMananger::getInst()->createObject("TpclICPandMerge", this)))
{
    setFilterTexts(tr("PclMultiRegistration"), 2, tr("Multi-registration"),
                   tr("Registration of multi-view data using PCL ICP"));
}

TPclMultiRegistration::~TPclMultiRegistration()
{
    delete inner;
}

bool TPclMultiRegistration::updateParamsFromEnv(TVelaDocument* doc)
{
    if (!doc || !checkEnvActivePdge(doc, true))
        return false;
    const QList<TVDPolyDataGroupElement> visible = createParamValVisiblePdgeList(doc);
    // The list is rebuilt from scratch, so indices never carry over: with three visible models,
    // the rows are 0 to 2 and the settings 3 to 6.
    qDeleteAll(paramSet);
    paramSet.clear();
    rowModelIds.clear();
    for (const TVDPolyDataGroupElement& e : visible)
        rowModelIds.append(e.objId);
    QList<TVPComboBoxItem<int>> items;
    for (int j = 0; j < visible.size(); ++j)
        items.append({visible[j].name, j, false});
    for (int i = 0; i < visible.size(); ++i)
    {
        QList<TVPComboBoxItem<int>> own = items;
        own[i].selected = true;
        const QString rowName = QString::asprintf("PolyData%d", i);
        // Each row starts on its own model, so a run without the dialog merges in
        // document order, as the dialog's choices do.
        addParam(rowName, rowName, QString(), TVP_INT, i).intComboBox(own);
    }
    addPointToPointSettings(1.0, 200, 2.0, 200);
    return true;
}

QList<int> TPclMultiRegistration::chosenOrder(const QList<TVDPolyDataGroupElement>& visible,
                                              const char* function) const
{
    const int n = visible.size();
    // The same count is not enough: a model shown and another hidden since would
    // shift every choice onto a different model.
    bool same = paramSet.size() == n + SETTINGS && rowModelIds.size() == n;
    for (int j = 0; same && j < n; ++j)
        same = visible[j].objId == rowModelIds[j];
    if (!same)
    {
        qWarning("%s(): the visible models no longer match the parameters, nothing added.",
                 function);
        return {};
    }
    // For three models chosen as 2, 0, 1 the order is {2, 0, 1}; the choices 0, 0, 1 give an empty
    // list. With no visible models the list is empty as well.
    QList<int> order;
    QSet<int> seen;
    for (int i = 0; i < n; ++i)
    {
        const int chosen = paramSet[i]->getParamValInt();
        if (chosen < 0 || chosen >= n || seen.contains(chosen))
        {
            qWarning("%s(): PolyData%d chooses model %d, which is out of range or chosen twice; "
                     "nothing added.",
                     function, i, chosen);
            return {};
        }
        seen.insert(chosen);
        order.append(chosen);
    }
    return order;
}

void TPclMultiRegistration::executeFilter(TVelaDocument* doc)
{
    const char* function = "TPclMultiRegistration::executeFilter";
    if (!inner)
    {
        qWarning("%s(): the filter TpclICPandMerge could not be created, nothing added.", function);
        return;
    }
    const QList<TVDPolyDataGroupElement> visible = createParamValVisiblePdgeList(doc);
    const int n = visible.size();
    const QList<int> order = chosenOrder(visible, function);
    if (order.isEmpty())
        return;
    // The settings go into the inner filter's slots 2 to 5 once, before the chain, and stay the
    // same for every step.
    QList<TVelaParameter*>& innerParams = *inner->getParamSet();
    for (int k = 0; k < SETTINGS; ++k)
        innerParams[INNER_SETTINGS_FIRST + k]->setParamVal(paramSet[n + k]->getParamVal());

    // With a single visible model the loop never runs and nothing is added. With order {2, 0, 1},
    // step 1 aligns model 0 onto model 2, and step 2 aligns model 1 onto that merge.
    TVDPolyDataGroupElement merged = visible[order[0]];
    for (int i = 1; i < n; ++i)
    {
        innerParams[0]->setParamValPdge(visible[order[i]]);
        innerParams[1]->setParamValPdge(merged);
        inner->execute(doc);
        if (inner->getNumOfOutputResults() < 1)
        {
            qWarning("%s(): step %d gave no merged model; the chain ends here.", function, i);
            return;
        }
        // Every intermediate merge is added to the document, so an early stop keeps the steps
        // already done.
        inner->applyOutputResultsToEnv(doc);
        merged = inner->getOutputResult(0)->getParamValPdge();
        // Cleared so that the next step's result count starts from zero and its result 0 is that
        // step's merge.
        inner->clearOutputResults();
    }
}
