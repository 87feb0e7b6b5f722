/*
 * Stands a model on the plane its markers lie on. A finder step, given this filter's own rows by
 * index, yields a plane; its normal is normalized and checked, then the world is mapped into the
 * plane's frame. The model's unweighted center in that frame decides the sign of the normal, so
 * the model ends up on the +Y side. The transformed element becomes the result.
 */
#include "TVelaTransformByBottomPlaneFilter.h"

#include "WorkflowStepIds.h"

#include "PlaneFinderParams.h"
#include "VTKUtil.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <vtkCenterOfMass.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkMatrixToLinearTransform.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPolyData.h>
#include <vtkTransformPolyDataFilter.h>

#include <cmath>

namespace
{
bool isFinite(const double v[3])
{
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}
} // namespace

TVelaTransformByBottomPlaneFilter::TVelaTransformByBottomPlaneFilter(QObject* parent)
    : TWorkflowFilter(parent)
{
    setFilterTexts(tr("VelaTransformByBottomPlaneFilter"), 3,
                   tr("Find Bottom and Transform Model on the Plane"),
                   tr("Find the bottom plane and transform the model on the plane.-long desc"));
    finder = createLifeLongStep(StepId::finder);
    // Parameter 0; the finder's rows follow it from index 1, the order in which executeFilter
    // copies them to the finder.
    addModelParam("InputPolyData", tr("InputPolyData"), tr("InputPolyData"));
    // The finder's own rows, translated in this filter's context.
    PlaneFinderParams::addRows([this](auto&&... row) { return addParam(row...); },
                               metaObject()->className());
}

QStringList TVelaTransformByBottomPlaneFilter::stepIds()
{
    return {StepId::finder};
}

bool TVelaTransformByBottomPlaneFilter::updateParamsFromEnv(TVelaDocument* doc)
{
    if (!checkDocumentAndSteps(doc) || !checkEnvActivePdgeMarker(doc, true))
        return false;
    const TVDPolyDataGroupElement active = createParamValActivePdge(doc);
    if (!hasMarkerPoints(active))
    {
        // An empty marker set counts as none: the Workbench's own refusal, in its
        // context, so that it shares the translation of the precondition check.
        QMessageBox::warning(
            nullptr, name,
            QCoreApplication::translate("TVelaFilter", "The active model has no marker."),
            QMessageBox::Ok);
        return false;
    }
    paramSet[0]->setParamValPdge(active);
    return true;
}

void TVelaTransformByBottomPlaneFilter::planeFrameInverse(const double n[3], const double o[3],
                                                          vtkMatrix4x4* inverse)
{
    double normal[3] = {n[0], n[1], n[2]};
    double a[3];
    double b[3];
    // Perpendiculars needs a writable vector, hence the copy; a and b come out as unit vectors
    // perpendicular to the normal and to each other.
    vtkMath::Perpendiculars(normal, a, b, vtkMath::Pi() / 2.0);
    vtkNew<vtkMatrix4x4> frame;
    // The columns b, n, a, o map plane coordinates to the world, so the inverse maps world points
    // into the plane frame: with n = (0,0,1) and o = (0,0,5), the point (0,0,7) lands at y = 2.
    for (int i = 0; i < 3; ++i)
    {
        frame->SetElement(i, 0, b[i]);
        frame->SetElement(i, 1, n[i]);
        frame->SetElement(i, 2, a[i]);
        frame->SetElement(i, 3, o[i]);
    }
    vtkMatrix4x4::Invert(frame, inverse);
}

void TVelaTransformByBottomPlaneFilter::executeFilter(TVelaDocument* doc)
{
    TVDPolyDataGroupElement moved = paramPdge(0);
    if (!moved.modelPolyData || moved.modelPolyData->GetNumberOfPoints() == 0)
    {
        warnRun("the model has no points");
        return;
    }
    if (!step(finder, StepId::finder)
             .set(0, "InputPolyData", paramSet[0]->getParamVal())
             .set(1, PlaneFinderParams::InlierThreshold, paramSet[1]->getParamVal())
             .set(2, PlaneFinderParams::MinimumInlierPoints, paramSet[2]->getParamVal())
             .set(3, PlaneFinderParams::FindMultiplePlanes, paramSet[3]->getParamVal())
             .set(4, PlaneFinderParams::InlierShareRatio, paramSet[4]->getParamVal())
             .run(doc))
        return;
    vtkPlane* plane = finder->getOutputResult(0)->getParamValVtkPlane();
    double n[3] = {0.0, 0.0, 0.0};
    double o[3] = {0.0, 0.0, 0.0};
    if (plane)
    {
        plane->GetNormal(n);
        plane->GetOrigin(o);
    }
    // A zero normal would make every point NaN, a longer one scale the model.
    if (!plane || !isFinite(n) || !isFinite(o) || vtkMath::Normalize(n) == 0.0 || !isFinite(n))
    {
        // Normalize returns the old length: (0,0,2) becomes (0,0,1) and passes, while (0,0,0)
        // returns 0 and ends the run here.
        warnStep(StepId::finder, "it gave no usable plane");
        return;
    }

    vtkNew<vtkMatrix4x4> toFrame;
    planeFrameInverse(n, o, toFrame);
    vtkNew<vtkMatrixToLinearTransform> transform;
    // The transform reads toFrame itself, so rewriting toFrame below also changes what is applied
    // at the end.
    transform->SetInput(toFrame);

    // A trial pass into the frame, used only to measure on which side the model lies.
    vtkNew<vtkTransformPolyDataFilter> side;
    side->SetInputData(moved.modelPolyData);
    side->SetTransform(transform);
    vtkNew<vtkCenterOfMass> center;
    center->SetInputConnection(side->GetOutputPort());
    center->SetUseScalarsAsWeights(false);
    center->Update();
    // A center at y = -3 means the model lies mostly behind the normal; rebuilding with -n puts
    // that center at y = +3.
    if (center->GetCenter()[1] < 0.0)
    {
        const double reversed[3] = {-n[0], -n[1], -n[2]};
        planeFrameInverse(reversed, o, toFrame);
    }
    VTKUtil::applyTransformToPdge(&moved, transform, &vtkObjects);
    appendResult(moved);
}
