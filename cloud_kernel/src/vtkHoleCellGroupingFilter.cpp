/*
 * Groups the cells whose "PointNumInCell" value is zero into edge-connected components.
 * RequestData checks that array, then walks the cells in id order and starts a breadth-first
 * search from each unvisited zero cell. In that search AddNeighborCellsToList pops one cell,
 * labels it and queues its unvisited zero-valued edge neighbours. holeCellGroupArray holds the
 * labels (groups count from 1), and groups holds (label, size) pairs, largest first, which
 * GetCellIDsInGroup reads. Refuse clears this state on every failure.
 */
#include "vtkHoleCellGroupingFilter.h"

#include <vtkCellData.h>
#include <vtkIdList.h>
#include <vtkIdTypeArray.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <memory>

vtkStandardNewMacro(vtkHoleCellGroupingFilter);

vtkHoleCellGroupingFilter::~vtkHoleCellGroupingFilter()
{
    this->ClearGroups();
}

void vtkHoleCellGroupingFilter::InitializeGroups(vtkIdType n)
{
    // A repeated run releases the previous array first; a negative n gives an empty array.
    this->ClearGroups();
    this->holeCellGroupArray = vtkIdTypeArray::New();
    this->holeCellGroupArray->SetName("HoleCellGroups");
    this->holeCellGroupArray->SetNumberOfComponents(1);
    this->holeCellGroupArray->SetNumberOfTuples(std::max<vtkIdType>(n, 0));
    // Zero marks cells outside every group, since labels start at 1.
    this->holeCellGroupArray->FillValue(0);
}

void vtkHoleCellGroupingFilter::ClearGroups()
{
    if (this->holeCellGroupArray)
        this->holeCellGroupArray->Delete();
    this->holeCellGroupArray = nullptr;
}

int vtkHoleCellGroupingFilter::AddNeighborCellsToList(vtkPolyData* mesh, vtkIdTypeArray* counts,
                                                      bool* visited, std::list<int>& queue)
{
    if (queue.empty() || !mesh || !counts || !visited || !this->holeCellGroupArray)
        return 0;
    const vtkIdType n = counts->GetNumberOfValues();
    const vtkIdType cell = queue.front();
    queue.pop_front();
    // A bad id is still popped, so the caller's loop ends.
    if (cell < 0 || cell >= n || cell >= this->holeCellGroupArray->GetNumberOfValues())
        return 0;
    this->holeCellGroupArray->SetValue(cell, static_cast<vtkIdType>(this->groupNum));

    vtkIdType npts = 0;
    const vtkIdType* pts = nullptr;
    vtkNew<vtkIdList> neighbours;
    mesh->GetCellPoints(cell, npts, pts);
    int added = 0;
    // Edges wrap around: a triangle 0,1,2 gives 0-1, 1-2, 2-0.
    for (vtkIdType e = 0; npts >= 2 && e < npts; ++e)
    {
        mesh->GetCellEdgeNeighbors(cell, pts[e], pts[(e + 1) % npts], neighbours);
        for (vtkIdType k = 0; k < neighbours->GetNumberOfIds(); ++k)
        {
            const vtkIdType m = neighbours->GetId(k);
            if (m < 0 || m >= n || visited[m] || counts->GetValue(m) != 0)
                continue;
            // Marked when queued, not when popped, so a cell reached from two neighbours is queued
            // and counted once.
            visited[m] = true;
            queue.push_back(static_cast<int>(m));
            ++added;
        }
    }
    return added;
}

int vtkHoleCellGroupingFilter::GetCellIDsInGroup(int i, vtkIdTypeArray* ids)
{
    if (i < 0 || static_cast<std::size_t>(i) >= this->groups.size() || !ids ||
        !this->holeCellGroupArray)
        return 0;
    // i indexes the size-sorted list, so i = 0 is the largest group.
    const auto [group, size] = this->groups[static_cast<std::size_t>(i)];
    vtkIdType next = 0;
    for (vtkIdType c = 0; c < this->holeCellGroupArray->GetNumberOfValues(); ++c)
        if (this->holeCellGroupArray->GetValue(c) == group)
            ids->InsertValue(next++, c);
    // The size is the one counted during the search.
    return size;
}

int vtkHoleCellGroupingFilter::Refuse(const char* why)
{
    vtkErrorMacro(<< why);
    this->groupNum = 0;
    this->groups.clear();
    this->ClearGroups();
    return 0;
}

int vtkHoleCellGroupingFilter::RequestData(vtkInformation*, vtkInformationVector** inputVector,
                                           vtkInformationVector* outputVector)
{
    vtkPolyData* input = vtkPolyData::GetData(inputVector[0]);
    vtkPolyData* output = vtkPolyData::GetData(outputVector);
    // Cleared first so a refused run leaves an empty output.
    output->Initialize();
    if (!input || input->GetNumberOfCells() == 0)
        return this->Refuse("The input has no cells.");
    output->ShallowCopy(input);

    vtkIdTypeArray* counts =
        vtkIdTypeArray::SafeDownCast(input->GetCellData()->GetAbstractArray("PointNumInCell"));
    if (!counts || counts->GetNumberOfComponents() != 1)
        return this->Refuse("The input has no id-type cell array \"PointNumInCell\".");
    const vtkIdType n = counts->GetNumberOfValues();
    if (n == 0)
        return this->Refuse("The cell array \"PointNumInCell\" is empty.");
    if (n != input->GetNumberOfCells())
        return this->Refuse("\"PointNumInCell\" does not have one value per cell.");

    this->groupNum = 0;
    this->groups.clear();
    this->InitializeGroups(n);
    std::unique_ptr<bool[]> visited(new bool[static_cast<std::size_t>(n)]());
    // GetCellEdgeNeighbors needs these cell links.
    output->BuildLinks();

    std::list<int> queue;
    for (vtkIdType j = 0; j < n; ++j)
    {
        if (counts->GetValue(j) != 0 || visited[j])
            continue;
        ++this->groupNum;
        queue.push_back(static_cast<int>(j));
        visited[j] = true;
        // The seed counts as 1; each pop adds the cells it newly queued.
        int size = 1;
        while (!queue.empty())
            size += this->AddNeighborCellsToList(output, counts, visited.get(), queue);
        this->groups.emplace_back(static_cast<int>(this->groupNum), size);
    }
    // Equal sizes keep discovery order: sizes 3, 5, 3 for labels 1, 2, 3 sort to 2, 1, 3.
    std::stable_sort(this->groups.begin(), this->groups.end(),
                     [](const std::pair<int, int>& a, const std::pair<int, int>& b)
                     { return a.second > b.second; });
    return 1;
}

void vtkHoleCellGroupingFilter::PrintSelf(ostream& os, vtkIndent indent)
{
    this->Superclass::PrintSelf(os, indent);
    os << indent << "groupNum: " << this->groupNum << "\n";
}
