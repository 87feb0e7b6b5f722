#include "TOrloPairwiseICP.h"

#include "TOrloIcpAligner.h"
#include "TVelaDocument.h"
#include "VTKUtil.h"

#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkTransform.h>

TOrloPairwiseICP::TOrloPairwiseICP(QObject* parent) : TShapeFilter(parent)
{
    setFilterTexts(tr("TOrloPairwiseICP"), 2, tr("Pairwise ICP with graph optimization"),
                   tr("Pairwise ICP with graph optimization"));

    addModelParam("InputPolyData", tr("InputPolyData"), tr("PolyData to be aligned.")).label();
    addModelParam("Target", tr("Target"),
                  tr("PolyData to be a target. This polydata doesn't move."))
        .label();
    addParam("IterationLoop", tr("IterationLoop"), tr("IterationLoop"), TVP_INT, 300)
        .intLineEdit(1, 1000);
    addParam("SamplingDensity", tr("Sampling Density"), tr("Sampling Density"), TVP_DOUBLE, 0.1)
        .doubleLineEdit(0.0, 1.0);
    addParam("normspace_sample", tr("normal-space sampling"), tr("normal-space sampling"), TVP_BOOL,
             true)
        .checkBox();
    addParam("thr_kind", tr("edge threshold kind"), tr("edge threshold kind"), TVP_INT, 0)
        .intComboBox({{tr("Relative"), 0, true}, {tr("Absolute"), 1, false}});
    addParam("culling_percentage", tr("culling percentage"), tr("culling percentage"), TVP_INT, 1)
        .intLineEdit(1, 100);
    addParam("thr_value", tr("edge threshold value"), tr("edge threshold value"), TVP_DOUBLE, 100.0)
        .doubleLineEdit(0.0, 1000000.0);
}

bool TOrloPairwiseICP::updateParamsFromEnv(TVelaDocument* doc)
{
    if (!doc || !checkEnvActivePdge(doc, true) ||
        !checkEnvVisiblePdgeList(doc, 2, 2, true, false, false))
        return false;
    const int activeId = doc->getActivePdgeObjId();
    for (const TVDPolyDataGroupElement& e : createParamValVisiblePdgeList(doc))
        paramSet[e.objId == activeId ? 0 : 1]->setParamValPdge(e);
    return true;
}

void TOrloPairwiseICP::executeFilter(TVelaDocument*)
{
    const char* function = "TOrloPairwiseICP::executeFilter";
    TVDPolyDataGroupElement moved = paramPdge(0);
    TOrloIcpAligner::Settings settings;
    settings.iterations = paramSet[2]->getParamValInt();
    settings.density = paramSet[3]->getParamValFloat();
    settings.normalSpace = paramSet[4]->getParamValBool();
    settings.boundKind = paramSet[5]->getParamValInt();
    settings.cullPercent = paramSet[6]->getParamValInt();
    settings.boundValue = paramSet[7]->getParamValFloat();

    vtkNew<vtkMatrix4x4> pose;
    if (!TOrloIcpAligner::align(moved.modelPolyData, paramPdge(1).modelPolyData, settings, pose))
    {
        qWarning("%s(): the ICP engine gave no valid motion, no result.", function);
        return;
    }
    vtkNew<vtkTransform> motion;
    motion->SetMatrix(pose);
    // The whole rigid motion moves the points, their normals and the markers alike.
    VTKUtil::applyTransformToPdge(&moved, motion, &vtkObjects);
    appendModelResult(moved, moved.modelPolyData, function);
}
