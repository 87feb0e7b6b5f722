/*
 * Aligns the active model onto the other visible model. updateParamsFromEnv fills model slots 0
 * and 1, and executeFilter copies parameters 2 to 7 into TOrloIcpAligner::Settings and runs align.
 * It then moves the active element by the returned matrix and appends it as a result.
 */
#include "TOrloPairwiseICP.h"

#include "TOrloIcpAligner.h"
#include "TVelaDocument.h"
#include "VTKUtil.h"

#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

TOrloPairwiseICP::TOrloPairwiseICP(QObject* parent) : TShapeFilter(parent)
{
    setFilterTexts(tr("TOrloPairwiseICP"), 2, tr("Pairwise ICP with graph optimization"),
                   tr("Pairwise ICP with graph optimization"));

    addModelParam("InputPolyData", tr("InputPolyData"), tr("PolyData to be aligned.")).label();
    addModelParam("Target", tr("Target"),
                  tr("PolyData to be a target. This polydata doesn't move."))
        .label();
    // 2 IterationLoop 300, 3 SamplingDensity, 4 normspace_sample, 5 thr_kind,
    // 6 culling_percentage, 7 thr_value 100.0: TCompleteICP sets them by index.
    addIcpSettings(300, 100.0);
}

bool TOrloPairwiseICP::updateParamsFromEnv(TVelaDocument* doc)
{
    // Any failed check refuses the run before a parameter is touched.
    if (!doc || !checkEnvActivePdge(doc, true) ||
        !checkEnvVisiblePdgeList(doc, 2, 2, true, false, false))
        return false;
    const int activeId = doc->getActivePdgeObjId();
    // The active model fills slot 0 and each other visible model fills slot 1, so with two visible
    // models the non-active one becomes the fixed target.
    for (const TVDPolyDataGroupElement& e : createParamValVisiblePdgeList(doc))
        paramSet[e.objId == activeId ? 0 : 1]->setParamValPdge(e);
    return true;
}

void TOrloPairwiseICP::executeFilter(TVelaDocument*)
{
    const char* function = "TOrloPairwiseICP::executeFilter";
    TVDPolyDataGroupElement moved = paramPdge(0);
    TOrloIcpAligner::Settings settings;
    // Indices 2 to 7 follow the order in which addIcpSettings registers them, as listed in the
    // constructor.
    settings.iterations = paramSet[2]->getParamValInt();
    settings.density = paramSet[3]->getParamValFloat();
    settings.normalSpace = paramSet[4]->getParamValBool();
    settings.boundKind = paramSet[5]->getParamValInt();
    settings.cullPercent = paramSet[6]->getParamValInt();
    settings.boundValue = paramSet[7]->getParamValFloat();

    vtkNew<vtkMatrix4x4> pose;
    bool paired = true;
    const TVDPolyDataGroupElement target = paramPdge(1);
    // A non-finite pose from the engine ends the run with a warning and no result.
    if (!TOrloIcpAligner::align(moved.modelPolyData, target.modelPolyData, settings, pose, &paired))
    {
        qWarning("%s(): the ICP engine gave no valid motion, no result.", function);
        return;
    }
    if (!paired && moved.modelPolyData && moved.modelPolyData->GetNumberOfPoints() > 0)
    {
        // An unmoved copy would look aligned. (A model without points is refused as
        // a result without points below.)
        qWarning("%s(): no point pair between '%s' and '%s', no result.", function,
                 qUtf8Printable(moved.name), qUtf8Printable(target.name));
        return;
    }
    vtkNew<vtkTransform> motion;
    motion->SetMatrix(pose);
    // The whole rigid motion moves the points, their normals and the markers alike.
    VTKUtil::applyTransformToPdge(&moved, motion, &vtkObjects);
    // The transformed polydata of the moved element becomes the result appended for that element.
    appendModelResult(moved, moved.modelPolyData, function);
}
