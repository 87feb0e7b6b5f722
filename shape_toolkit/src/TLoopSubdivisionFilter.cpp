/*
 * Subdivides the active model with vtkLoopSubdivisionFilter after checking that the requested
 * levels will not make too many triangles. The input model, read from the active model by
 * updateParamsFromEnv, is parameter 0, and the level count, 1 to 32 in the dialog, is parameter 1.
 */
#include "TLoopSubdivisionFilter.h"

#include <vtkLoopSubdivisionFilter.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

#include <cmath>

namespace
{
// Each level makes four triangles of one, and VTK's setter has no bound.
constexpr double MaximumTriangles = 50000000.0;
} // namespace

TLoopSubdivisionFilter::TLoopSubdivisionFilter(QObject* parent) : TShapeFilter(parent)
{
    setFilterTexts(tr("LoopSubdivisionFilter"), 5, tr("Subdivides Surface using the Loop Scheme"),
                   tr("subdivides surface using the Loop Scheme (long)"));

    addModelParam("InputPolyData", tr("InputPolyData"), tr("InputPolyData"));
    addParam("NumberOfSubdivisions", tr("NumberOfSubdivisions"), tr("NumberOfSubdivisions (long)"),
             TVP_INT, 2)
        .intLineEdit(1, 32);
}

bool TLoopSubdivisionFilter::updateParamsFromEnv(TVelaDocument* doc)
{
    return readActiveModel(doc, true);
}

void TLoopSubdivisionFilter::executeFilter(TVelaDocument*)
{
    const char* function = "TLoopSubdivisionFilter::executeFilter";
    const int levels = paramSet[1]->getParamValInt();
    vtkPolyData* model = paramPdge(0).modelPolyData;
    // A missing model counts as having no triangles and passes the check.
    const double triangles = model ? static_cast<double>(model->GetNumberOfPolys()) : 0.0;
    // The estimate is computed in double, so 4 to the 32nd power cannot overflow. For example,
    // 50000 triangles at 3 levels give 3.2 million and pass, while 6 levels give 204.8 million and
    // are refused.
    if (triangles * std::pow(4.0, levels) > MaximumTriangles)
    {
        qWarning("%s(): %.0f triangles subdivided %d times would give more than %.0f triangles, "
                 "no result.",
                 function, triangles, levels, MaximumTriangles);
        return;
    }
    vtkNew<vtkLoopSubdivisionFilter> subdivision;
    subdivision->SetNumberOfSubdivisions(levels);
    runOnInputModel(subdivision, function);
}
