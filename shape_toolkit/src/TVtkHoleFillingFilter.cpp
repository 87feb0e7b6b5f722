/*
 * Fills holes of the active model in three chained stages: non-manifold faces are removed, holes
 * up to Hole Size are closed, and vtkCleanPolyData merges duplicate points. Each stage is updated
 * and checked before the next, so a failure anywhere ends the run without a result.
 */
#include "TVtkHoleFillingFilter.h"

#include "TFiniteToleranceScope.h"
#include "vtkClassicHoleFillingFilter.h"
#include "vtkNonManifoldFaceRemoveFilter.h"

#include <vtkCleanPolyData.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

namespace
{
const char* const function = "TVtkHoleFillingFilter::executeFilter";
}

TVtkHoleFillingFilter::TVtkHoleFillingFilter(QObject* parent) : TShapeFilter(parent)
{
    setFilterTexts(tr("Mesh Hole Filling Filter"), 1, tr("Hole Filling"),
                   tr("Hole Filling using VTK."));
    addModelParam("InputPolyData", tr("InputPolyData"), tr("InputPolyData"));
    addParam("Hole Size", tr("Set Hole Size"), tr("Specify the maximum hole size to fill."),
             TVP_DOUBLE, 1.0)
        .doubleLineEdit(0.0, 10000.0);
}

bool TVtkHoleFillingFilter::updateParamsFromEnv(TVelaDocument* doc)
{
    return readActiveModel(doc, false);
}

void TVtkHoleFillingFilter::executeFilter(TVelaDocument*)
{
    const TVDPolyDataGroupElement input = paramPdge(0);
    vtkNew<vtkNonManifoldFaceRemoveFilter> manifold;
    manifold->SetInputData(input.modelPolyData);
    if (!updateAlgorithm(manifold, function))
        return;

    vtkNew<vtkClassicHoleFillingFilter> holes;
    holes->SetInputConnection(manifold->GetOutputPort());
    // Hole Size is parameter 1; its editor allows 0 through 10000.
    holes->SetholeSize(paramSet[1]->getParamValDouble());
    if (!updateAlgorithm(holes, function))
        return;

    vtkNew<vtkCleanPolyData> cleaner;
    cleaner->SetInputConnection(holes->GetOutputPort());
    // The conversions are switched off, so the cleaner does not turn degenerate lines, polys or
    // strips into lower-dimension cells.
    cleaner->SetTolerance(0.0);
    cleaner->SetConvertLinesToPoints(0);
    cleaner->SetConvertPolysToLines(0);
    cleaner->SetConvertStripsToPolys(0);
    // The scope object lives until the function returns, so it is still in place when the cleaner
    // updates below.
    const TFiniteToleranceScope tolerance(cleaner, holes->GetOutput());
    if (!updateAlgorithm(cleaner, function))
        return;

    vtkNew<vtkPolyData> result;
    registerVtkObject(result);
    result->ShallowCopy(cleaner->GetOutput());
    appendModelResult(input, result, function);
}
