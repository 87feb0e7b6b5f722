/*
 * Greedy triangulation of the active model's points. The constructor adds eight rows: row 0 is the
 * model, and rows 1 to 7 hold the kernel's settings in the order executeFilter passes them on.
 * updateParamsFromEnv requires a visible active model with point normals before a run. The run
 * copies the kernel's output, names its point normals "Normals" and appends it as a result based
 * on the input model.
 */
#include "TFastTriangulationMRB09Filter.h"

#include "TVelaParameter.h"
#include "vtkVelaFastTriangulationMRB09Filter.h"

#include <vtkDataArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>

TFastTriangulationMRB09Filter::TFastTriangulationMRB09Filter(QObject* parent) : TCloudFilter(parent)
{
    setFilterTexts(tr("FastTriangulationMRB09Filter"), 4, tr("Fast triangulation"),
                   tr("Run a greedy surface triangulation algorithm on a PointCloud with normals, "
                      "to obtain a triangle mesh based on projections of the local "
                      "neighborhoods.\n\n"));
    // The angles are in radians, with defaults of pi/4 (45°), pi/18 (10°) and 2pi/3 (120°).
    const double pi = vtkMath::Pi();
    addInputModelParam();
    addParam("SearchRadius", tr("SearchRadius"),
             tr("Maximum edge length for every triangle.\n\nThis has to be set by the user such "
                "that to allow for the biggest triangles that should be possible."),
             TVP_DOUBLE, 0.5)
        .doubleLineEdit(0.01, 10000.0);
    addParam("Mu", tr("Mu"), tr("Maximum acceptable distance for a point to be considered"),
             TVP_DOUBLE, 30.0)
        .doubleLineEdit(0.01, 10000.0);
    addParam("MaximumNearestNeighbors", tr("MaximumNearestNeighbors"),
             tr("Number of Neighbors. How many neighbors are searched for?"), TVP_INT, 100)
        .intSlider(1, 200, 2, 5, 1, 200);
    addParam("MaximumSurfaceAngle", tr("MaximumSurfaceAngle"), tr("MaximumSurfaceAngle"),
             TVP_DOUBLE, pi / 4.0)
        .doubleSlider(0, 180, 2, 5, 0.0, pi);
    addParam("MinimumAngle", tr("MinimumAngle"),
             tr("Minimum angle in each triangle. This is not guaranteed."), TVP_DOUBLE, pi / 18.0)
        .doubleSlider(0, 180, 2, 5, 0.0, pi);
    addParam("MaximumAngle", tr("MaximumAngle"),
             tr("Maximum angle in each triangle. This is guaranteed."), TVP_DOUBLE, 2.0 * pi / 3.0)
        .doubleSlider(0, 180, 2, 5, 0.0, pi);
    addParam("NormalConsistency", tr("NormalConsistency"),
             tr("Are they consistently oriented normals?"), TVP_BOOL, true)
        .checkBox();
}

bool TFastTriangulationMRB09Filter::updateParamsFromEnv(TVelaDocument* doc)
{
    // true requires the active model to be visible as well.
    return readActiveModelWithNormals(doc, true);
}

void TFastTriangulationMRB09Filter::executeFilter(TVelaDocument*)
{
    const char* function = "TFastTriangulationMRB09Filter::executeFilter";
    vtkNew<vtkVelaFastTriangulationMRB09Filter> triangulation;
    triangulation->SetSearchRadius(paramSet[1]->getParamValDouble());
    triangulation->SetMu(paramSet[2]->getParamValDouble());
    triangulation->SetMaximumNearestNeighbors(paramSet[3]->getParamValInt());
    triangulation->SetMaximumSurfaceAngle(paramSet[4]->getParamValDouble());
    triangulation->SetMinimumAngle(paramSet[5]->getParamValDouble());
    triangulation->SetMaximumAngle(paramSet[6]->getParamValDouble());
    triangulation->SetNormalConsistency(paramSet[7]->getParamValBool());
    // The input element is kept so that the result is built from row 0's model.
    const TVDPolyDataGroupElement input = paramPdge(0);
    triangulation->SetInputData(input.modelPolyData);
    // When the update fails, nothing is appended.
    if (!updateAlgorithm(triangulation, function))
        return;
    // The renaming and the appending below work on the poly data that copyOutput returns.
    vtkPolyData* copy = copyOutput(triangulation);
    // Output without point normals is appended as it is. Otherwise the array is named "Normals"
    // and set again as the normals.
    if (vtkDataArray* normals = copy->GetPointData()->GetNormals())
    {
        normals->SetName("Normals");
        copy->GetPointData()->SetNormals(normals);
    }
    appendModelResult(input, copy, function);
}
