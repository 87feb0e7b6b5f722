/*
 * Runs the floor points and normal kernel on the active model. The constructor adds eight rows: 0
 * is the model, 1 to 3 the plane normal, 4 to 6 the plane origin and 7 the resolution.
 * updateParamsFromEnv fills row 0, and executeFilter reads the other rows by those indexes.
 */
#include "TCreateFloorPointsAndNormalFilter.h"

#include "TVelaParameter.h"
#include "vtkVelaCreateFloorPointsAndNormalFilter.h"

#include <vtkNew.h>

#include <limits>

TCreateFloorPointsAndNormalFilter::TCreateFloorPointsAndNormalFilter(QObject* parent)
    : TCloudFilter(parent)
{
    setFilterTexts(tr(" CreateFloorPointsAndNormalFilter"), 4,
                   tr("Create Floor Points And Normal "),
                   tr("create floor points and Estimate the points Normals - long"));
    // The origin components may take any finite double.
    const double big = std::numeric_limits<double>::max();
    addInputModelParam();
    // Each normal component is limited to 0 .. 1, and the default normal is (0, 1, 0).
    addParam("FloorNormalX", tr("FloorNormalX"), tr("Specify Floor plane Normal vector X ."),
             TVP_DOUBLE, 0.0)
        .doubleLineEdit(0.0, 1.0);
    addParam("FloorNormalY", tr("FloorNormalY"), tr("Specify Floor plane Normal vector Y."),
             TVP_DOUBLE, 1.0)
        .doubleLineEdit(0.0, 1.0);
    addParam("FloorNormalZ", tr("FloorNormalZ"), tr("Specify Floor plane Normal vector Z."),
             TVP_DOUBLE, 0.0)
        .doubleLineEdit(0.0, 1.0);
    addParam("FloorOriginX", tr("FloorOriginX"), tr("Specify Floor plane Origin Point X."),
             TVP_DOUBLE, 0.0)
        .doubleLineEdit(-big, big);
    addParam("FloorOriginY", tr("FloorOriginY"), tr("Specify Floor plane Origin Point Y."),
             TVP_DOUBLE, 0.0)
        .doubleLineEdit(-big, big);
    addParam("FloorOriginZ", tr("FloorOriginZ"), tr("Specify Floor plane Origin Point Z."),
             TVP_DOUBLE, 0.0)
        .doubleLineEdit(-big, big);
    addParam("Resolution", tr("Resolution"), tr("Specify Resolution of Axis."), TVP_INT, 50)
        .intLineEdit(10, 1000);
}

bool TCreateFloorPointsAndNormalFilter::updateParamsFromEnv(TVelaDocument* doc)
{
    // The kernel's inner Poisson needs the model's normals.
    return readActiveModelWithNormals(doc, true);
}

void TCreateFloorPointsAndNormalFilter::executeFilter(TVelaDocument*)
{
    vtkNew<vtkVelaCreateFloorPointsAndNormalFilter> floor;
    double normal[3], origin[3];
    for (int i = 0; i < 3; ++i)
    {
        // For i = 2 this reads row 3 (normal Z) and row 6 (origin Z).
        normal[i] = paramSet[1 + i]->getParamValDouble();
        origin[i] = paramSet[4 + i]->getParamValDouble();
    }
    floor->SetplaneCutter(normal, origin);
    // The resolution row is limited to 10 .. 1000, with a default of 50.
    floor->SetgridNum(paramSet[7]->getParamValInt());
    runOnInputModel(floor, "TCreateFloorPointsAndNormalFilter::executeFilter");
}
