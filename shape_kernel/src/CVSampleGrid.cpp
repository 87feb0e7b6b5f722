/*
 * Buckets a reference sample into a 50 x 50 grid over X and Y and answers nearest-sample queries
 * from the 3 x 3 cells around a point, measuring full 3D distance. Placement clamps every sample
 * into the grid. Queries keep their cell unclamped, so points well outside the grid get no
 * neighbours. The grid keeps a reference to the point vector, which must outlive it.
 */
#include "CVSampleGrid.h"

#include <algorithm>
#include <cmath>

// Cell sizes are computed in double. A zero or negative extent gives a cell size that
// PlacementIndex and QueryIndex both treat as a single cell 0.
CVSampleGrid::CVSampleGrid(float minX, float minY, float maxX, float maxY,
                           const std::vector<float>& points, int sampleSize)
    : OriginX(minX), OriginY(minY), CellWidth((static_cast<double>(maxX) - minX) / Size),
      CellHeight((static_cast<double>(maxY) - minY) / Size), Points(points),
      SlotIndices(Size * Size * Slots, -1)
{
    // Slots fill in order of sample index, so each cell's used slots form a prefix that ends at
    // the first -1.
    for (int i = 0; i < sampleSize; ++i)
    {
        const float* p = &Points[3 * static_cast<size_t>(i)];
        const int ix = PlacementIndex(p[0] - OriginX, CellWidth);
        const int iy = PlacementIndex(p[1] - OriginY, CellHeight);
        int* slots = &SlotIndices[(ix * Size + iy) * Slots];
        for (int slot = 0; slot < Slots; ++slot)
        {
            if (slots[slot] < 0)
            {
                slots[slot] = i;
                break;
            }
        }
    }
}

int CVSampleGrid::PlacementIndex(double offset, double cellSize) const
{
    // A flat extent is one cell; a point on the maximum bound would compute cell 50.
    if (!(cellSize > 0.0))
        return 0;
    const double index = offset / cellSize;
    if (!(index >= 0.0))
        return 0;
    // Example: an extent of 0 .. 100 gives cells of 2, so x = 100 yields 50 and is clamped to 49.
    // A NaN offset fails the test above and lands in cell 0.
    if (index >= Size - 1)
        return Size - 1;
    return static_cast<int>(index);
}

bool CVSampleGrid::QueryIndex(double offset, double cellSize, int& index) const
{
    double position = cellSize > 0.0 ? offset / cellSize : 0.0;
    if (std::isnan(position))
        return false;
    // Beyond two cells outside the grid the neighbourhood is empty either way; the
    // clamp keeps the conversion to int defined.
    position = std::clamp(position, -2.0, Size + 1.0);
    // Truncation maps -0.5 to 0, so points just left of the grid still search around cell 0. A
    // position of -1.5 gives -1, whose neighbourhood still includes cell 0, and -2 gives an empty
    // range.
    index = static_cast<int>(std::trunc(position));
    return true;
}

int CVSampleGrid::FindClosest(const float p[3]) const
{
    int ix = 0, iy = 0;
    if (!QueryIndex(p[0] - OriginX, CellWidth, ix) || !QueryIndex(p[1] - OriginY, CellHeight, iy))
        return -1;
    // A distance of 2^32 or more is never accepted.
    double bestDistance2 = 4294967296.0;
    int best = -1;
    for (int cx = std::max(ix - 1, 0); cx <= std::min(ix + 1, Size - 1); ++cx)
    {
        for (int cy = std::max(iy - 1, 0); cy <= std::min(iy + 1, Size - 1); ++cy)
        {
            const int* slots = &SlotIndices[(cx * Size + cy) * Slots];
            for (int slot = 0; slot < Slots && slots[slot] >= 0; ++slot)
            {
                const float* q = &Points[3 * static_cast<size_t>(slots[slot])];
                const float dx = q[0] - p[0];
                const float dy = q[1] - p[1];
                const float dz = q[2] - p[2];
                // The differences and squares are computed in float, and only the sum is widened
                // to double.
                const double distance2 = dx * dx + dy * dy + dz * dz;
                if (distance2 < bestDistance2)
                {
                    bestDistance2 = distance2;
                    best = slots[slot];
                }
            }
        }
    }
    // Example: cells of 2 x 2 give a limit of 120, about 11 units. With a flat extent the limit is
    // 0, so only an exact match is returned. A tie keeps the first sample found.
    if (best < 0 || bestDistance2 > 30.0 * CellWidth * CellHeight)
        return -1;
    return best;
}
