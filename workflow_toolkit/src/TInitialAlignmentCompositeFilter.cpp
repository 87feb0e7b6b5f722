/*
 * Runs the Procrustes step on corresponding selections of a source and a target model. Its dialog
 * shows eight parameters copied from two steps created once in the constructor.
 * updateParamsFromEnv lets the Procrustes step, then the ICP step, read the document. It then
 * copies each step parameter's value and editor settings into its own parameter, checking the name
 * at each index. executeFilter hands parameters 0 to 3 to the Procrustes step and appends its
 * result.
 */
#include "TInitialAlignmentCompositeFilter.h"

#include "WorkflowStepIds.h"

namespace
{
// Converts to the target parameter's type for bool, int, float and double; other types pass
// through unchanged.
QVariant convertedValue(const QVariant& value, TVPParamType type)
{
    switch (type)
    {
    case TVP_BOOL:
        return value.toBool();
    case TVP_INT:
        return value.toInt();
    case TVP_FLOAT:
        return value.toFloat();
    case TVP_DOUBLE:
        return value.toDouble();
    default:
        return value;
    }
}

// Line-edit bounds of any numeric type, as doubles.
bool lineEditBounds(const TVelaParameter* p, double& min, double& max)
{
    // Returns false for non-numeric types, so the caller copies the whole representation instead.
    switch (p->getParamType())
    {
    case TVP_INT:
        min = p->getRepValIntLineEdit().min;
        max = p->getRepValIntLineEdit().max;
        return true;
    case TVP_LONG:
        min = p->getRepValLongLineEdit().min;
        max = p->getRepValLongLineEdit().max;
        return true;
    case TVP_FLOAT:
        min = p->getRepValFloatLineEdit().min;
        max = p->getRepValFloatLineEdit().max;
        return true;
    case TVP_DOUBLE:
        min = p->getRepValDoubleLineEdit().min;
        max = p->getRepValDoubleLineEdit().max;
        return true;
    default:
        return false;
    }
}

void setLineEditBounds(TVelaParameter* p, double min, double max)
{
    // A long parameter has no case here, so its bounds are left unchanged.
    switch (p->getParamType())
    {
    case TVP_INT:
        // static_cast truncates toward zero: double bounds 0.5 to 99.9 become 0 to 99.
        p->setRepValIntLineEdit(static_cast<int>(min), static_cast<int>(max));
        break;
    case TVP_FLOAT:
        p->setRepValFloatLineEdit(static_cast<float>(min), static_cast<float>(max));
        break;
    case TVP_DOUBLE:
        p->setRepValDoubleLineEdit(min, max);
        break;
    default:
        break;
    }
}
} // namespace

TInitialAlignmentCompositeFilter::TInitialAlignmentCompositeFilter(QObject* parent)
    : TWorkflowFilter(parent)
{
    setFilterTexts(tr("InitialAlignmentCompositeFilter"), 2,
                   tr("Align PolyData by Procrustes and PCL ICP"),
                   tr("Align PolyData by Procrustes and PCL ICP."));
    // Values and bounds come from the steps when the document is read.
    addParam("Source PolyData", tr("Source PolyData"), tr("PolyData to be aligned."), TVP_PDGE,
             QVariant())
        .label();
    addParam("Target PolyData", tr("Target PolyData"),
             tr("PolyData to be a target. This polydata doesn't move."), TVP_PDGE, QVariant())
        .label();
    addParam("StartFromCentroid", tr("StartFromCentroid"), tr("StartFromCentroid - desc"), TVP_BOOL,
             QVariant())
        .checkBox();
    // The combo box items come later from the Procrustes parameter's representation, copied in
    // mirror.
    addParam("TransformationMode", tr("Transformation Mode"), tr("TransformationMode - desc"),
             TVP_INT, QVariant())
        .get()
        ->setRepType(TVP_REP_COMBO_BOX);
    addParam("LeafSize", tr("LeafSize"), tr("LeafSize"), TVP_DOUBLE, QVariant())
        .get()
        ->setRepType(TVP_REP_LINE_EDIT);
    addParam("MaximumIterations", tr("MaximumIterations"), tr("MaximumIterations"), TVP_INT,
             QVariant())
        .get()
        ->setRepType(TVP_REP_LINE_EDIT);
    addParam("MaxCorrespondenceDistance", tr("MaxCorrespondenceDistance"),
             tr("MaxCorrespondenceDistance"), TVP_DOUBLE, QVariant())
        .get()
        ->setRepType(TVP_REP_LINE_EDIT);
    addParam("RANSACOutlierRejectionThreshold", tr("RANSACOutlierRejectionThreshold"),
             tr("RANSACOutlierRejectionThreshold"), TVP_DOUBLE, QVariant())
        .get()
        ->setRepType(TVP_REP_LINE_EDIT);
    procrustes = createLifeLongStep(StepId::procrustes);
    icp = createLifeLongStep(StepId::icp);
    // A null step is skipped here; updateParamsFromEnv refuses later when either step is null.
    for (TVelaFilter* s : {procrustes, icp})
        if (s)
            s->setOutputPolicy(TVF_REPLACING);
}

