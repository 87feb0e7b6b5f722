/*
 * Moves the active model onto the other visible model with vtkLandmarkTransform, using the points
 * selected on each model as paired landmarks. selectedPointIds validates a selection for both the
 * environment check and the run. executeFilter checks both models again, builds point sets from
 * the selections and fits the transform in the mode of parameter 3. It then passes the transform
 * to appendMovedModel.
 */
#include "TProcrustesAlignmentFilter.h"

#include "TVelaDocument.h"
#include "VTKUtil.h"

#include <QMessageBox>

#include <vtkIdTypeArray.h>
#include <vtkInformation.h>
#include <vtkLandmarkTransform.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSelection.h>
#include <vtkSelectionNode.h>

#include <iostream>

TProcrustesAlignmentFilter::TProcrustesAlignmentFilter(QObject* parent) : TShapeFilter(parent)
{
    setFilterTexts(tr("ProcrustesAlignmentFilter"), 2, tr("Align PolyData by Procrustes"),
                   tr("Align PolyData by Procrustes. (long)"));

    addModelParam("InputPolyData", tr("InputPolyData"), tr("PolyData to be aligned.")).label();
    addModelParam("Target", tr("Target"),
                  tr("PolyData to be a target. This polydata doesn't move."))
        .label();
    // Stored for callers; the run reads only the mode (6 rigid, 7 similarity, 12 affine).
    addParam("StartFromCentroid", tr("StartFromCentroid"), tr("StartFromCentroid - desc"), TVP_BOOL,
             false);
    // executeFilter reads index 3, so callers that set parameters by index depend on
    // StartFromCentroid staying at index 2.
    addParam("TransformationMode", tr("Transformation Mode"), tr("TransformationMode - desc"),
             TVP_INT, 6);
}

vtkIdTypeArray* TProcrustesAlignmentFilter::selectedPointIds(const TVDPolyDataGroupElement& model)
{
    vtkSelection* selection = model.modelSelection;
    if (!selection || selection->GetNumberOfNodes() < 1 || !model.modelPolyData)
        return nullptr;
    vtkSelectionNode* node = selection->GetNode(0);
    vtkInformation* properties = node->GetProperties();
    // Only a point selection by indices is accepted; an inversion flag that is present and set
    // means every point except these ids, which gives no ordered list to pair, so it also gives
    // null.
    if (node->GetFieldType() != vtkSelectionNode::POINT ||
        node->GetContentType() != vtkSelectionNode::INDICES ||
        (properties->Has(vtkSelectionNode::INVERSE()) &&
         properties->Get(vtkSelectionNode::INVERSE())))
        return nullptr;
    auto* ids = vtkIdTypeArray::SafeDownCast(node->GetSelectionList());
    // A list that is not an id-type array, has more than one component or holds fewer than 3 ids
    // gives null.
    if (!ids || ids->GetNumberOfComponents() != 1 || ids->GetNumberOfTuples() < 3)
        return nullptr;
    const vtkIdType pointCount = model.modelPolyData->GetNumberOfPoints();
    // Each id must name an existing point: on a model of 100 points, the ids {4, 57, 100} fail on
    // 100 and give null.
    for (vtkIdType i = 0; i < ids->GetNumberOfTuples(); ++i)
        if (ids->GetValue(i) < 0 || ids->GetValue(i) >= pointCount)
            return nullptr;
    return ids;
}

bool TProcrustesAlignmentFilter::updateParamsFromEnv(TVelaDocument* doc)
{
    if (!doc || !checkEnvVisiblePdgeList(doc, 2, 2, true, true, false))
        return false;
    // Every visible, unlocked model must carry a usable selection; a locked one is passed over
    // here, so executeFilter checks both chosen models again.
    for (int i = 0; i < doc->getNumOfPdges(); ++i)
    {
        const TVDPolyDataGroupElement* e = doc->getPdge(doc->getPdgeObjId(i));
        if (!e->visibility || e->lockFlag || selectedPointIds(*e))
            continue;
        QMessageBox::information(nullptr, name,
                                 "The mesh should have at least 3 selected points for alignment",
                                 QMessageBox::Ok);
        return false;
    }
    const int activeId = doc->getActivePdgeObjId();
    // The active model fills slot 0, the one that moves, and the other visible model fills slot 1.
    for (const TVDPolyDataGroupElement& e : createParamValVisiblePdgeList(doc))
        paramSet[e.objId == activeId ? 0 : 1]->setParamValPdge(e);
    return true;
}

void TProcrustesAlignmentFilter::executeFilter(TVelaDocument*)
{
    const char* function = "TProcrustesAlignmentFilter::executeFilter";
    const TVDPolyDataGroupElement source = paramPdge(0);
    const TVDPolyDataGroupElement target = paramPdge(1);
    vtkIdTypeArray* sourceIds = selectedPointIds(source);
    vtkIdTypeArray* targetIds = selectedPointIds(target);
    if (!sourceIds || !targetIds)
    {
        qWarning("%s(): both models need at least 3 selected points, no result.", function);
        return;
    }
    // The i-th selected point of the source is paired with the i-th of the target.
    if (sourceIds->GetNumberOfTuples() != targetIds->GetNumberOfTuples())
    {
        qWarning("%s(): %lld selected source points cannot be paired with %lld selected target "
                 "points, no result.",
                 function, static_cast<long long>(sourceIds->GetNumberOfTuples()),
                 static_cast<long long>(targetIds->GetNumberOfTuples()));
        return;
    }

    qDebug("%s(): target pd", function);
    VTKUtil::printPointSetPoints(target.modelPolyData->GetPoints(), targetIds, 100);
    qDebug("%s(): source pd", function);
    VTKUtil::printPointSetPoints(source.modelPolyData->GetPoints(), sourceIds, 100);

    vtkNew<vtkPolyData> targetFeatures;
    vtkNew<vtkPolyData> sourceFeatures;
    // Following that pairing, source ids {12, 40, 7} and target ids {3, 9, 21} give the landmark
    // pairs 12 with 3, 40 with 9 and 7 with 21.
    VTKUtil::extractPointsByIndices(target.modelPolyData, targetIds, targetFeatures);
    VTKUtil::extractPointsByIndices(source.modelPolyData, sourceIds, sourceFeatures);
    qDebug("%s(): target feature pd", function);
    VTKUtil::printPointSetPoints(targetFeatures->GetPoints(), 100);
    qDebug("%s(): source feature pd", function);
    VTKUtil::printPointSetPoints(sourceFeatures->GetPoints(), 100);

    vtkNew<vtkLandmarkTransform> landmarks;
    landmarks->SetSourceLandmarks(sourceFeatures->GetPoints());
    landmarks->SetTargetLandmarks(targetFeatures->GetPoints());
    landmarks->SetMode(paramSet[3]->getParamValInt());
    // Update fits the matrix only; the feature point sets are not moved, so the prints after it
    // show the same points as before.
    landmarks->Update();

    qDebug("%s(): new target feature pd", function);
    VTKUtil::printPointSetPoints(targetFeatures->GetPoints(), 100);
    qDebug("%s(): new source feature pd", function);
    VTKUtil::printPointSetPoints(sourceFeatures->GetPoints(), 100);
    landmarks->Print(std::cerr);

    // The source element and the fitted transform go to appendMovedModel; the target model is not
    // changed.
    appendMovedModel(source, landmarks, function);
}
