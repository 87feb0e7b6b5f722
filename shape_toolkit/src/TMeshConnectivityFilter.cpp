#include "TMeshConnectivityFilter.h"

#include <vtkNew.h>
#include <vtkPolyDataConnectivityFilter.h>

TMeshConnectivityFilter::TMeshConnectivityFilter(QObject* parent) : TShapeFilter(parent)
{
    setFilterTexts(tr("MeshConnectivityFilter"), 3, tr("Extract the largest connected region"),
                   tr("Extract the largest connected region or extract the region closest to the "
                      "specificed point or extract all regions(used to color regions."));

    addModelParam("InputPolyData", tr("InputPolyData"), tr("InputPolyData"));
    // No value of its own: the dialog opens on the closest-point region; unset, the
    // mode reads 0, which VTK clamps to point seeds (none given: an empty output).
    addParam("Control the Extraction of Connected Surfaces", tr("Extraction Mode"), QString(),
             TVP_INT, QVariant())
        .intComboBox({{tr("LARGEST ONE"), 4, false},
                      {tr("ALL REGIONS"), 5, false},
                      {tr("CLOSEST POINT REGION"), 6, true}});
}

bool TMeshConnectivityFilter::updateParamsFromEnv(TVelaDocument* doc)
{
    return readActiveModel(doc, true);
}

void TMeshConnectivityFilter::executeFilter(TVelaDocument*)
{
    vtkNew<vtkPolyDataConnectivityFilter> connectivity;
    connectivity->SetExtractionMode(paramSet[1]->getParamValInt());
    runOnInputModel(connectivity, "TMeshConnectivityFilter::executeFilter");
}
