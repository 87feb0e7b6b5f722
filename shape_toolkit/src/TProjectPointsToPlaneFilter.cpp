#include "TProjectPointsToPlaneFilter.h"

#include "vtkProjectPointsToPlane.h"

#include <vtkNew.h>

TProjectPointsToPlaneFilter::TProjectPointsToPlaneFilter(QObject* parent) : TShapeFilter(parent)
{
    setFilterTexts(tr("ProjectPointsToXZPlane"), 4, tr("Project Points to XZ Plane Filter"),
                   tr("Project Points to XZ Plane.\n"));
    addModelParam("InputPolyData", tr("InputPolyData"), tr("InputPolyData"));
    // Unset until the dialog or a composite chooses; the dialog opens on XZ.
    addParam("ProjectPlane", tr("Select The Specific Plane To Project."), QString(), TVP_INT,
             QVariant())
        .intComboBox(
            {{tr("XY Plane"), 1, false}, {tr("XZ Plane"), 2, true}, {tr("YZ Plane"), 3, false}});
}

bool TProjectPointsToPlaneFilter::updateParamsFromEnv(TVelaDocument* doc)
{
    return readActiveModel(doc, false);
}

void TProjectPointsToPlaneFilter::executeFilter(TVelaDocument*)
{
    // The selector's zero names the coordinate that is flattened. Any other value,
    // unset among them, means the XZ plane the filter is named after.
    double selector[3] = {1.0, 0.0, 1.0};
    switch (paramSet[1]->getParamValInt())
    {
    case 1:
        selector[1] = 1.0;
        selector[2] = 0.0;
        break;
    case 3:
        selector[0] = 0.0;
        selector[1] = 1.0;
        break;
    default:
        break;
    }
    vtkNew<vtkProjectPointsToPlane> projection;
    projection->Setplane(selector);
    runOnInputModel(projection, "TProjectPointsToPlaneFilter::executeFilter");
}
