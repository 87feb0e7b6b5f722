/*
 * Negates the active model's point normals, then reverses its faces to match, as a two-stage VTK
 * pipeline. When the document holds a non-empty selection for the active element, the model is
 * split into its selected and unselected parts. Only the selected part goes through the pipeline,
 * and the two parts are then appended back together. Without a selection, the whole model goes
 * through. Either way, the output is appended as a new model result for the input element.
 */
#include "TVelaFlipNormals.h"

#include "TVelaDocument.h"
#include "VTKUtil.h"
#include "vtkPointNormalFlipFilter.h"
#include "vtkVelaFlipFaceNormalConsistentWithPointNormalFilter.h"

#include <vtkAppendPolyData.h>
#include <vtkFloatArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkSelection.h>

#include <cstring>
#include <iostream>

namespace
{
const char* const function = "TVelaFlipNormals::executeFilter";

// vtkAppendPolyData drops normals whose name or type differ between its inputs; the
// flipped part always carries float "Normals", so the rest is given them too.
void useFloatNormals(vtkPolyData* pd)
{
    vtkDataArray* normals = pd->GetPointData()->GetNormals();
    if (!normals || (normals->GetDataType() == VTK_FLOAT && normals->GetName() &&
                     std::strcmp(normals->GetName(), "Normals") == 0))
        return;
    vtkNew<vtkFloatArray> floats;
    floats->SetName("Normals");
    floats->SetNumberOfComponents(3);
    floats->SetNumberOfTuples(normals->GetNumberOfTuples());
    // Missing components are padded with zero, so a two-component tuple (a, b) becomes (a, b, 0);
    // components past the third are dropped.
    const int components = normals->GetNumberOfComponents();
    for (vtkIdType i = 0; i < normals->GetNumberOfTuples(); ++i)
        for (int k = 0; k < 3; ++k)
            floats->SetTypedComponent(i, k, k < components ? normals->GetComponent(i, k) : 0.0);
    pd->GetPointData()->SetNormals(floats);
}
} // namespace

TVelaFlipNormals::TVelaFlipNormals(QObject* parent) : TShapeFilter(parent)
{
    setFilterTexts(tr("Flip Normals Filter"), 1, tr("Flip Normals"),
                   tr("Do Flip Point Normals and Face Normals."));
    addModelParam("InputPolyData", tr("InputPolyData"), tr("InputPolyData"));
}

bool TVelaFlipNormals::updateParamsFromEnv(TVelaDocument* doc)
{
    return readActiveModel(doc, false);
}

void TVelaFlipNormals::executeFilter(TVelaDocument* doc)
{
    const TVDPolyDataGroupElement input = paramPdge(0);
    vtkPolyData* model = input.modelPolyData;
    // A missing model or missing point normals gives no result, only a console message, because
    // there is nothing to flip.
    if (!model || !model->GetPointData()->GetNormals())
    {
        std::cout << "Normal이 존재하지 않습니다.\n" << std::flush;
        return;
    }
    vtkNew<vtkPolyData> result;
    registerVtkObject(result);
    vtkNew<vtkPointNormalFlipFilter> flip;
    vtkNew<vtkVelaFlipFaceNormalConsistentWithPointNormalFilter> faces;
    // Each stage is updated on its own: a failure is reported by the stage that failed.
    faces->SetInputConnection(flip->GetOutputPort());

    // Without a document, or with no selection nodes for the active element, the else branch runs
    // on the whole model.
    vtkSelection* selection = doc ? doc->getPdgeModelSelection(doc->getActivePdgeObjId()) : nullptr;
    if (selection && selection->GetNumberOfNodes() > 0)
    {
        vtkNew<vtkPolyData> selected;
        vtkNew<vtkPolyData> rest;
        registerVtkObject(selected);
        registerVtkObject(rest);
        VTKUtil::applySelectionToPolyData(model, selection, selected);
        VTKUtil::applyInverseSelectionToPolyData(model, selection, rest);
        useFloatNormals(rest);
        flip->SetInputData(selected);
        // A failure in either stage returns before anything is appended, so no partial result is
        // produced.
        if (!updateAlgorithm(flip, function) || !updateAlgorithm(faces, function))
            return;
        // The unselected part is added as the first input, so its points and cells come before the
        // flipped ones in the output.
        vtkNew<vtkAppendPolyData> append;
        append->AddInputData(rest);
        append->AddInputConnection(faces->GetOutputPort());
        if (!updateAlgorithm(append, function))
            return;
        result->ShallowCopy(append->GetOutput());
    }
    else
    {
        flip->SetInputData(model);
        if (!updateAlgorithm(flip, function) || !updateAlgorithm(faces, function))
            return;
        result->ShallowCopy(faces->GetOutput());
    }
    // Both branches end here with the input element and the new polydata.
    appendModelResult(input, result, function);
}
