#ifndef VTKSPARSEBUCKETPOINTLOCATOR_H
#define VTKSPARSEBUCKETPOINTLOCATOR_H

#include <vtkPointLocator.h>

#include <vector>

// A vtkPointLocator for merging that finds the same inserted point as vtkPointLocator
// in time bounded by the points it holds. vtkPointLocator looks for a point within
// the tolerance in every bucket up to the tolerance's level around the new point,
// level by level and in index order within a level, and takes the first it meets; at
// a tolerance near the whole extent that is every bucket for every point, some 10^5
// empty ones. When fewer buckets hold points than that search would walk, this
// locator walks only the buckets that hold points and keeps the point the search
// would have met first. Otherwise it searches as vtkPointLocator does.
class vtkSparseBucketPointLocator : public vtkPointLocator
{
public:
    static vtkSparseBucketPointLocator* New();
    vtkTypeMacro(vtkSparseBucketPointLocator, vtkPointLocator);
    void PrintSelf(ostream& os, vtkIndent indent) override;

    int InitPointInsertion(vtkPoints* newPts, const double bounds[6]) override;
    int InitPointInsertion(vtkPoints* newPts, const double bounds[6], vtkIdType estNumPts) override;
    void InsertPoint(vtkIdType ptId, const double x[3]) override;
    vtkIdType InsertNextPoint(const double x[3]) override;
    using vtkPointLocator::IsInsertedPoint;
    vtkIdType IsInsertedPoint(const double x[3]) override;
    void FreeSearchStructure() override;
    void BuildLocator() override;

protected:
    vtkSparseBucketPointLocator() = default;
    ~vtkSparseBucketPointLocator() override = default;

private:
    vtkSparseBucketPointLocator(const vtkSparseBucketPointLocator&) = delete;
    void operator=(const vtkSparseBucketPointLocator&) = delete;

    // The buckets vtkPointLocator's search walks from ijk up to the insertion level.
    double searchedBucketCount(const int ijk[3], int level) const;
    vtkIdType firstMetInOccupiedBuckets(const double x[3], const int ijk[3], int level) const;
    void noteOccupied(vtkIdType bucket);

    // Indices of the buckets that hold points, in the order they got their first one;
    // kept only between InitPointInsertion and the next rebuild or release.
    std::vector<vtkIdType> occupied;
    bool tracking = false;
};

#endif
