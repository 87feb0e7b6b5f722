/*
 * Demonstrates the parameter editors. The constructor declares seven rows of assorted types
 * without editors, and showParamSettingDialog assigns each row a different editor just before the
 * dialog opens. updateParamsFromEnv fills only rows 0 and 6 from the document. executeFilter reads
 * only row 0 and returns a shallow copy of the active model.
 */
#include "TSampleFilter.h"

#include "TVelaParameter.h"

#include <vtkNew.h>
#include <vtkPolyData.h>

TSampleFilter::TSampleFilter(QObject* parent) : TShapeFilter(parent)
{
    setFilterTexts(tr("Parameter Setting Sample Filter"), 5, tr("Show Various Parameter Options"),
                   tr("Show various parameter setting options.\n\nWe know all. to give crisp "
                      "(rendered) surface definition."));
    addModelParam("InputPolyData", tr("InputPolyData"), tr("InputPolyData"));
    addParam("ComputePointNormals", tr("ComputePointNormals"),
             tr("Turn on/off the computation of point normals."), TVP_BOOL, true);
    // Despite its text, an int row: default 11, later edited within 10 to 100.
    addParam("ComputeCellNormals", tr("ComputeCellNormals"),
             tr("Turn on/off the computation of cell normals."), TVP_INT, 11);
    addParam("Splitting", tr("Splitting"), tr("Turn on/off the splitting of sharp edges."),
             TVP_DOUBLE, 15.5);
    addParam("FeatureAngle", tr("FeatureAngle"),
             tr("If the difference in angle across neighboring polygons is greater than this "
                "value, the shared edge is considered \"sharp\"."),
             TVP_DOUBLE, 30.0);
    addParam("Consistency", tr("Consistency"),
             tr("Turn on/off the enforcement of consistent polygon ordering."), TVP_INT, 3);
    // Row 6 holds a model list, filled with every visible model and later shown as a read-only
    // label.
    addParam("AutoOrientNormals", tr("AutoOrientNormals"),
             tr("This assumes a completely closed surface (i.e. no boundary edges) and no "
                "non-manifold edges. If these constraints do not hold, all bets are off."),
             TVP_PDGE_LIST, QVariant::fromValue(QList<TVDPolyDataGroupElement>()));
}

bool TSampleFilter::updateParamsFromEnv(TVelaDocument* doc)
{
    // Requires an active model and two or three visible models.
    if (!doc || !checkEnvActivePdge(doc, false) ||
        !checkEnvVisiblePdgeList(doc, 2, 3, true, false, false))
        return false;
    paramSet[0]->setParamValPdge(createParamValActivePdge(doc));
    paramSet[6]->setParamValPdgeList(createParamValVisiblePdgeList(doc));
    return true;
}

bool TSampleFilter::showParamSettingDialog(TVelaDocument*, QWidget* parent)
{
    // The model row gets no editor.
    paramSet[0]->setRepType(TVP_REP_NONE);
    TShapeParamBuilder(paramSet[1]).checkBox();
    TShapeParamBuilder(paramSet[2]).intLineEdit(10, 100);
    // Slider positions run from 0 to 180 in steps of 5 and pages of 20, over values 0.0 to 18.0;
    // the row's default of 15.5 lies within that range.
    paramSet[3]->setRepType(TVP_REP_SLIDER);
    paramSet[3]->setRepValDoubleSlider(0, 180, 5, 20, 0.0, 18.0);
    paramSet[4]->setRepType(TVP_REP_COMBO_BOX);
    // Row 4 is FeatureAngle, default 30.0; the item flagged true, "Value 3", carries the same
    // 30.0.
    paramSet[4]->setRepValDoubleComboBoxItemList({{tr("Value 1"), 0.25, false},
                                                  {tr("Value 2"), 39.0, false},
                                                  {tr("Value 3"), 30.0, true},
                                                  {tr("Value 4"), 99.9, false}});
    // Row 5 is Consistency, default 3; the item flagged true, WHITE, carries 3.
    TShapeParamBuilder(paramSet[5])
        .intComboBox({{tr("YELLOW"), 1, false}, {tr("BLACK"), 2, false}, {tr("WHITE"), 3, true}});
    TShapeParamBuilder(paramSet[6]).label();
    return showSettingDialog(parent);
}

void TSampleFilter::executeFilter(TVelaDocument*)
{
    const TVDPolyDataGroupElement input = paramPdge(0);
    vtkNew<vtkPolyData> copy;
    registerVtkObject(copy);
    // The copy shares the input's points and cells; only the new poly data object is registered
    // with the filter.
    copy->ShallowCopy(input.modelPolyData);
    appendModelResult(input, copy, "TSampleFilter::executeFilter");
}
