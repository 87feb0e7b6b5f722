/*
 * Wraps vtkVelaExtractPointCloudFilter: the constructor declares the input model parameter,
 * updateParamsFromEnv fills it from the active model, and executeFilter runs the extractor on it
 * through runOnInputModel.
 */
#include "TExtractPointCloudFilter.h"

#include "vtkVelaExtractPointCloudFilter.h"

#include <vtkNew.h>

TExtractPointCloudFilter::TExtractPointCloudFilter(QObject* parent) : TShapeFilter(parent)
{
    setFilterTexts(tr("ExtractPointCloudFilter"), 5, tr("Extract point cloud"),
                   tr("Do Extract point cloud from a Mesh."));
    addModelParam("InputPolyData", tr("InputPolyData"), tr("InputPolyData"));
}

bool TExtractPointCloudFilter::updateParamsFromEnv(TVelaDocument* doc)
{
    return readActiveModel(doc, true);
}

void TExtractPointCloudFilter::executeFilter(TVelaDocument*)
{
    vtkNew<vtkVelaExtractPointCloudFilter> extract;
    runOnInputModel(extract, "TExtractPointCloudFilter::executeFilter");
}
