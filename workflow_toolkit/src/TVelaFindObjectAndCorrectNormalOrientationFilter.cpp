/*
 * Keeps the main object of a mesh and can correct its normals. The mesh is split into connected
 * regions. A mesh of zero or one region is cleaned whole; otherwise the largest and second-largest
 * regions are extracted and cleaned. Both are kept, appended together, when the second's centre
 * lies closer to the largest's centre than the largest's diagonal; otherwise only the largest is
 * kept. Each part runs through its own correct step only when the model carries normals, a
 * "ctw_indices" array and a "model_ctw" data array.
 */
#include "TVelaFindObjectAndCorrectNormalOrientationFilter.h"

#include "WorkflowStepIds.h"

#include <vtkAppendPolyData.h>
#include <vtkCleanPolyData.h>
#include <vtkIdTypeArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkPolyDataConnectivityFilter.h>

namespace
{
// Merges no points and drops the points no cell uses.
void setCleanSettings(vtkCleanPolyData* clean)
{
    clean->SetTolerance(0.0);
    clean->SetConvertLinesToPoints(false);
    clean->SetConvertPolysToLines(false);
    clean->SetConvertStripsToPolys(false);
    clean->SetPointMerging(false);
}

struct LargestRegions
{
    // An index of -1 means no region has been seen yet.
    vtkIdType largestSize = 0;
    int largest = -1;
    vtkIdType secondSize = 0;
    int second = -1;
};

// Among equal sizes the later region wins.
LargestRegions findLargestRegions(vtkIdTypeArray* sizes, int count)
{
    LargestRegions r;
    for (int i = 0; i < count; ++i)
    {
        const vtkIdType size = sizes->GetValue(i);
        // Sizes {5, 9, 9} give largest 2 and second 1. Sizes {9, 5, 7} give largest 0 and second
        // 2.
        if (size >= r.largestSize)
        {
            r.second = r.largest;
            r.secondSize = r.largestSize;
            r.largest = i;
            r.largestSize = size;
        }
        else if (size >= r.secondSize)
        {
            r.second = i;
            r.secondSize = size;
        }
    }
    return r;
}
void extractRegion(vtkPolyData* model, int region, vtkPolyDataConnectivityFilter* filter,
                   vtkCleanPolyData* clean)
{
    // The filter reads the original model and keeps only `region`. The clean step pulls from it
    // and runs when takePart updates it.
    filter->SetInputData(model);
    filter->InitializeSpecifiedRegionList();
    filter->AddSpecifiedRegion(region);
    filter->SetExtractionModeToSpecifiedRegions();
    clean->SetInputConnection(filter->GetOutputPort());
}
} // namespace

TVelaFindObjectAndCorrectNormalOrientationFilter::TVelaFindObjectAndCorrectNormalOrientationFilter(
    QObject* parent)
    : TWorkflowFilter(parent)
{
    setFilterTexts(tr("VelaFindObjectAndCorrectNormalOrientationFilter"), 1,
                   tr("Select the largest mesh and Correct Normals"),
                   tr("Select the largest mesh meaningful to the user heuristically and correct "
                      "normals"));
    correctSingle = createLifeLongStep(StepId::correct);
    correctLargest = createLifeLongStep(StepId::correct);
    correctSecond = createLifeLongStep(StepId::correct);
    addModelParam("InputPolyData", tr("InputPolyData"), tr("Input PolyData"));
}

QStringList TVelaFindObjectAndCorrectNormalOrientationFilter::stepIds()
{
    return {StepId::correct};
}

bool TVelaFindObjectAndCorrectNormalOrientationFilter::updateParamsFromEnv(TVelaDocument* doc)
{
    return checkDocumentAndSteps(doc) && readActiveModel(doc, true);
}

