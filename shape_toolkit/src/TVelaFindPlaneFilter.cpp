/*
 * Fits a plane to the active element's model. The constructor registers one model parameter and
 * the shared finder settings, and executeFilter passes that model to the base's findPlane.
 */
#include "TVelaFindPlaneFilter.h"

TVelaFindPlaneFilter::TVelaFindPlaneFilter(QObject* parent) : TFindPlaneFilterBase(parent)
{
    setFilterTexts(tr("FindPlaneFilter"), 3, tr("Find a best-fit plane"),
                   tr("Find a best-fit plane"));
    addModelParam("InputPolyData", tr("InputPolyData"), tr("InputPolyData"));
    addFinderSettings();
}

bool TVelaFindPlaneFilter::updateParamsFromEnv(TVelaDocument* doc)
{
    return readActiveModel(doc, true);
}

void TVelaFindPlaneFilter::executeFilter(TVelaDocument*)
{
    findPlane(paramPdge(0).modelPolyData, "TVelaFindPlaneFilter::executeFilter");
}
