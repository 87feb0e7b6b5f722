/*
 * Statistical outlier removal on the active model: the neighbour count and the standard-deviation
 * multiplier are set on a VTK wrapper, which runOnInputModel then runs on the input model.
 */
#include "TPclPointOutlierRemovalFilter.h"

#include "TVelaParameter.h"
#include "vtkPclStatisticalOutlierPointsRemovalFilter.h"

#include <vtkNew.h>

TPclPointOutlierRemovalFilter::TPclPointOutlierRemovalFilter(QObject* parent) : TCloudFilter(parent)
{
    setFilterTexts(tr("Point Outlier Removal Filter"), 1, tr("Point Outlier Removal"),
                   tr("Point Outlier Removal by auto."));
    addInputModelParam();
    addParam("Neighbor Size ", tr("Set Neighbor Size"), tr("Specify Neighbor Size."), TVP_INT, 20)
        .intLineEdit(1, 1000);
    addParam("Standard Deviation Threshold ", tr("Set Standard Deviation Threshold"),
             tr("Standard Deviation Threshold for outliers."), TVP_DOUBLE, 1.0)
        .doubleLineEdit(0.0, 1000.0);
}

bool TPclPointOutlierRemovalFilter::updateParamsFromEnv(TVelaDocument* doc)
{
    return readActiveModel(doc, false);
}

void TPclPointOutlierRemovalFilter::executeFilter(TVelaDocument*)
{
    vtkNew<vtkPclStatisticalOutlierPointsRemovalFilter> removal;
    // Index 1 is the neighbour count and index 2 the multiplier, in constructor order after the
    // input model at 0.
    removal->SetkValue(paramSet[1]->getParamValInt());
    removal->SetstdMul(paramSet[2]->getParamValDouble());
    runOnInputModel(removal, "TPclPointOutlierRemovalFilter::executeFilter");
}
