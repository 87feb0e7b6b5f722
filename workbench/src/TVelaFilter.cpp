/*
 * Supplies the shared run, check and result logic for workbench filters that process the models
 * stored in a document. execute wraps the virtual executeFilter: it first locks every stored model
 * that the model parameters name, then runs the filter, then unlocks those models. Results collect
 * in outputResults, and applyOutputResultsToEnv writes them into the document, either over the
 * model with the same object id or as a new model. The check* helpers test the document before a
 * run and return false after showing a warning box. showSettingDialog edits parameters and the
 * output policy through TVelaFilterSettingWidget. The filter owns its parameters, its results and
 * the VTK objects it registers, and frees them all on destruction.
 */
#include "TVelaFilter.h"

#include "TVelaDocument.h"
#include "TVelaFilterSettingWidget.h"
#include "TVelaParameter.h"
#include "VTKUtil.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <vtkDataArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>

#include <iostream>
#include <new>

namespace
{
// A stored model that a filter may use: present and not locked by another run.
const TVDPolyDataGroupElement* usablePdge(const TVelaDocument* doc, int objId)
{
    // A null document, an id with no stored model and a locked model all yield null, so callers
    // treat all three cases as unusable.
    const TVDPolyDataGroupElement* e = doc ? doc->getPdge(objId) : nullptr;
    return e && !e->lockFlag ? e : nullptr;
}

const TVDPolyDataGroupElement* usableActivePdge(const TVelaDocument* doc)
{
    return doc ? usablePdge(doc, doc->getActivePdgeObjId()) : nullptr;
}

// The object ids named by the model parameters, in list order.
QList<int> heldPdgeObjIds(const QList<TVelaParameter*>& params)
{
    QList<int> ids;
    for (const TVelaParameter* param : params)
    {
        // Only the two model parameter types add ids. The same id appears twice if two parameters
        // name the same model.
        if (param->getParamType() == TVP_PDGE)
            ids.append(param->getParamValPdge().objId);
        else if (param->getParamType() == TVP_PDGE_LIST)
            for (const TVDPolyDataGroupElement& e : param->getParamValPdgeList())
                ids.append(e.objId);
    }
    return ids;
}
} // namespace

TVelaFilter::TVelaFilter(QObject* parent)
    : QObject(parent), action(new QAction(this)), name("No Filter"), category1(0), category2(1),
      outputPolicy(TVF_ADDING)
{
    // The action carries its filter as data, so code that holds only the action can recover the
    // filter.
    action->setData(QVariant::fromValue(static_cast<QObject*>(this)));
}

TVelaFilter::~TVelaFilter()
{
    qDeleteAll(paramSet);
    qDeleteAll(outputResults);
    // Each of these objects was given an extra reference by registerVtkObject, and Delete drops
    // it.
    for (vtkObjectBase* obj : vtkObjects)
        obj->Delete();
}

bool TVelaFilter::updateParamsFromEnv(TVelaDocument*)
{
    // The base reads nothing from the document and always reports success.
    return true;
}

bool TVelaFilter::showParamSettingDialog(TVelaDocument*, QWidget* parent)
{
    return showSettingDialog(parent);
}

TVelaParameter* TVelaFilter::getParam(const QString& paramName) const
{
    for (TVelaParameter* param : paramSet)
        if (param->getName() == paramName)
            return param;
    return nullptr;
}

void TVelaFilter::clearOutputResults()
{
    qDeleteAll(outputResults);
    outputResults.clear();
}

void TVelaFilter::registerVtkObject(vtkObjectBase* obj)
{
    if (!obj)
        return;
    // The extra reference keeps the object alive after a local owner such as vtkNew goes out of
    // scope. The destructor releases it.
    obj->Register(nullptr);
    vtkObjects.append(obj);
}

void TVelaFilter::execute(TVelaDocument* doc)
{
    emit filterBegun(this);
    // Locked input models fail usablePdge, so the checks and parameter builders refuse them until
    // unlockPolyData runs.
    lockPolyData(doc);
    try
    {
        executeFilter(doc);
    }
    catch (const std::bad_alloc&)
    {
        // Settings at the edge of their range can ask VTK, PCL or the system for more
        // memory than there is: that fails the run, it must not end the host. Results
        // appended before the failure may be incomplete, so none is kept.
        clearOutputResults();
        qWarning("%s(): the filter \"%s\" ran out of memory, no result.", "TVelaFilter::execute",
                 qPrintable(name));
    }
    catch (...)
    {
        // Locked models would stay unusable for every later run.
        unlockPolyData(doc);
        // Rethrowing skips filterEnded, so listeners see a begin with no matching end.
        throw;
    }
    unlockPolyData(doc);
    // This is reached after a normal run and after an out-of-memory failure alike.
    emit filterEnded(this);
}

