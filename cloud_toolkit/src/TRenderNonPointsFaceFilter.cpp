/*
 * Selects the faces of a mesh whose per-cell "PointNumInCell" count, supplied by findHoleFaces, is
 * zero. Every such cell goes into one cell-selection result.
 */
#include "TRenderNonPointsFaceFilter.h"

#include "TVelaParameter.h"

#include <vtkCellData.h>
#include <vtkIdTypeArray.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

TRenderNonPointsFaceFilter::TRenderNonPointsFaceFilter(QObject* parent) : TCloudFilter(parent)
{
    setFilterTexts(tr("Render NonPoints Face Filter"), 5, tr("Render NonPoints Face"),
                   tr("To Render non-NonPoints faces."));
    addInputModelParam();
    addModelParam("Ref Point PolyData", tr("Reference Point PolyData"),
                  tr("Points in Polydata is Reference."));
    addParam("MinPoints Number in Hole", tr("Min Points Number in Hole"),
             tr("This determine whether a cell is hole or not."), TVP_INT, 2)
        .intLineEdit(0, 100);
}

bool TRenderNonPointsFaceFilter::updateParamsFromEnv(TVelaDocument* doc)
{
    return readActiveAndOtherVisibleModel(doc);
}

void TRenderNonPointsFaceFilter::executeFilter(TVelaDocument*)
{
    const char* function = "TRenderNonPointsFaceFilter::executeFilter";
    vtkPolyData* faces = findHoleFaces(function);
    if (!faces)
        return;
    // A missing array and an empty one are both treated as a mesh without faces.
    auto* counts = vtkIdTypeArray::SafeDownCast(faces->GetCellData()->GetArray("PointNumInCell"));
    if (!counts || counts->GetNumberOfValues() == 0)
    {
        qWarning("%s(): the mesh has no faces, no result.", function);
        return;
    }
    vtkNew<vtkIdTypeArray> cells;
    cells->SetNumberOfComponents(1);
    // For example, counts {3, 0, 2, 0} select cells 1 and 3. When no count is zero, the selection
    // is empty but is still added.
    for (vtkIdType c = 0; c < counts->GetNumberOfValues(); ++c)
        if (counts->GetValue(c) == 0)
            cells->InsertNextValue(c);
    appendCellSelectionResult(faces, cells);
}
