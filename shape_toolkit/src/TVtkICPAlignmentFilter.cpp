/*
 * Aligns two visible models with VTK's iterative closest point transform. updateParamsFromEnv
 * requires exactly two visible elements; the active one goes to parameter 1 as the fixed target
 * and the other to parameter 0 as the moving source. executeFilter rejects inputs the transform
 * cannot fit and copies parameters 2 to 8 into it. It then runs the transform under an error watch
 * and appends the moved source as the result.
 */
#include "TVtkICPAlignmentFilter.h"

#include "TVelaDocument.h"
#include "TVtkErrorWatch.h"

#include <vtkIterativeClosestPointTransform.h>
#include <vtkLandmarkTransform.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

namespace
{
// This is the smallest point count accepted on either side; it matches the lower bound 3 of the
// MaximumNumberOfLandmarks editor.
const int minimumLandmarks = 3;
} // namespace

TVtkICPAlignmentFilter::TVtkICPAlignmentFilter(QObject* parent) : TShapeFilter(parent)
{
    setFilterTexts(tr("VtkICPAlignmentFilter"), 2, tr("Align PolyData by VTK ICP"),
                   tr("Align PolyData by VTK ICP (long)"));

    addModelParam("Source PolyData", tr("Source PolyData"), tr("PolyData to be aligned.")).label();
    addModelParam("Target PolyData", tr("Target PolyData"),
                  tr("PolyData to be a target. This polydata doesn't move."))
        .label();
    addParam("MaximumNumberOfIterations", tr("MaximumNumberOfIterations"),
             tr("MaximumNumberOfIterations - desc"), TVP_INT, 50)
        .intSlider(1, 1000, 10, 20, 1, 1000);
    addParam("CheckMeanDistance", tr("CheckMeanDistance"), tr("CheckMeanDistance - desc"), TVP_BOOL,
             false)
        .checkBox();
    // The values 0 and 1 go straight to SetMeanDistanceMode, where VTK uses 0 for RMS and 1 for
    // the absolute average.
    addParam("MeanDistanceMode", tr("MeanDistanceMode"), tr("MeanDistanceMode - desc"), TVP_INT, 0)
        .intComboBox({{tr("RMS Mode"), 0, true}, {tr("Average Mode"), 1, false}});
    addParam("MaximumMeanDistance", tr("MaximumMeanDistance"), tr("MaximumMeanDistance - desc"),
             TVP_DOUBLE, 0.01)
        .doubleLineEdit(0.001, 1.0);
    addParam("MaximumNumberOfLandmarks", tr("MaximumNumberOfLandmarks"),
             tr("MaximumNumberOfLandmarks - desc"), TVP_INT, 200)
        .intLineEdit(3, 1000);
    addParam("StartByMatchingCentroids", tr("StartByMatchingCentroids"),
             tr("StartByMatchingCentroids - desc"), TVP_BOOL, false)
        .checkBox();
    // The combo values 6, 7 and 12 go straight to the landmark transform's SetMode, whose
    // rigid-body, similarity and affine modes use those numbers.
    addParam("TransformationMode", tr("Transformation Mode"), tr("TransformationMode - desc"),
             TVP_INT, 6)
        .intComboBox({{tr("Rigid Body Mode"), 6, true},
                      {tr("Similarity Mode"), 7, false},
                      {tr("Affine Mode"), 12, false}});
}

bool TVtkICPAlignmentFilter::updateParamsFromEnv(TVelaDocument* doc)
{
    if (!doc || !checkEnvVisiblePdgeList(doc, 2, 2, true, false, false))
        return false;
    // The active model is the target here: the other visible model moves.
    const int activeId = doc->getActivePdgeObjId();
    for (const TVDPolyDataGroupElement& e : createParamValVisiblePdgeList(doc))
        paramSet[e.objId == activeId ? 1 : 0]->setParamValPdge(e);
    return true;
}

void TVtkICPAlignmentFilter::executeFilter(TVelaDocument*)
{
    const char* function = "TVtkICPAlignmentFilter::executeFilter";
    const TVDPolyDataGroupElement source = paramPdge(0);
    vtkPolyData* target = paramPdge(1).modelPolyData;
    // The source is checked first because the point-count test below dereferences it.
    if (!source.modelPolyData || source.modelPolyData->GetNumberOfPoints() < 1)
    {
        qWarning("%s(): the moving model has no points, no result.", function);
        return;
    }
    // The closest points are searched among the target's cells: bare points give VTK's
    // cell locator nothing to search and the matrix no meaning.
    if (!target || target->GetNumberOfCells() < 1)
    {
        qWarning("%s(): the target model has no cells, no result.", function);
        return;
    }
    // VTK's landmark transform fits nothing to fewer than three pairs: with one it
    // moves the model to the origin.
    if (source.modelPolyData->GetNumberOfPoints() < minimumLandmarks ||
        target->GetNumberOfPoints() < minimumLandmarks)
    {
        // For example, a 2-point source against a 500-point target prints "2 moving and 500 target
        // points; the landmark transform needs 3 on each side".
        qWarning("%s(): %lld moving and %lld target points; the landmark transform needs %d "
                 "on each side, no result.",
                 function, static_cast<long long>(source.modelPolyData->GetNumberOfPoints()),
                 static_cast<long long>(target->GetNumberOfPoints()), minimumLandmarks);
        return;
    }

    vtkNew<vtkIterativeClosestPointTransform> icp;
    icp->SetTarget(target);
    icp->SetSource(source.modelPolyData);
    icp->SetMaximumNumberOfIterations(paramSet[2]->getParamValInt());
    icp->SetCheckMeanDistance(paramSet[3]->getParamValBool());
    icp->SetMeanDistanceMode(paramSet[4]->getParamValInt());
    icp->SetMaximumMeanDistance(paramSet[5]->getParamValDouble());
    icp->SetMaximumNumberOfLandmarks(paramSet[6]->getParamValInt());
    icp->SetStartByMatchingCentroids(paramSet[7]->getParamValBool());
    // The mode is set on the inner landmark transform, which does not mark the ICP transform
    // itself as changed.
    icp->GetLandmarkTransform()->SetMode(paramSet[8]->getParamValInt());
    // Marks the ICP transform out of date so that the Update below recomputes it.
    icp->Modified();

    // Both objects are watched because the landmark fit runs inside the ICP update and reports its
    // errors on its own object.
    TVtkErrorWatch errors;
    errors.watch(icp);
    errors.watch(icp->GetLandmarkTransform());
    icp->Update();
    if (errors.failed())
    {
        qWarning("%s(): %s failed, no result.", function, icp->GetClassName());
        return;
    }
    // The result is built from the source element and the fitted transform; the target is left
    // untouched.
    appendMovedModel(source, icp, function);
}