void TVelaFilter::lockPolyData(TVelaDocument* doc)
{
    if (!doc)
        return;
    for (int id : heldPdgeObjIds(paramSet))
    {
        // A model that is already locked is skipped and not recorded. That covers a lock from
        // another run and a duplicate id locked earlier in this loop. So unlockPolyData clears
        // only the locks this run set.
        if (usablePdge(doc, id))
        {
            doc->setPdgeLockFlag(id, true);
            lockedPdgeObjIds.append(id);
        }
    }
}

void TVelaFilter::unlockPolyData(TVelaDocument* doc)
{
    if (!doc)
        return;
    for (int id : lockedPdgeObjIds)
        if (doc->getPdge(id) && doc->getPdgeLockFlag(id))
            doc->setPdgeLockFlag(id, false);
    lockedPdgeObjIds.clear();
}

void TVelaFilter::applyOutputResultsToEnv(TVelaDocument* doc)
{
    qDebug("%s(): filter: %s", "TVelaFilter::applyOutputResultsToEnv", qPrintable(shortDesc));
    if (!doc)
        return;
    for (const TVelaParameter* result : outputResults)
    {
        TVDPolyDataGroupElement e = result->getParamValPdge();
        // Only single-model results that carry poly data are applied. Any other result is skipped
        // with a warning, and the remaining results are still applied.
        if (result->getParamType() != TVP_PDGE || !e.modelPolyData)
        {
            qWarning("%s(): Not supported output result", "TVelaFilter::applyOutputResultsToEnv");
            continue;
        }
        // This dumps the whole model to stderr for every applied result.
        e.modelPolyData->Print(std::cerr);
        // Replacing needs a stored model with the result's id. Otherwise, for example when that
        // model was removed during the run, the result is added even under the replacing policy.
        if (outputPolicy == TVF_REPLACING && doc->getPdge(e.objId))
        {
            // Locks belong to runs, not to results: the stored model keeps its flag.
            e.lockFlag = doc->getPdgeLockFlag(e.objId);
            doc->setPdge(e);
        }
        else
        {
            // The added element does not carry over the source model's id.
            e.objId = 0;
            doc->addPdge(e);
        }
    }
}

bool TVelaFilter::showSettingDialog(QWidget* parent)
{
    // exec runs an event loop in which the parent, and the dialog with it, may be destroyed. The
    // QPointer lets the check below detect that.
    QPointer<QDialog> dialog = new QDialog(parent);
    dialog->resize(400, 300);
    dialog->setWindowTitle(name + " Setting Dialog");
    auto* verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(6);
    verticalLayout->setContentsMargins(11, 11, 11, 11);
    auto* settingWidget = new TVelaFilterSettingWidget(this, dialog);
    settingWidget->setApplyButtonVisible(false);
    settingWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    verticalLayout->addWidget(settingWidget);
    auto* buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttonBox->setObjectName("buttonBox");
    QPushButton* okButton = buttonBox->button(QDialogButtonBox::Ok);
    okButton->setDefault(true);
    verticalLayout->addWidget(buttonBox);
    connect(buttonBox, &QDialogButtonBox::accepted, dialog.data(), &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, dialog.data(), &QDialog::reject);
    // Text the validators refuse must not become a parameter value.
    auto updateOkButton = [okButton, settingWidget]()
    { okButton->setEnabled(settingWidget->hasAcceptableInput()); };
    connect(settingWidget, &TVelaFilterSettingWidget::valueChanged, okButton, updateOkButton);
    // This sets the OK state once for the initial values, before any edit is made.
    updateOkButton();
    dialog->adjustSize();
    // The dialog cannot be shrunk below its laid-out size.
    dialog->setMinimumSize(dialog->size());

    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (!dialog)
        return false; // destroyed with its parent while it ran
    if (accepted)
    {
        // Values are copied only on accept, so Cancel leaves the parameters and the policy
        // unchanged. A value whose key names no parameter is ignored.
        outputPolicy = settingWidget->getOutputPolicy();
        const QMap<QString, QVariant> values = settingWidget->getParamValues();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            if (TVelaParameter* param = getParam(it.key()))
                param->setParamVal(it.value());
    }
    delete dialog;
    return accepted;
}

bool TVelaFilter::warn(const QString& message) const
{
    // Returning false lets each check fail in one statement with return warn(...).
    QMessageBox::warning(nullptr, name, message, QMessageBox::Ok);
    return false;
}

bool TVelaFilter::checkEnvActivePdge(const TVelaDocument* doc, bool requireVisible) const
{
    const TVDPolyDataGroupElement* active = usableActivePdge(doc);
    if (!active)
        return warn(tr("No unlocked active model."));
    if (requireVisible && !active->visibility)
        return warn(tr("The active model is not visible."));
    return true;
}

