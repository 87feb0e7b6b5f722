#ifndef TFINITETOLERANCESCOPE_H
#define TFINITETOLERANCESCOPE_H

class vtkCleanPolyData;
class vtkPolyData;

// The bounding box diagonal of the input's finite points (0 when it has none).
double finiteBoundsLength(vtkPolyData* input);

// A relative tolerance of vtkCleanPolyData is a fraction of the input's bounding box
// length. One infinite point makes that length infinite and the tolerance (even 0)
// not a number, and the locator then merges nothing. While the scope lives, such a
// tolerance reaches the cleaner as the absolute one it means on the input's finite
// points; the cleaner's own settings come back when it ends. A null cleaner or input,
// or an input whose length is finite, is left alone.
class TFiniteToleranceScope
{
public:
    TFiniteToleranceScope(vtkCleanPolyData* cleaner, vtkPolyData* input);
    ~TFiniteToleranceScope();

    TFiniteToleranceScope(const TFiniteToleranceScope&) = delete;
    TFiniteToleranceScope& operator=(const TFiniteToleranceScope&) = delete;

private:
    // Null unless the scope changed the cleaner's settings.
    vtkCleanPolyData* changedCleaner = nullptr;
    double absoluteTolerance = 0.0;
};

#endif
