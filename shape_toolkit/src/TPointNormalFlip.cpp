/*
 * Flips the point normals of the active model with vtkPointNormalFlipFilter through
 * runOnInputModel.
 */
#include "TPointNormalFlip.h"

#include "vtkPointNormalFlipFilter.h"

#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>

#include <iostream>

TPointNormalFlip::TPointNormalFlip(QObject* parent) : TShapeFilter(parent)
{
    setFilterTexts(tr("Flip Point Normals Filter"), 1, tr("Flip Point Normals"),
                   tr("Do Flip Point Normals."));
    addModelParam("InputPolyData", tr("InputPolyData"), tr("InputPolyData"));
}

bool TPointNormalFlip::updateParamsFromEnv(TVelaDocument* doc)
{
    return readActiveModel(doc, false);
}

void TPointNormalFlip::executeFilter(TVelaDocument*)
{
    vtkPolyData* model = paramPdge(0).modelPolyData;
    // Checked at run time rather than in updateParamsFromEnv: a missing model or missing point
    // normals prints a message to standard output and adds no result.
    if (!model || !model->GetPointData()->GetNormals())
    {
        std::cout << "Normal이 존재하지 않습니다.\n" << std::flush;
        return;
    }
    vtkNew<vtkPointNormalFlipFilter> flip;
    runOnInputModel(flip, "TPointNormalFlip::executeFilter");
}
