/*
 * Smooths the active model with vtkWindowedSincPolyDataFilter and hands the filter to
 * runOnInputModel. Parameters 1 to 5 are read in the order they are registered; parameter 0 is the
 * model.
 */
#include "TMeshSmoothingFilter.h"

#include <vtkNew.h>
#include <vtkWindowedSincPolyDataFilter.h>

TMeshSmoothingFilter::TMeshSmoothingFilter(QObject* parent) : TShapeFilter(parent)
{
    setFilterTexts(tr("Smoothing a mesh Filter"), 5, tr("Smooth a Mesh"),
                   tr("Do Smoothing a mesh."));

    addModelParam("InputPolyData", tr("InputPolyData"), tr("InputPolyData"));
    addParam("Num of Iteration", tr("Num of Iteration"), tr("specify the number of iterations."),
             TVP_INT, 20)
        .intLineEdit(0, 100);
    // Stored as an integer but passed to a boolean switch in VTK, so 0 turns feature edge
    // smoothing off and any value from 1 to 100 turns it on.
    addParam("Feature Edge Smoothing", tr("Feature Edge Smoothing"),
             tr("Smoothing along sharp interior."), TVP_INT, 0)
        .intLineEdit(0, 100);
    // The feature angle is used only when parameter 2 is nonzero; with the default 45, an edge
    // whose two faces' normals differ by more than 45 degrees is treated as sharp.
    addParam("Feature Angle", tr("Feature Angle"),
             tr("Specify the feature angle for sharp edge identification."), TVP_DOUBLE, 45.0)
        .doubleSlider(0, 180, 1, 5, 0.0, 90.0);
    addParam("Edge Angle", tr("Edge Angle"),
             tr("Specify the edge angle to control smoothing along edges (either interior or "
                "boundary)."),
             TVP_DOUBLE, 15.0)
        .doubleSlider(0, 180, 1, 5, 0.0, 90.0);
    addParam("Boundary Smoothing", tr("Boundary Smoothing"),
             tr("Turn on/off the smoothing of vertices on the boundary of the mesh."), TVP_BOOL,
             true)
        .checkBox();
}

bool TMeshSmoothingFilter::updateParamsFromEnv(TVelaDocument* doc)
{
    return readActiveModel(doc, false);
}

void TMeshSmoothingFilter::executeFilter(TVelaDocument*)
{
    vtkNew<vtkWindowedSincPolyDataFilter> smoother;
    smoother->SetNumberOfIterations(paramSet[1]->getParamValInt());
    smoother->SetFeatureEdgeSmoothing(paramSet[2]->getParamValInt());
    smoother->SetFeatureAngle(paramSet[3]->getParamValDouble());
    smoother->SetEdgeAngle(paramSet[4]->getParamValDouble());
    smoother->SetBoundarySmoothing(paramSet[5]->getParamValBool());
    runOnInputModel(smoother, "TMeshSmoothingFilter::executeFilter");
}
