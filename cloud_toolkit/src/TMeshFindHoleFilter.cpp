/*
 * Selects hole faces on a mesh. Row 0 is the active mesh, row 1 the other visible model used as
 * reference points, row 2 the per-face point threshold read by findHoleFaces, and row 3 how many
 * groups to keep. The run groups the hole faces, joins the cell ids of the first groups and
 * appends the mesh with that cell selection.
 */
#include "TMeshFindHoleFilter.h"

#include "TVelaParameter.h"
#include "vtkHoleCellGroupingFilter.h"

#include <vtkCellData.h>
#include <vtkIdTypeArray.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

#include <algorithm>

TMeshFindHoleFilter::TMeshFindHoleFilter(QObject* parent) : TCloudFilter(parent)
{
    setFilterTexts(tr("Find Hole Filter"), 5, tr("Find holes and Filtering the holes"),
                   tr("Find holes and Filtering the holes using threshold"));
    addInputModelParam();
    addModelParam("Ref Point PolyData", tr("Ref PolyData"), tr("Points in Polydata is Reference."));
    addParam("MinPoints Number in Hole", tr("Min Points Number in Hole"),
             tr("This determine whether a cell is hole or not."), TVP_INT, 2)
        .intLineEdit(0, 100);
    addParam("Specific Order ", tr("Extract the groups in specific order"),
             tr("This determine whether cell groups are in specific order."), TVP_INT, 2)
        .intLineEdit(1, 512);
}

bool TMeshFindHoleFilter::updateParamsFromEnv(TVelaDocument* doc)
{
    return readActiveAndOtherVisibleModel(doc);
}

void TMeshFindHoleFilter::executeFilter(TVelaDocument*)
{
    const char* function = "TMeshFindHoleFilter::executeFilter";
    vtkPolyData* faces = findHoleFaces(function);
    if (!faces)
        return;
    vtkNew<vtkHoleCellGroupingFilter> grouping;
    grouping->SetInputData(faces);
    if (!updateAlgorithm(grouping, function))
        return;

    vtkDataArray* counts = faces->GetCellData()->GetArray("PointNumInCell");
    // A missing PointNumInCell array gives m = 0 and an empty selection. Otherwise m is the number
    // of faces, which is the most ids any group list can hold.
    const vtkIdType m = counts ? counts->GetNumberOfTuples() : 0;
    vtkNew<vtkIdTypeArray> cells;
    cells->SetNumberOfComponents(1);
    cells->SetNumberOfValues(m);
    vtkIdType k = 0;
    // Only the groups the grouping found: it must not be asked for others.
    const long long groups =
        std::min<long long>(paramSet[3]->getParamValInt(), grouping->GetgroupNum());
    for (int g = 0; g < groups; ++g)
    {
        vtkNew<vtkIdTypeArray> group;
        group->SetNumberOfComponents(1);
        group->SetNumberOfValues(m);
        const int c = grouping->GetCellIDsInGroup(g, group);
        // k < m keeps the writes inside the preallocated array.
        for (int j = 0; j < c && k < m; ++j)
            cells->SetValue(k++, group->GetValue(j));
    }
    // The array is trimmed to the k ids written.
    cells->Resize(k);
    cells->SetNumberOfValues(k);
    appendCellSelectionResult(faces, cells);
}
