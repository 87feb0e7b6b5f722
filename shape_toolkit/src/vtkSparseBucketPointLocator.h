#ifndef VTKSPARSEBUCKETPOINTLOCATOR_H
#define VTKSPARSEBUCKETPOINTLOCATOR_H

#include <vtkPointLocator.h>

#include <vector>

// A vtkPointLocator for merging that finds the same inserted point as vtkPointLocator
// in time bounded by the points it holds. vtkPointLocator looks for a point within
// the tolerance bucket by bucket, level by level around the new point (a level is the
// largest index distance on an axis) up to the tolerance's level, in ascending
// (i, j, k) within a level, and takes the first it meets; at a tolerance near the
// whole extent that can be every bucket for every point, some 10^5 of them empty.
// This locator walks the levels the same way while a level has fewer buckets than
// there are buckets holding points; from the first level that has more, it walks the
// occupied buckets once and keeps the point the level walk would have met first.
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

    // The buckets at index distance `level` from ijk, inside the grid.
    double shellBucketCount(const int ijk[3], int level) const;
    vtkIdType firstMetInBucket(const double x[3], vtkIdType bucket) const;
    vtkIdType firstMetInShell(const double x[3], const int ijk[3], int level) const;
    vtkIdType firstMetInOccupiedBuckets(const double x[3], const int ijk[3], int firstLevel,
                                        int lastLevel) const;
    void noteOccupied(vtkIdType bucket);

    // Indices of the buckets that hold points, in the order they got their first one;
    // kept only between InitPointInsertion and the next rebuild or release.
    std::vector<vtkIdType> occupied;
    bool tracking = false;
};

#endif
