/*
 * Extends vtkPointLocator to record which buckets become non-empty during point insertion. While
 * tracking, IsInsertedPoint either walks shells of buckets outward from the query, or, once a
 * shell would hold more buckets than are occupied, scans only the occupied list. That scan ranks
 * matches by level, then bucket (i, j, k), then insertion order within a bucket, so it meets the
 * same point as the shell walk. Tracking starts in either InitPointInsertion overload, and
 * FreeSearchStructure and BuildLocator turn it off so the base search is used.
 */
#include "vtkSparseBucketPointLocator.h"

#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <tuple>

vtkStandardNewMacro(vtkSparseBucketPointLocator);

int vtkSparseBucketPointLocator::InitPointInsertion(vtkPoints* newPts, const double bounds[6])
{
    // Both overloads clear the list before the base allocates a new hash table, so bucket indices
    // from an earlier insertion pass cannot linger.
    occupied.clear();
    tracking = true;
    return this->Superclass::InitPointInsertion(newPts, bounds);
}

int vtkSparseBucketPointLocator::InitPointInsertion(vtkPoints* newPts, const double bounds[6],
                                                    vtkIdType estNumPts)
{
    occupied.clear();
    tracking = true;
    return this->Superclass::InitPointInsertion(newPts, bounds, estNumPts);
}

void vtkSparseBucketPointLocator::FreeSearchStructure()
{
    occupied.clear();
    // With tracking off, IsInsertedPoint defers to the base search.
    tracking = false;
    this->Superclass::FreeSearchStructure();
}

void vtkSparseBucketPointLocator::BuildLocator()
{
    // A built locator fills its buckets without insertion: search as the base does.
    occupied.clear();
    tracking = false;
    this->Superclass::BuildLocator();
}

void vtkSparseBucketPointLocator::noteOccupied(vtkIdType bucket)
{
    // One base method may call the other: a bucket is noted once.
    if (occupied.empty() || occupied.back() != bucket)
        occupied.push_back(bucket);
}

void vtkSparseBucketPointLocator::InsertPoint(vtkIdType ptId, const double x[3])
{
    // The bucket is computed before inserting so the empty-to-filled change can be seen; a point
    // added to an already filled bucket leaves the list unchanged.
    const vtkIdType bucket = this->GetBucketIndex(x);
    const bool wasEmpty = this->HashTable[bucket] == nullptr;
    this->Superclass::InsertPoint(ptId, x);
    if (wasEmpty && this->HashTable[bucket])
        noteOccupied(bucket);
}

vtkIdType vtkSparseBucketPointLocator::InsertNextPoint(const double x[3])
{
    const vtkIdType bucket = this->GetBucketIndex(x);
    const bool wasEmpty = this->HashTable[bucket] == nullptr;
    const vtkIdType id = this->Superclass::InsertNextPoint(x);
    if (wasEmpty && this->HashTable[bucket])
        noteOccupied(bucket);
    return id;
}

// Counts the buckets at exactly index distance `level`, clipped to the grid, as box minus inner
// box. With 10x10x10 divisions, ijk (0,0,0) and level 1, the box is 2x2x2 = 8 and the inner box is
// 1, giving 7. At ijk (5,5,5) and level 2, it gives 125 - 27 = 98.
double vtkSparseBucketPointLocator::shellBucketCount(const int ijk[3], int level) const
{
    double box = 1.0;
    double inner = 1.0;
    for (int axis = 0; axis < 3; ++axis)
    {
        const int low = std::max(ijk[axis] - level, 0);
        const int high = std::min(ijk[axis] + level, this->Divisions[axis] - 1);
        box *= double(high - low + 1);
        const int innerLow = std::max(ijk[axis] - level + 1, 0);
        const int innerHigh = std::min(ijk[axis] + level - 1, this->Divisions[axis] - 1);
        inner *= double(std::max(innerHigh - innerLow + 1, 0));
    }
    return level == 0 ? 1.0 : box - inner;
}

vtkIdType vtkSparseBucketPointLocator::IsInsertedPoint(const double x[3])
{
    if (!tracking)
        return this->Superclass::IsInsertedPoint(x);
    // The base searches levels 0, 1, ... while the level is at most InsertionLevel (a
    // whole number, or NaN, which searches nothing).
    if (!(this->InsertionLevel >= 0.0))
        return -1;
    int ijk[3];
    this->GetBucketIndices(x, ijk);
    // The level is capped at the largest division count so a huge InsertionLevel cannot loop past
    // the grid; the cast truncates, so 2.7 becomes 2.
    const int lastLevel = static_cast<int>(
        std::min(this->InsertionLevel,
                 double(std::max({this->Divisions[0], this->Divisions[1], this->Divisions[2]}))));
    // Shells are searched outward and the first level with a match wins. Once a shell would hold
    // more buckets than the occupied list, that level and all later ones up to lastLevel go to the
    // occupied scan instead.
    for (int level = 0; level <= lastLevel; ++level)
    {
        // Past this level walking the occupied buckets once costs less than the shells.
        if (shellBucketCount(ijk, level) > double(occupied.size()))
            return firstMetInOccupiedBuckets(x, ijk, level, lastLevel);
        const vtkIdType id = firstMetInShell(x, ijk, level);
        if (id >= 0)
            return id;
    }
    return -1;
}

