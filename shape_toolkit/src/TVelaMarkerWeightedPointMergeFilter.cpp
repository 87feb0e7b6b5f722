/*
 * Merges nearby marker points of the active element and returns a copy of that element whose
 * markerPolyData is the merged set. updateParamsFromEnv stores the active element in parameter 0
 * once checkEnvActivePdgeMarker passes. executeFilter reads the tolerance from parameter 1, runs
 * the merge filter on the markers, and appends the new element to outputResults.
 */
#include "TVelaMarkerWeightedPointMergeFilter.h"

#include "TVelaParameter.h"
#include "vtkVelaWeightedPointMergeFilter.h"

#include <vtkNew.h>
#include <vtkPolyData.h>

TVelaMarkerWeightedPointMergeFilter::TVelaMarkerWeightedPointMergeFilter(QObject* parent)
    : TShapeFilter(parent)
{
    setFilterTexts(tr("VelaMarkerWeightedPointMergeFilter"), 1,
                   tr("Merge points within specific radius for marker models"),
                   tr("Merge points within specific radius into their centroid for marker models"));
    addModelParam("InputPolyData", tr("InputPolyData"), tr("InputPolyData"));
    // Tolerance is parameter 1 and is read by that index; its editor limits it to 0 through
    // 1000000.
    addParam("Tolerance", tr("Tolerance"),
             tr("Specify absolute tolerance for performing geometric operations."), TVP_DOUBLE, 1.0)
        .doubleLineEdit(0.0, 1000000.0);
}

bool TVelaMarkerWeightedPointMergeFilter::updateParamsFromEnv(TVelaDocument* doc)
{
    if (!doc || !checkEnvActivePdgeMarker(doc, true))
        return false;
    paramSet[0]->setParamValPdge(createParamValActivePdge(doc));
    return true;
}

void TVelaMarkerWeightedPointMergeFilter::executeFilter(TVelaDocument*)
{
    const char* const function = "TVelaMarkerWeightedPointMergeFilter::executeFilter";
    // The element is copied from parameter 0, so its model and other fields are the input's own.
    TVDPolyDataGroupElement result = paramPdge(0);
    vtkNew<vtkVelaWeightedPointMergeFilter> merge;
    merge->SetInputData(result.markerPolyData);
    merge->SetTolerance(paramSet[1]->getParamValDouble());
    // A null marker set returns before the filter is updated, and a failed update also returns, so
    // outputResults stays unchanged in both cases.
    if (!result.markerPolyData || !updateAlgorithm(merge, function))
        return;
    vtkNew<vtkPolyData> markers;
    registerVtkObject(markers);
    markers->ShallowCopy(merge->GetOutput());
    // Only the markers are new: geometry, selection and display property stay shared.
    result.markerPolyData = markers;
    auto* output = new TVelaParameter;
    output->setParamType(TVP_PDGE);
    output->setParamValPdge(result);
    outputResults.append(output);
}
