#ifndef TVISIBLEBOUNDS_H
#define TVISIBLEBOUNDS_H

#include <vtkRenderer.h>

#include <cmath>

// The bounds of what the renderer shows and their diagonal, at least 1 (an empty
// view reports uninitialised bounds).
inline double visibleDiagonal(vtkRenderer* renderer, double bounds[6])
{
    renderer->ComputeVisiblePropBounds(bounds);
    const double dx = bounds[1] - bounds[0], dy = bounds[3] - bounds[2], dz = bounds[5] - bounds[4];
    const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
    return std::isfinite(d) && d >= 1.0 ? d : 1.0;
}

#endif
