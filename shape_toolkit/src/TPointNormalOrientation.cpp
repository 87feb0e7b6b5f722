/*
 * Orients the point normals of the active model consistently with
 * vtkPointSetConsistentNormalOrientation, using parameter 1 as the neighbour count.
 * updateParamsFromEnv refuses models without point normals.
 */
#include "TPointNormalOrientation.h"

#include "TVelaDocument.h"
#include "vtkPointSetConsistentNormalOrientation.h"

#include <QMessageBox>

#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>

TPointNormalOrientation::TPointNormalOrientation(QObject* parent) : TShapeFilter(parent)
{
    setFilterTexts(tr("Consistent Point Normal Orientation Filter"), 1,
                   tr("Consistent Point Normal Orientation"),
                   tr("Do Consistent Point Normal Orientation."));
    addModelParam("InputPolyData", tr("InputPolyData"), tr("InputPolyData"));
    addParam("Neighbor Points Num", tr("Neighbor Points Num"), tr("Neighbor Points Num."), TVP_INT,
             10)
        .intLineEdit(1, 1000);
}

bool TPointNormalOrientation::updateParamsFromEnv(TVelaDocument* doc)
{
    // A null document or no active model refuses the run without any message.
    if (!doc || !checkEnvActivePdge(doc, false))
        return false;
    const TVDPolyDataGroupElement active = createParamValActivePdge(doc);
    // This check tells the user in a message box and leaves slot 0 unset; only a model with point
    // normals reaches setParamValPdge.
    if (!active.modelPolyData || !active.modelPolyData->GetPointData()->GetNormals())
    {
        QMessageBox::information(
            nullptr, name,
            tr("Active polygonal mesh has no normals for points. Calculate point normals first."),
            QMessageBox::Ok);
        return false;
    }
    paramSet[0]->setParamValPdge(active);
    return true;
}

void TPointNormalOrientation::executeFilter(TVelaDocument*)
{
    vtkNew<vtkPointSetConsistentNormalOrientation> orientation;
    orientation->SetNumberOfNeighbors(paramSet[1]->getParamValInt());
    runOnInputModel(orientation, "TPointNormalOrientation::executeFilter");
}
