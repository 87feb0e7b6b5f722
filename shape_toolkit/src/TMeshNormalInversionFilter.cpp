/*
 * Runs vtkReverseSense on the active model. Parameter 1 turns on the reversal of each cell's point
 * order and parameter 2 the negation of normals; both default to on, so an unchanged dialog does
 * both.
 */
#include "TMeshNormalInversionFilter.h"

#include <vtkCellData.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkReverseSense.h>

TMeshNormalInversionFilter::TMeshNormalInversionFilter(QObject* parent) : TShapeFilter(parent)
{
    setFilterTexts(tr("Inverse Vertex Normals Filter"), 5, tr("Inverse Vertex Normals"),
                   tr("This filter reverses the order of polygonal cells and/or reverses the "
                      "direction of point and cell normals."));

    addModelParam("InputPolyData", tr("InputPolyData"), tr("InputPolyData"));
    addParam("Reverse cell ordering", tr("Reverse cell ordering"), tr("Reverse cell ordering."),
             TVP_BOOL, true)
        .checkBox();
    addParam("Reverse Normal Orientation", tr("Reverse Normal Orientation"),
             tr("Reverse Normal Orientation."), TVP_BOOL, true)
        .checkBox();
}

bool TMeshNormalInversionFilter::updateParamsFromEnv(TVelaDocument* doc)
{
    // A failed read of the active model refuses the run before the normals are looked at, and a
    // null model also gives false.
    if (!readActiveModel(doc, false))
        return false;
    // Without cell normals there is nothing to invert; the run is refused silently.
    vtkPolyData* model = paramPdge(0).modelPolyData;
    return model && model->GetCellData()->GetNormals();
}

void TMeshNormalInversionFilter::executeFilter(TVelaDocument*)
{
    vtkNew<vtkReverseSense> reverse;
    // With both switches off, the model passes through with its cells and normals unreversed.
    reverse->SetReverseCells(paramSet[1]->getParamValBool());
    reverse->SetReverseNormals(paramSet[2]->getParamValBool());
    runOnInputModel(reverse, "TMeshNormalInversionFilter::executeFilter");
}
