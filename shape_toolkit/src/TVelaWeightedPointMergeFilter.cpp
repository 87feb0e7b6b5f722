/*
 * Merges points of the active model that lie within Tolerance of each other. Parameter 0 holds the
 * element read by readActiveModel and parameter 1 the tolerance. executeFilter runs a fresh merge
 * filter on the model through runOnInputModel.
 */
#include "TVelaWeightedPointMergeFilter.h"

#include "vtkVelaWeightedPointMergeFilter.h"

#include <vtkNew.h>

TVelaWeightedPointMergeFilter::TVelaWeightedPointMergeFilter(QObject* parent) : TShapeFilter(parent)
{
    setFilterTexts(tr("VelaWeightedPointMergeFilter"), 1, tr("Merge points within specific radius"),
                   tr("Merge points within specific radius into their centroid"));
    addModelParam("InputPolyData", tr("InputPolyData"), tr("InputPolyData"));
    addParam("Tolerance", tr("Tolerance"),
             tr("Specify absolute tolerance for performing geometric operations."), TVP_DOUBLE, 1.0)
        .doubleLineEdit(0.0, 1000000.0);
}

bool TVelaWeightedPointMergeFilter::updateParamsFromEnv(TVelaDocument* doc)
{
    return readActiveModel(doc, true);
}

void TVelaWeightedPointMergeFilter::executeFilter(TVelaDocument*)
{
    vtkNew<vtkVelaWeightedPointMergeFilter> merge;
    // Tolerance is read by index 1, so it has to stay directly after the model parameter.
    merge->SetTolerance(paramSet[1]->getParamValDouble());
    runOnInputModel(merge, "TVelaWeightedPointMergeFilter::executeFilter");
}
