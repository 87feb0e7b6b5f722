/*
 * Extracts chosen kinds of edges from the active model with vtkFeatureEdges. The constructor adds
 * the model at index 0 and five checkboxes at 1 to 5. executeFilter maps each checkbox by index
 * onto the matching setter, then runs the filter on the input model.
 */
#include "TVtkFeatureEdgesFilter.h"

#include <vtkFeatureEdges.h>
#include <vtkNew.h>

TVtkFeatureEdgesFilter::TVtkFeatureEdgesFilter(QObject* parent) : TShapeFilter(parent)
{
    setFilterTexts(tr("Feature Edges Filter"), 5, tr("Find Feature Edges"),
                   tr("To extract special types of edges from input polygonal data(boundary "
                      "edges, feature edges, nonmanifold edges, manifold edges)."));

    addModelParam("InputPolyData", tr("InputPolyData"), tr("InputPolyData"));
    addParam("BoundaryEdges", tr("Extract BoundaryEdges"),
             tr("Turn on/off the Extraction of BoundaryEdges."), TVP_BOOL, false)
        .checkBox();
    addParam("FeatureEdges", tr("Extract FeatureEdges"),
             tr("Turn on/off the Extraction of FeatureEdges."), TVP_BOOL, false)
        .checkBox();
    // Only non-manifold edges and coloring default to on, so a run with defaults outputs
    // non-manifold edges only.
    addParam("NonManifoldEdges", tr("Extract NonManifoldEdges"),
             tr("Turn on/off the Extraction of NonManifoldEdges."), TVP_BOOL, true)
        .checkBox();
    addParam("ManifoldEdges", tr("Extract ManifoldEdges"),
             tr("Turn on/off the Extraction of ManifoldEdges."), TVP_BOOL, false)
        .checkBox();
    addParam("coloring", tr("Set Extracted Edges coloring"),
             tr("Turn on/off the Coloring of Edges by Color."), TVP_BOOL, true)
        .checkBox();
}

bool TVtkFeatureEdgesFilter::updateParamsFromEnv(TVelaDocument* doc)
{
    return readActiveModel(doc, false);
}

void TVtkFeatureEdgesFilter::executeFilter(TVelaDocument*)
{
    // The feature angle is never set here, so feature-edge extraction uses vtkFeatureEdges' own
    // default angle.
    vtkNew<vtkFeatureEdges> edges;
    edges->SetBoundaryEdges(paramSet[1]->getParamValBool());
    edges->SetFeatureEdges(paramSet[2]->getParamValBool());
    edges->SetNonManifoldEdges(paramSet[3]->getParamValBool());
    edges->SetManifoldEdges(paramSet[4]->getParamValBool());
    // Coloring makes vtkFeatureEdges attach cell scalars that tell the edge kinds apart.
    edges->SetColoring(paramSet[5]->getParamValBool());
    runOnInputModel(edges, "TVtkFeatureEdgesFilter::executeFilter");
}