vtkIdType vtkSparseBucketPointLocator::firstMetInBucket(const double x[3], vtkIdType bucket) const
{
    // A never-filled bucket holds null and yields nothing. Otherwise, the first point in the
    // bucket's list whose squared distance is within InsertionTol2 is returned.
    vtkIdList* ids = this->HashTable[bucket];
    for (vtkIdType j = 0; ids && j < ids->GetNumberOfIds(); ++j)
    {
        const vtkIdType id = ids->GetId(j);
        double p[3];
        this->Points->GetPoint(id, p);
        if (vtkMath::Distance2BetweenPoints(x, p) <= this->InsertionTol2)
            return id;
    }
    return -1;
}

vtkIdType vtkSparseBucketPointLocator::firstMetInShell(const double x[3], const int ijk[3],
                                                       int level) const
{
    // The box is clipped per axis to the grid, so shells near an edge visit fewer buckets.
    int low[3];
    int high[3];
    for (int axis = 0; axis < 3; ++axis)
    {
        low[axis] = std::max(ijk[axis] - level, 0);
        high[axis] = std::min(ijk[axis] + level, this->Divisions[axis] - 1);
    }
    // Ascending (i, j, k) over the buckets of the box whose index distance is `level`.
    for (int i = low[0]; i <= high[0]; ++i)
        for (int j = low[1]; j <= high[1]; ++j)
        {
            // Inside the box, a column (i, j) off the i and j faces meets the shell only at k =
            // ijk[2] ± level, so k steps by 2*level. With ijk (5,5,5) and level 2, column (5,5)
            // visits k = 3 and then 7; starts below the grid are skipped by the continue.
            const bool onFace = std::abs(i - ijk[0]) == level || std::abs(j - ijk[1]) == level;
            const int step = onFace || level == 0 ? 1 : 2 * level;
            for (int k = onFace ? low[2] : ijk[2] - level; k <= high[2]; k += step)
            {
                if (k < low[2])
                    continue;
                // The flat index i + j*XD + k*SliceSize is the inverse of the decomposition in
                // firstMetInOccupiedBuckets.
                const vtkIdType bucket = i + j * this->XD + k * this->SliceSize;
                const vtkIdType id = firstMetInBucket(x, bucket);
                if (id >= 0)
                    return id;
            }
        }
    return -1;
}

vtkIdType vtkSparseBucketPointLocator::firstMetInOccupiedBuckets(const double x[3],
                                                                 const int ijk[3], int firstLevel,
                                                                 int lastLevel) const
{
    // The base meets buckets by level (the largest index distance on an axis), and
    // within a level in ascending (i, j, k); within a bucket, points in insertion order.
    using Order = std::tuple<int, int, int, int>;
    // Keeps the smallest (level, i, j, k) among buckets that hold a match; a bucket ranked no
    // better than the current best is skipped without testing its points.
    bool found = false;
    Order best;
    vtkIdType bestId = -1;
    for (const vtkIdType bucket : occupied)
    {
        // With XD 10, YD 10 and SliceSize 100, bucket 345 decomposes to (5, 4, 3).
        const int b[3] = {int(bucket % this->XD), int((bucket / this->XD) % this->YD),
                          int(bucket / this->SliceSize)};
        const int bucketLevel =
            std::max({std::abs(b[0] - ijk[0]), std::abs(b[1] - ijk[1]), std::abs(b[2] - ijk[2])});
        // Buckets below firstLevel were already searched by the shells without a match, and those
        // past lastLevel lie beyond the allowed insertion level.
        if (bucketLevel < firstLevel || bucketLevel > lastLevel)
            continue;
        const Order order(bucketLevel, b[0], b[1], b[2]);
        if (found && !(order < best))
            continue;
        const vtkIdType id = firstMetInBucket(x, bucket);
        if (id >= 0)
        {
            found = true;
            best = order;
            bestId = id;
        }
    }
    return bestId;
}

void vtkSparseBucketPointLocator::PrintSelf(ostream& os, vtkIndent indent)
{
    this->Superclass::PrintSelf(os, indent);
    os << indent << "Occupied Buckets: " << occupied.size() << "\n";
}