QStringList TInitialAlignmentCompositeFilter::requiredStepIds() const
{
    return {StepId::procrustes, StepId::icp};
}

bool TInitialAlignmentCompositeFilter::mirror(int own, TVelaFilter* source, int index,
                                              const char* key)
{
    // A missing index gives null here, and so does a parameter with another name at that index;
    // both are refused.
    const TVelaParameter* from = source->getParamSet()->value(index);
    if (!from || from->getName() != key)
    {
        warnRun(QString("step %1 has no parameter %2 \"%3\"")
                    .arg(QString::fromLatin1(source->metaObject()->className()))
                    .arg(index)
                    .arg(key),
                "updateParamsFromEnv");
        return false;
    }
    TVelaParameter* to = paramSet[own];
    // The value is converted to this parameter's own type, for example ICP's int MaximumIterations
    // into own parameter 5.
    to->setParamVal(convertedValue(from->getParamVal(), to->getParamType()));
    double min = 0.0;
    double max = 0.0;
    // An ICP int bound copied as is would leave a double editor with bounds 0..0.
    if (from->getRepType() == TVP_REP_LINE_EDIT && lineEditBounds(from, min, max))
        setLineEditBounds(to, min, max);
    else
        to->setRepVal(from->getRepVal());
    return true;
}

bool TInitialAlignmentCompositeFilter::updateParamsFromEnv(TVelaDocument* doc)
{
    if (!checkDocumentAndSteps(doc) || !procrustes || !icp)
        return false;
    // A Procrustes refusal stops here, before any parameter is copied.
    if (!procrustes->updateParamsFromEnv(doc))
        return false;
    // Only its values are read: a refusal here has shown its box and changes nothing.
    icp->updateParamsFromEnv(doc);
    // Copies in order and stops at the first mismatch. Own parameters 0 to 3 come from Procrustes
    // indices 0 to 3, and own parameters 4 to 7 come from ICP indices 2 to 5.
    return mirror(0, procrustes, 0, "InputPolyData") && mirror(1, procrustes, 1, "Target") &&
           mirror(2, procrustes, 2, "StartFromCentroid") &&
           mirror(3, procrustes, 3, "TransformationMode") && mirror(4, icp, 2, "LeafSize") &&
           mirror(5, icp, 3, "MaximumIterations") &&
           mirror(6, icp, 4, "MaxCorrespondenceDistance") && mirror(7, icp, 5, "MaximumSamples");
}

void TInitialAlignmentCompositeFilter::executeFilter(TVelaDocument* doc)
{
    // The step receives the source, the target, and the two settings copied from its own
    // parameters.
    if (!step(procrustes, StepId::procrustes)
             .set(0, "InputPolyData", paramSet[0]->getParamVal())
             .set(1, "Target", paramSet[1]->getParamVal())
             .set(2, "StartFromCentroid", paramSet[2]->getParamVal())
             .set(3, "TransformationMode", paramSet[3]->getParamVal())
             .run(doc))
        return;
    // Reached only when the step succeeded.
    appendResult(resultPdge(procrustes));
}
