/*
 * Draws arrows in a random colour along a model's point normals at a sample of its points, or
 * nothing when it has none.
 */
#include "TShowPointNormalPDDecorator.h"

#include <vtkMaskPoints.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>

TShowPointNormalPDDecorator::TShowPointNormalPDDecorator(QObject* parent)
    : TGlyphPDDecorator(parent)
{
}

vtkPolyData* TShowPointNormalPDDecorator::buildGlyphs(vtkPolyData* model,
                                                      const TVDPolyDataGroupElement&)
{
    // Without normals VTK would draw every arrow along +X.
    if (!model->GetPointData()->GetNormals())
        return nullptr;
    randomColor(color);
    vtkNew<vtkMaskPoints> mask;
    mask->SetInputData(model);
    mask->SetOnRatio(10);
    // Random mode keeps about one point in ten chosen at random instead of each tenth in point
    // order.
    mask->RandomModeOn();
    return arrowGlyphs(mask->GetOutputPort(), model);
}