bool TVelaFindObjectAndCorrectNormalOrientationFilter::takePart(TVDPolyDataGroupElement& e,
                                                                vtkCleanPolyData* clean,
                                                                bool correct,
                                                                TVelaFilter* corrector,
                                                                TVelaDocument* doc)
{
    // Runs the clean pipeline and registers its output. When `correct` is set, the corrector's
    // result replaces all of e. Returns false only when the corrector fails.
    setCleanSettings(clean);
    clean->Update();
    // e keeps every other field it already had, such as its data arrays.
    e.modelPolyData = clean->GetOutput();
    registerVtkObject(e.modelPolyData);
    if (!correct)
        return true;
    if (!step(corrector, StepId::correct).set(0, "InputPolyData", QVariant::fromValue(e)).run(doc))
        return false;
    e = resultPdge(corrector);
    return true;
}

void TVelaFindObjectAndCorrectNormalOrientationFilter::executeFilter(TVelaDocument* doc)
{
    TVDPolyDataGroupElement e = paramPdge(0);
    vtkPolyData* model = e.modelPolyData;
    if (!model)
    {
        warnRun("the input has no model");
        return;
    }
    // On a point cloud every vertex is a region of its own, and the largest "object"
    // would be a single point.
    if (model->GetNumberOfPolys() + model->GetNumberOfStrips() == 0)
    {
        warnRun("the model has no polygons: finding the object needs a mesh, no result");
        return;
    }
    // All three are needed for correction; without any one of them the parts are only cleaned.
    const bool correct = model->GetPointData()->GetNormals() &&
                         model->GetPointData()->GetArray("ctw_indices") &&
                         e.dataArrays.contains("model_ctw");

    vtkNew<vtkPolyDataConnectivityFilter> allRegions;
    allRegions->SetInputData(model);
    allRegions->SetExtractionModeToAllRegions();
    allRegions->Update();
    const int regionCount = allRegions->GetNumberOfExtractedRegions();

    // With zero or one region the whole connectivity output is cleaned, and corrected when
    // possible.
    if (regionCount < 2)
    {
        vtkNew<vtkCleanPolyData> clean;
        clean->SetInputData(allRegions->GetOutput());
        if (!takePart(e, clean, correct, correctSingle, doc))
            return;
    }
    else
    {
        // Because the count is at least 2, both indices are valid: sizes are never negative, so
        // region 0 and region 1 each set one of them.
        const LargestRegions r = findLargestRegions(allRegions->GetRegionSizes(), regionCount);
        // Both parts start as copies of the input element, so they keep its other fields.
        TVDPolyDataGroupElement largest = e;
        TVDPolyDataGroupElement second = e;
        vtkNew<vtkPolyDataConnectivityFilter> largestRegion;
        vtkNew<vtkPolyDataConnectivityFilter> secondRegion;
        vtkNew<vtkCleanPolyData> largestClean;
        vtkNew<vtkCleanPolyData> secondClean;
        extractRegion(model, r.largest, largestRegion, largestClean);
        extractRegion(model, r.second, secondRegion, secondClean);
        // If either corrector fails, nothing is appended.
        if (!takePart(largest, largestClean, correct, correctLargest, doc) ||
            !takePart(second, secondClean, correct, correctSecond, doc))
            return;

        double largestCenter[3];
        double secondCenter[3];
        largest.modelPolyData->GetCenter(largestCenter);
        second.modelPolyData->GetCenter(secondCenter);
        const double d2 = vtkMath::Distance2BetweenPoints(largestCenter, secondCenter);
        const double diagonal = largest.modelPolyData->GetLength();
        // Squared values avoid a square root. Diagonal 10 with centres 6 apart gives 100 > 36, so
        // both parts are kept; centres 12 apart give 100 < 144, so only the largest is kept.
        if (diagonal * diagonal > d2)
        {
            vtkNew<vtkAppendPolyData> append;
            append->AddInputData(largest.modelPolyData);
            append->AddInputData(second.modelPolyData);
            append->Update();
            // The joined model replaces only the poly data, so e keeps the input's other fields
            // rather than the corrected parts' fields.
            e.modelPolyData = append->GetOutput();
            registerVtkObject(e.modelPolyData);
        }
        else
        {
            e = largest;
        }
    }
    // The result is appended without a selection, in either case.
    e.modelSelection = nullptr;
    appendResult(e);
}
