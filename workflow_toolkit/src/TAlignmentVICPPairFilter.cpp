/*
 * Aligns the moving model onto a fixed target with CVICPPairFilter, which yields a 4x4 matrix.
 * updateParamsFromEnv reads both models and refuses, with a warning box, when either has no
 * points. executeFilter repeats that check without a box, runs the pair filter with the loop count
 * from parameter 2, and applies the matrix to the moving element. The moved element is appended as
 * the result.
 */
#include "TAlignmentVICPPairFilter.h"

#include "CVICPPairFilter.h"
#include "VTKUtil.h"

#include <QMessageBox>

#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

namespace
{
// False for a null poly data as well as for one with zero points.
bool hasPoints(const TVDPolyDataGroupElement& e)
{
    return e.modelPolyData && e.modelPolyData->GetNumberOfPoints() > 0;
}
} // namespace

TAlignmentVICPPairFilter::TAlignmentVICPPairFilter(QObject* parent) : TWorkflowFilter(parent)
{
    setFilterTexts(tr("TAlignmentVICPPairFilter"), 2, tr("Align point clouds based on VICPs"),
                   tr("Align point clouds based on VICPS"));
    addModelParam("InputPolyData", tr("InputPolyData"), tr("PolyData to be aligned.")).label();
    addModelParam("Target", tr("Target"),
                  tr("PolyData to be a target. This polydata doesn't move."))
        .label();
    // Parameter 2 is the loop count handed to SetloopNum: default 500, editor bounds 1 to 10000.
    addParam("Recursion Times", tr("Recursion Num"), tr("Recursion Times"), TVP_INT, 500)
        .intLineEdit(1, 10000);
}

bool TAlignmentVICPPairFilter::updateParamsFromEnv(TVelaDocument* doc)
{
    if (!checkDocumentAndSteps(doc) || !readMovingAndTarget(doc))
        return false;
    // The pair filter finds no matrix without target points.
    if (!hasPoints(paramPdge(0)) || !hasPoints(paramPdge(1)))
    {
        QMessageBox::warning(nullptr, name, tr("Both models should have points."), QMessageBox::Ok);
        return false;
    }
    return true;
}

void TAlignmentVICPPairFilter::executeFilter(TVelaDocument*)
{
    TVDPolyDataGroupElement moved = paramPdge(0);
    const TVDPolyDataGroupElement target = paramPdge(1);
    // The same condition as in updateParamsFromEnv, reported here through warnRun only, and with
    // no result.
    if (!hasPoints(moved) || !hasPoints(target))
    {
        warnRun("a model has no points");
        return;
    }
    vtkNew<CVICPPairFilter> pair;
    pair->SetInputData(moved.modelPolyData);
    pair->SetTarget(target.modelPolyData);
    pair->SetloopNum(paramSet[2]->getParamValInt());
    pair->Update();
    // A null matrix means no alignment was found; the method warns and appends nothing.
    vtkMatrix4x4* align = pair->GetAlignMatrix();
    if (!align)
    {
        warnRun("the pair filter found no matrix");
        return;
    }
    // Identity followed by Concatenate gives a transform equal to the pair filter's matrix.
    vtkNew<vtkTransform> transform;
    transform->Identity();
    transform->Concatenate(align);
    VTKUtil::applyTransformToPdge(&moved, transform, &vtkObjects);
    // Only the moving element is appended; the target is left as it was.
    appendResult(moved);
}
