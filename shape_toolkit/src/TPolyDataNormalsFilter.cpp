/*
 * Computes normals of the active model with vtkPolyDataNormals. The constructor registers eight
 * settings at indices 1 to 8 without editors. showParamSettingDialog attaches check boxes and the
 * angle slider each time it opens, and executeFilter passes each index to the matching setter.
 */
#include "TPolyDataNormalsFilter.h"

#include <vtkNew.h>
#include <vtkPolyDataNormals.h>

TPolyDataNormalsFilter::TPolyDataNormalsFilter(QObject* parent) : TShapeFilter(parent)
{
    setFilterTexts(tr("PolyData Normals Filter"), 5, tr("Computes Points and Normals"),
                   tr("Computes point and/or cell normals for a polygonal mesh. \nSharp edges can "
                      "be split and points duplicated with separate normals to give crisp "
                      "(rendered) surface definition."));

    addModelParam("InputPolyData", tr("InputPolyData"), tr("InputPolyData"));
    addParam("ComputePointNormals", tr("ComputePointNormals"),
             tr("Turn on/off the computation of point normals."), TVP_BOOL, true);
    addParam("ComputeCellNormals", tr("ComputeCellNormals"),
             tr("Turn on/off the computation of cell normals."), TVP_BOOL, true);
    // With splitting on, points along a sharp edge are duplicated so each side gets its own
    // normal; on a cube every edge is 90 degrees, above the default 30, so each corner point
    // becomes three, one per face.
    addParam("Splitting", tr("Splitting"), tr("Turn on/off the splitting of sharp edges."),
             TVP_BOOL, true);
    addParam("FeatureAngle", tr("FeatureAngle"),
             tr("If the difference in angle across neighboring polygons is greater than this "
                "value, the shared edge is considered \"sharp\"."),
             TVP_DOUBLE, 30.0);
    // Consistency reorders cell points so that neighbouring polygons agree in winding; it starts
    // off here.
    addParam("Consistency", tr("Consistency"),
             tr("Turn on/off the enforcement of consistent polygon ordering."), TVP_BOOL, false);
    // AutoOrientNormals turns the normals of a closed surface outward; it starts off.
    addParam("AutoOrientNormals", tr("AutoOrientNormals"),
             tr("This assumes a completely closed surface (i.e. no boundary edges) and no "
                "non-manifold edges. If these constraints do not hold, all bets are off."),
             TVP_BOOL, false);
    addParam("FlipNormals", tr("FlipNormals"),
             tr("Turn on/off the global flipping of normal orientation.\n Flipping reverves the "
                "meaning of front and back for Frontface and Backface culling in vtkProperty. "
                "Flipping modifies both the normal direction and the order of a cell's points."),
             TVP_BOOL, false);
    addParam("NonManifoldTraversal", tr("NonManifoldTraversal"),
             tr("Turn on/off traversal across non-manifold edges. This will prevent problems "
                "where the consistency of polygonal ordering is corrupted due to topological "
                "loops."),
             TVP_BOOL, true);
}

bool TPolyDataNormalsFilter::updateParamsFromEnv(TVelaDocument* doc)
{
    return readActiveModel(doc, false);
}

bool TPolyDataNormalsFilter::showParamSettingDialog(TVelaDocument*, QWidget* parent)
{
    // These are the boolean indices. Index 4 is the only double and gets the slider below, and
    // index 0 is the model, which is left alone.
    for (int i : {1, 2, 3, 5, 6, 7, 8})
        TShapeParamBuilder(paramSet[i]).checkBox();
    TShapeParamBuilder(paramSet[4]).doubleSlider(0, 180, 5, 20, 0.0, 180.0);
    return showSettingDialog(parent);
}

// Indices must match the constructor's order: inserting a setting there shifts every later index
// here and in the dialog's list.
void TPolyDataNormalsFilter::executeFilter(TVelaDocument*)
{
    vtkNew<vtkPolyDataNormals> normals;
    normals->SetComputePointNormals(paramSet[1]->getParamValBool());
    normals->SetComputeCellNormals(paramSet[2]->getParamValBool());
    normals->SetSplitting(paramSet[3]->getParamValBool());
    normals->SetFeatureAngle(paramSet[4]->getParamValDouble());
    normals->SetConsistency(paramSet[5]->getParamValBool());
    normals->SetAutoOrientNormals(paramSet[6]->getParamValBool());
    normals->SetFlipNormals(paramSet[7]->getParamValBool());
    normals->SetNonManifoldTraversal(paramSet[8]->getParamValBool());
    runOnInputModel(normals, "TPolyDataNormalsFilter::executeFilter");
}