bool TVelaFilter::checkEnvActivePdgeMarker(const TVelaDocument* doc, bool requireVisible) const
{
    const TVDPolyDataGroupElement* active = usableActivePdge(doc);
    if (!active || !active->markerPolyData)
        return warn(tr("The active model has no marker."));
    if (requireVisible && !active->visibility)
        return warn(tr("The active model is not visible."));
    return true;
}

bool TVelaFilter::checkEnvActivePdgeModelSelection(const TVelaDocument* doc,
                                                   bool requireVisible) const
{
    const TVDPolyDataGroupElement* active = usableActivePdge(doc);
    if (!active || !active->modelSelection)
        return warn(tr("The active model has no selection."));
    if (requireVisible && !active->visibility)
        return warn(tr("The active model is not visible."));
    return true;
}

bool TVelaFilter::checkEnvVisiblePdgeList(const TVelaDocument* doc, int minCount, int maxCount,
                                          bool requireActiveVisible, bool requireSelection,
                                          bool requireMarker) const
{
    int count = 0;
    const int n = doc ? doc->getNumOfPdges() : 0;
    // Locked or hidden models are skipped rather than reported. The selection and marker rules
    // apply only to the models that are counted. For example, minCount 2 and maxCount 2 with three
    // visible unlocked models fails.
    for (int i = 0; i < n; ++i)
    {
        const TVDPolyDataGroupElement* e = usablePdge(doc, doc->getPdgeObjId(i));
        if (!e || !e->visibility)
            continue;
        if (requireSelection && !e->modelSelection)
            return warn(tr("Some visible models have no selection."));
        if (requireMarker && !e->markerPolyData)
            return warn(tr("Some visible models have no markers."));
        ++count;
    }
    // The count is tested only after every counted model has passed the selection and marker
    // tests.
    if (count < minCount || count > maxCount)
        return warn(tr("Too few or too many visible models."));
    if (requireActiveVisible)
    {
        const TVDPolyDataGroupElement* active = usableActivePdge(doc);
        if (!active || !active->visibility)
            return warn(tr("The active model is not visible."));
    }
    return true;
}

bool TVelaFilter::checkEnvPdgeSensorPositions(const TVDPolyDataGroupElement* e) const
{
    // Both the point array "ctw_indices" and the element's "model_ctw" entry must be present.
    if (!e || !e->modelPolyData || !e->modelPolyData->GetPointData()->GetArray("ctw_indices"))
        return warn(tr("No sensor position information."));
    if (!e->dataArrays.contains("model_ctw"))
        return warn(tr("No sensor position coordinates."));
    return true;
}

bool TVelaFilter::checkEnvPolyDataPointNormals(vtkPolyData* pd) const
{
    if (!pd || !pd->GetPointData()->GetNormals())
        return warn(tr("No point normals."));
    return true;
}

TVDPolyDataGroupElement TVelaFilter::createParamValActivePdge(const TVelaDocument* doc) const
{
    const TVDPolyDataGroupElement* active = usableActivePdge(doc);
    // With no usable active model, a default-constructed element is returned.
    return active ? *active : TVDPolyDataGroupElement();
}

QList<TVDPolyDataGroupElement>
TVelaFilter::createParamValVisiblePdgeList(const TVelaDocument* doc) const
{
    QList<TVDPolyDataGroupElement> list;
    const int n = doc ? doc->getNumOfPdges() : 0;
    for (int i = 0; i < n; ++i)
    {
        const TVDPolyDataGroupElement* e = usablePdge(doc, doc->getPdgeObjId(i));
        if (e && e->visibility)
            list.append(*e);
    }
    return list;
}

TVDPolyDataGroupElement TVelaFilter::createParamValPdge(const TVDPolyDataGroupElement& source,
                                                        vtkPolyData* newModel,
                                                        vtkSelection* newSelection)
{
    // The copy keeps the source's other fields, including objId, so the replacing policy writes
    // the result back over the source model.
    TVDPolyDataGroupElement e = source;
    e.modelPolyData = newModel;
    e.modelSelection = newSelection;
    // Under adding, the new model gets its own property, copied from the source when the source
    // has one. Registering it keeps the property alive after vtkNew goes out of scope. Under
    // replacing, the source's property is reused.
    if (outputPolicy == TVF_ADDING)
    {
        vtkNew<vtkProperty> property;
        if (source.modelProperty)
            VTKUtil::deepCopyProperty(property, source.modelProperty);
        VTKUtil::updatePropertyOfPolyDataInDefault(newModel, property);
        registerVtkObject(property);
        e.modelProperty = property;
    }
    return e;
}
