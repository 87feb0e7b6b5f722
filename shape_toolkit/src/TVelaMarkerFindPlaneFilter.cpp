/*
 * Fits a plane to the active element's marker points instead of its model. updateParamsFromEnv
 * stores the active element in parameter 0 only after checkEnvActivePdgeMarker accepts it.
 * executeFilter then passes that element's markerPolyData to the base's findPlane.
 */
#include "TVelaMarkerFindPlaneFilter.h"

#include "TVelaParameter.h"

TVelaMarkerFindPlaneFilter::TVelaMarkerFindPlaneFilter(QObject* parent)
    : TFindPlaneFilterBase(parent)
{
    setFilterTexts(tr("FindPlaneFilter"), 3, tr("Find a best-fit plane for markers"),
                   tr("Find a best-fit plane for markers"));
    addModelParam("InputPolyData", tr("Input PolyData"), tr("InputPolyData"));
    addFinderSettings();
}

bool TVelaMarkerFindPlaneFilter::updateParamsFromEnv(TVelaDocument* doc)
{
    if (!doc || !checkEnvActivePdgeMarker(doc, true))
        return false;
    paramSet[0]->setParamValPdge(createParamValActivePdge(doc));
    return true;
}

void TVelaMarkerFindPlaneFilter::executeFilter(TVelaDocument*)
{
    findPlane(paramPdge(0).markerPolyData, "TVelaMarkerFindPlaneFilter::executeFilter");
}
