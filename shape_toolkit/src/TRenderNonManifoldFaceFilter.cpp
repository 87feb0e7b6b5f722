/*
 * Chains two kernel filters: the first reduces the active model to its polygons, the second
 * extracts the non-manifold faces of that reduced model. The result is the polygon-only model with
 * a cell selection built from the extraction's "Face IDs" cell array. A failed stage, a missing id
 * array or an empty one ends the run without a result.
 */
#include "TRenderNonManifoldFaceFilter.h"

#include "TVelaParameter.h"
#include "vtkGetPolygonCellsFilter.h"
#include "vtkNonManifoldFacesAndEdgesExtractionFilter.h"

#include <vtkCellData.h>
#include <vtkIdTypeArray.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSelection.h>
#include <vtkSelectionNode.h>

#include <iostream>

namespace
{
// Shared by both updateAlgorithm calls so their logs name this method.
const char* const function = "TRenderNonManifoldFaceFilter::executeFilter";
}

TRenderNonManifoldFaceFilter::TRenderNonManifoldFaceFilter(QObject* parent) : TShapeFilter(parent)
{
    setFilterTexts(tr("Render NonManifold Face Filter"), 5, tr("Render NonManifold Face"),
                   tr("To Render non-manifold faces."));
    addModelParam("InputPolyData", tr("InputPolyData"), tr("InputPolyData"));
}

bool TRenderNonManifoldFaceFilter::updateParamsFromEnv(TVelaDocument* doc)
{
    return readActiveModel(doc, false);
}

void TRenderNonManifoldFaceFilter::executeFilter(TVelaDocument*)
{
    const TVDPolyDataGroupElement input = paramPdge(0);
    vtkNew<vtkGetPolygonCellsFilter> polygons;
    polygons->SetInputData(input.modelPolyData);
    if (!updateAlgorithm(polygons, function))
        return;
    vtkNew<vtkNonManifoldFacesAndEdgesExtractionFilter> extraction;
    extraction->SetInputConnection(polygons->GetOutputPort());
    if (!updateAlgorithm(extraction, function))
        return;

    // Both are registered with the filter because the output parameter refers to them after the
    // vtkNew handles go out of scope.
    vtkNew<vtkPolyData> result;
    vtkNew<vtkSelection> selection;
    registerVtkObject(result);
    registerVtkObject(selection);
    // The result is the polygon output, not the input, so the selected ids index cells of this
    // reduced model.
    result->ShallowCopy(polygons->GetOutput());

    auto* faceIds =
        vtkIdTypeArray::SafeDownCast(extraction->GetOutput()->GetCellData()->GetArray("Face IDs"));
    if (!faceIds)
        return;
    if (faceIds->GetNumberOfTuples() == 0)
    {
        std::cout << "non-manifold edge doesn't exist.\n" << std::flush;
        return;
    }
    vtkNew<vtkIdTypeArray> ids;
    // A deep copy, so the selection does not share an array owned by the extraction filter, which
    // is destroyed with this method.
    ids->DeepCopy(faceIds);
    vtkNew<vtkSelectionNode> node;
    node->SetFieldType(vtkSelectionNode::CELL);
    node->SetContentType(vtkSelectionNode::INDICES);
    node->SetSelectionList(ids);
    selection->AddNode(node);

    // Built by hand rather than with appendModelResult so the selection travels with the model.
    auto* output = new TVelaParameter;
    output->setParamType(TVP_PDGE);
    output->setParamValPdge(createParamValPdge(input, result, selection));
    outputResults.append(output);
}
