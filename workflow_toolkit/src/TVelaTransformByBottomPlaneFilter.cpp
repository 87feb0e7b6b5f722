#include "TVelaTransformByBottomPlaneFilter.h"

#include "VTKUtil.h"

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
const char* const finderId = "TVelaMarkerFindPlaneFilter";

bool isFinite(const double v[3])
{
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}
} // namespace

TVelaTransformByBottomPlaneFilter::TVelaTransformByBottomPlaneFilter(QObject* parent)
    : TWorkflowFilter(parent)
{
    setFilterTexts(tr("VelaTransformByBottomPlaneFilter"), 0, 3,
                   tr("Find Bottom and Transform Model on the Plane"),
                   tr("Find the bottom plane and transform the model on the plane.-long desc"));
    finder = createLifeLongStep(finderId);
    addModelParam("InputPolyData", tr("InputPolyData"), tr("InputPolyData"));
    addFinderParam("InlierThreshold", tr("InlierThreshold"),
                   tr("Specify a threshold.A point is regarded as an inlier for the plane "
                      "fitting if its distance is shorter than this parameter."),
                   TVP_DOUBLE, 0.2);
    addFinderParam("MinimumInlierPoints", tr("MinimumInlierPoints"),
                   tr("Specify the minimum numbers of inliers for a plane."), TVP_INT, 6);
    addFinderParam("FindMultiplePlanes", tr("FindMultiplePlanes"),
                   tr("Specify whether it finds multiple planes or not."), TVP_BOOL, false);
    addFinderParam("InlierShareRatio", tr("InlierShareRatio"), tr("InlierShareRatio - long desc"),
                   TVP_DOUBLE, 0.9);
}

void TVelaTransformByBottomPlaneFilter::addFinderParam(const char* key, const QString& dispName,
                                                       const QString& desc, TVPParamType type,
                                                       const QVariant& value)
{
    if (const TVelaParameter* source = finder ? finder->getParam(key) : nullptr)
    {
        paramSet.append(new TVelaParameter(*source));
        return;
    }
    TVelaParameter* p = addParam(key, dispName, desc, type, value);
    const QString k = key;
    if (type == TVP_BOOL)
    {
        p->setRepType(TVP_REP_CHECK_BOX);
        return;
    }
    p->setRepType(TVP_REP_LINE_EDIT);
    if (k == "InlierThreshold")
        p->setRepValDoubleLineEdit(0.0, 100000000.0);
    else if (k == "MinimumInlierPoints")
        p->setRepValIntLineEdit(0, 100000000);
    else
        p->setRepValDoubleLineEdit(0.0, 1.0);
}

QStringList TVelaTransformByBottomPlaneFilter::stepIds()
{
    return {finderId};
}

bool TVelaTransformByBottomPlaneFilter::updateParamsFromEnv(TVelaDocument* doc)
{
    return checkDocumentAndSteps(doc) && readActiveModel(doc, true, true);
}

void TVelaTransformByBottomPlaneFilter::planeFrameInverse(const double n[3], const double o[3],
                                                          vtkMatrix4x4* inverse)
{
    double normal[3] = {n[0], n[1], n[2]};
    double a[3];
    double b[3];
    vtkMath::Perpendiculars(normal, a, b, vtkMath::Pi() / 2.0);
    vtkNew<vtkMatrix4x4> frame;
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
    if (!step(finder, finderId)
             .set(0, "InputPolyData", paramSet[0]->getParamVal())
             .set(1, "InlierThreshold", paramSet[1]->getParamVal())
             .set(2, "MinimumInlierPoints", paramSet[2]->getParamVal())
             .set(3, "FindMultiplePlanes", paramSet[3]->getParamVal())
             .set(4, "InlierShareRatio", paramSet[4]->getParamVal())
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
        warnRun("the finder gave no usable plane");
        return;
    }

    vtkNew<vtkMatrix4x4> toFrame;
    planeFrameInverse(n, o, toFrame);
    vtkNew<vtkMatrixToLinearTransform> transform;
    transform->SetInput(toFrame);

    vtkNew<vtkTransformPolyDataFilter> side;
    side->SetInputData(moved.modelPolyData);
    side->SetTransform(transform);
    vtkNew<vtkCenterOfMass> center;
    center->SetInputConnection(side->GetOutputPort());
    center->SetUseScalarsAsWeights(false);
    center->Update();
    if (center->GetCenter()[1] < 0.0)
    {
        const double reversed[3] = {-n[0], -n[1], -n[2]};
        planeFrameInverse(reversed, o, toFrame);
    }
    VTKUtil::applyTransformToPdge(&moved, transform, &vtkObjects);
    appendResult(moved);
}
