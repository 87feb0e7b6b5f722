#ifndef CVSAMPLEGRID_H
#define CVSAMPLEGRID_H

#include <vector>

// A 50 x 50 cell grid in X and Y over the reference sample of one ICP iteration, four
// slots per cell, for a closest-point search that looks at the 3 x 3 cells around a
// query point only.
class CVSampleGrid
{
public:
    static constexpr int Size = 50;
    static constexpr int Slots = 4;

    // The grid spans the box (minX, minY) .. (maxX, maxY). points holds sampleSize
    // points as x, y, z triples; a fifth point of a cell is dropped.
    CVSampleGrid(float minX, float minY, float maxX, float maxY, const std::vector<float>& points,
                 int sampleSize);

    // Index of the closest sample in the 3 x 3 cells around p, or -1 when there is none
    // or it lies farther than sqrt(30 * cell width * cell height).
    int FindClosest(const float p[3]) const;

private:
    // The cell column or row of a reference sample, clamped into the grid.
    int PlacementIndex(double offset, double cellSize) const;
    // The unclamped cell column or row of a query point (truncated toward zero);
    // false when the coordinate is not a number.
    bool QueryIndex(double offset, double cellSize, int& index) const;

    double OriginX, OriginY;
    double CellWidth, CellHeight;
    const std::vector<float>& Points;
    std::vector<int> SlotIndices;
};

#endif
