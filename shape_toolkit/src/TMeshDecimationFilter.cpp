/*
 * Triangulates the active model, then collapses its vertices by quadric clustering over a grid of
 * bins whose counts per axis are parameters 1 to 3, and appends the clustered mesh as a new result
 * for the input element. If either step fails, the run ends with no result.
 */
#include "TMeshDecimationFilter.h"

#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkQuadricClustering.h>
#include <vtkTriangleFilter.h>

TMeshDecimationFilter::TMeshDecimationFilter(QObject* parent) : TShapeFilter(parent)
{
    setFilterTexts(tr("Reduce the number of triangles Filter"), 5, tr("Reduce Triangles in a mesh"),
                   tr("Convert polygonal mesh into triangle mesh and reduce the number of "
                      "triangles in a mesh."));

    addModelParam("InputPolyData", tr("InputPolyData"), tr("InputPolyData"));
    // Each axis splits the model's bounding box into that many equal bins; with the default 50 on
    // a model 200 units wide along X, bins are 4 units wide, and the vertices falling in one bin
    // merge into one.
    addParam("Number of Division along X axis", tr("Number of Division along X axis"),
             tr("Number of Division along X axis for spatial bins \"sharp\"."), TVP_INT, 50)
        .intLineEdit(10, 200);
    addParam("Number of Division along Y axis", tr("Number of Division along Y axis"),
             tr("Number of Division along Y axis for spatial bins \"sharp\"."), TVP_INT, 50)
        .intLineEdit(10, 200);
    addParam("Number of Division along Z axis", tr("Number of Division along Z axis"),
             tr("Number of Division along Z axis for spatial bins \"sharp\"."), TVP_INT, 50)
        .intLineEdit(10, 200);
}

bool TMeshDecimationFilter::updateParamsFromEnv(TVelaDocument* doc)
{
    return readActiveModel(doc, true);
}

void TMeshDecimationFilter::executeFilter(TVelaDocument*)
{
    const char* function = "TMeshDecimationFilter::executeFilter";
    const TVDPolyDataGroupElement input = paramPdge(0);
    // Polygons and strips are split into triangles first, so the clustering receives triangles
    // only.
    vtkNew<vtkTriangleFilter> triangles;
    triangles->SetInputData(input.modelPolyData);
    if (!updateAlgorithm(triangles, function))
        return;

    vtkNew<vtkQuadricClustering> clustering;
    clustering->SetNumberOfXDivisions(paramSet[1]->getParamValInt());
    clustering->SetNumberOfYDivisions(paramSet[2]->getParamValInt());
    clustering->SetNumberOfZDivisions(paramSet[3]->getParamValInt());
    clustering->SetInputData(triangles->GetOutput());
    if (!updateAlgorithm(clustering, function))
        return;
    vtkNew<vtkPolyData> copy;
    registerVtkObject(copy);
    copy->ShallowCopy(clustering->GetOutput());
    appendModelResult(input, copy, function);
}
