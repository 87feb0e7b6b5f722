#include "TShowCellNormalPDDecorator.h"

#include <vtkCellCenters.h>
#include <vtkCellData.h>
#include <vtkMaskPoints.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

TShowCellNormalPDDecorator::TShowCellNormalPDDecorator(QObject* parent) : TGlyphPDDecorator(parent)
{
    color[0] = 0;
    color[1] = 0.79;
    color[2] = 0.34;
}

vtkPolyData* TShowCellNormalPDDecorator::buildGlyphs(vtkPolyData* model,
                                                     const TVDPolyDataGroupElement&)
{
    // Without normals VTK would draw every arrow along +X.
    if (!model->GetCellData()->GetNormals())
        return nullptr;
    // The cell normals become the centres' point normals.
    vtkNew<vtkCellCenters> centres;
    centres->SetInputData(model);
    vtkNew<vtkMaskPoints> mask;
    mask->SetInputConnection(centres->GetOutputPort());
    mask->SetOnRatio(10);
    return arrowGlyphs(mask->GetOutputPort(), model);
}
