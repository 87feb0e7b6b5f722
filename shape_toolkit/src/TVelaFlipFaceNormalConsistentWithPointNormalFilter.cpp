/*
 * Wraps the VTK filter that reverses faces to agree with their point normals. updateParamsFromEnv
 * reads the active model into parameter 0, and executeFilter runs the filter on it through
 * runOnInputModel.
 */
#include "TVelaFlipFaceNormalConsistentWithPointNormalFilter.h"

#include "vtkVelaFlipFaceNormalConsistentWithPointNormalFilter.h"

#include <vtkNew.h>

TVelaFlipFaceNormalConsistentWithPointNormalFilter::
    TVelaFlipFaceNormalConsistentWithPointNormalFilter(QObject* parent)
    : TShapeFilter(parent)
{
    setFilterTexts(tr("VelaFlipFaceNormalConsistentWithPointNormalFilter"), 1,
                   tr("Flip Face Normal with Point Normal"),
                   tr("Flip Face Normal with Point Noraml"));
    addModelParam("InputPolyData", tr("InputPolyData"), tr("InputPolyData"));
}

bool TVelaFlipFaceNormalConsistentWithPointNormalFilter::updateParamsFromEnv(TVelaDocument* doc)
{
    return readActiveModel(doc, false);
}

void TVelaFlipFaceNormalConsistentWithPointNormalFilter::executeFilter(TVelaDocument*)
{
    // A fresh filter is built on each run, so no input or setting carries over from an earlier
    // execution.
    vtkNew<vtkVelaFlipFaceNormalConsistentWithPointNormalFilter> faces;
    runOnInputModel(faces, "TVelaFlipFaceNormalConsistentWithPointNormalFilter::executeFilter");
}
