#ifndef VTKHOLECELLGROUPINGFILTER_H
#define VTKHOLECELLGROUPINGFILTER_H

#include "cloudkernel_export.h"

#include <vtkPolyDataAlgorithm.h>

#include <list>
#include <utility>
#include <vector>

class vtkIdTypeArray;

// Joins edge-adjacent cells whose "PointNumInCell" is 0 (hole faces) into groups
// numbered from 1, and sorts the groups by size, largest first. The output is a shallow
// copy of the input; the per-cell group ids ("HoleCellGroups") stay with the filter.
class CLOUDKERNEL_EXPORT vtkHoleCellGroupingFilter : public vtkPolyDataAlgorithm
{
public:
    static vtkHoleCellGroupingFilter* New();
    vtkTypeMacro(vtkHoleCellGroupingFilter, vtkPolyDataAlgorithm);
    void PrintSelf(ostream& os, vtkIndent indent) override;

    virtual long long GetgroupNum() { return this->groupNum; }
    virtual vtkIdTypeArray* GetholeCellGroupArray() { return this->holeCellGroupArray; }

    // A fresh "HoleCellGroups" array of n zeros (every cell in no group).
    void InitializeGroups(vtkIdType n);
    void ClearGroups();
    // One flood-fill step: labels the cell at the front of queue with the current group,
    // appends its unvisited hole neighbours across edges, and removes it. Returns the
    // number of cells appended.
    int AddNeighborCellsToList(vtkPolyData* mesh, vtkIdTypeArray* counts, bool* visited,
                               std::list<int>& queue);
    // The cell ids of the i-th largest group, ascending, into ids from position 0 (grown
    // as needed); returns the group's size, or 0 without writing when there is no such
    // group.
    int GetCellIDsInGroup(int i, vtkIdTypeArray* ids);

protected:
    vtkHoleCellGroupingFilter() = default;
    ~vtkHoleCellGroupingFilter() override;

    int RequestData(vtkInformation* request, vtkInformationVector** inputVector,
                    vtkInformationVector* outputVector) override;
    int Refuse(const char* why);

    vtkIdTypeArray* holeCellGroupArray = nullptr;
    long long groupNum = 0;
    // (group id, cell count), largest first after a run.
    std::vector<std::pair<int, int>> groups;

private:
    vtkHoleCellGroupingFilter(const vtkHoleCellGroupingFilter&) = delete;
    void operator=(const vtkHoleCellGroupingFilter&) = delete;
};

#endif
