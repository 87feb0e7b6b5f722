/*
 * Estimates point normals on the active model. Each point's neighbours are picked either by count
 * or by radius, and the wrapper reports how many points got no normal. executeFilter logs that
 * count in one of two forms, depending on whether the run succeeded.
 */
#include "TPointSetNormalEstimation.h"

#include "TVelaParameter.h"
#include "vtkPointSetNormalEstimation.h"

#include <vtkNew.h>
#include <vtkPolyData.h>

TPointSetNormalEstimation::TPointSetNormalEstimation(QObject* parent) : TCloudFilter(parent)
{
    setFilterTexts(tr("Estimate Point Normals Filter"), 1, tr("Estimate Point Normals"),
                   tr("Estimate Point Normals ( Consistent Normal Orientation)"));
    addInputModelParam();
    addParam("Set the Mode to Estimate the Plane", tr("Set the Mode to Estimate the Plane"),
             tr("To Estimate the plane, Set the Mode FIXED_NUMBER(0) or RADIUS(1)."), TVP_INT, 0)
        .intComboBox({{"FIXED NUMBER", 0, true}, {"RADIUS", 1, false}});
    // Fewer than three neighbours give no plane (the kernel raises them to three).
    addParam("Insert Neighbor Points Number", tr("Insert Neighbor Points Number"),
             tr("The Number of neighbors to use to estimate the plane if the mode is "
                "FIXED_NUMBER."),
             TVP_INT, 40)
        .intLineEdit(3, 1000);
    addParam("Insert Radius", tr("Insert Radius"),
             tr("The Radius to use to find neighbors to estimate the plane if the mode is "
                "RADIUS."),
             TVP_FLOAT, 2.0f)
        .floatLineEdit(1.0f, 1000.0f);
}

bool TPointSetNormalEstimation::updateParamsFromEnv(TVelaDocument* doc)
{
    return readActiveModel(doc, false);
}

void TPointSetNormalEstimation::executeFilter(TVelaDocument*)
{
    vtkNew<vtkPointSetNormalEstimation> estimation;
    // Both the count and the radius are always passed; the mode decides which one the wrapper
    // uses.
    estimation->SetMode(paramSet[1]->getParamValInt());
    // The field's 3 to 1000 range keeps the value positive before the cast.
    estimation->SetNumberOfNeighbors(static_cast<unsigned>(paramSet[2]->getParamValInt()));
    estimation->SetRadius(paramSet[3]->getParamValFloat());
    const char* function = "TPointSetNormalEstimation::executeFilter";
    const bool ran = runOnInputModel(estimation, function);
    // Read even when the run failed, because it tells a failure with no normals apart from other
    // failures.
    const vtkIdType missing = estimation->GetNumberOfPointsWithoutNormal();
    // For example, 12 points without a normal out of 1000 are logged as "12 of 1000". A failed run
    // with none missing adds no message here.
    if (ran && missing > 0)
        qWarning("%s(): %lld of %lld points got no normal (too few or degenerate neighbours); "
                 "their normals are NaN.",
                 function, static_cast<long long>(missing),
                 static_cast<long long>(estimation->GetOutput()->GetNumberOfPoints()));
    else if (!ran && missing > 0)
        qWarning("%s(): no point got a normal (too few or degenerate neighbours).", function);
}
