#include "TFindPlaneFilterBase.h"

#include "PlaneFinderParams.h"
#include "TFiniteToleranceScope.h"
#include "TVelaParameter.h"
#include "vtkVelaFindPlaneFilter.h"

#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPlaneSource.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <climits>

namespace
{
// Half the side of the patch: L = the model's diagonal + 1, truncated, h = L / 2 + 1.
// A huge or infinite diagonal is clamped into the int range first.
int patchHalfSide(vtkPolyData* model)
{
    const double length = (model ? finiteBoundsLength(model) : 0.0) + 1.0;
    const int truncated = static_cast<int>(std::min(length, static_cast<double>(INT_MAX)));
    return truncated / 2 + 1;
}
} // namespace

TFindPlaneFilterBase::TFindPlaneFilterBase(QObject* parent) : TShapeFilter(parent) {}

void TFindPlaneFilterBase::addFinderSettings()
{
    // The texts go through the context of the filter itself (see addIcpSettings).
    PlaneFinderParams::addRows([this](auto&&... row) { return addParam(row...); },
                               metaObject()->className());
}

void TFindPlaneFilterBase::findPlane(vtkPolyData* points, const char* function)
{
    const TVDPolyDataGroupElement input = paramPdge(0);
    vtkNew<vtkVelaFindPlaneFilter> finder;
    finder->SetInputData(points);
    finder->SetInlierThreshold(paramSet[1]->getParamValDouble());
    finder->SetMinimumInlierPoints(paramSet[2]->getParamValInt());
    finder->SetFindMultiplePlanes(paramSet[3]->getParamValBool());
    finder->SetInlierShareRatio(paramSet[4]->getParamValDouble());
    const bool ran = points && updateAlgorithm(finder, function);
    const int found = ran ? finder->GetNumberOfPlanes() : 0;
    qDebug("%s(): # of found planes: %d", function, found);
    // A default plane would stand for a plane never found, and its patch would
    // replace the scan under Replacing.
    if (found < 1)
    {
        qWarning("%s(): no plane found, no result.", function);
        return;
    }

    vtkNew<vtkPlane> plane;
    registerVtkObject(plane);
    plane->SetOrigin(finder->GetPlane(0)->GetOrigin());
    plane->SetNormal(finder->GetPlane(0)->GetNormal());
    auto* planeResult = new TVelaParameter;
    planeResult->setParamType(TVP_VTK_PLANE);
    planeResult->setParamValVtkPlane(plane);
    outputResults.append(planeResult);

    const int h = patchHalfSide(input.modelPolyData);
    vtkNew<vtkPlaneSource> patch;
    patch->SetOrigin(-h, -h, 0.0);
    patch->SetPoint1(h, -h, 0.0);
    patch->SetPoint2(-h, h, 0.0);
    patch->SetNormal(plane->GetNormal());
    patch->SetCenter(plane->GetOrigin());
    patch->Update();
    vtkNew<vtkPolyData> copy;
    registerVtkObject(copy);
    copy->ShallowCopy(patch->GetOutput());
    appendModelResult(input, copy, function);
}
