/*
 * Measures the bounding box diagonal of an input's finite points and uses it to swap a cleaner's
 * relative tolerance, made meaningless by an infinite length, for the equivalent absolute one
 * until the scope ends.
 */
#include "TFiniteToleranceScope.h"

#include <vtkCleanPolyData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <cmath>

double finiteBoundsLength(vtkPolyData* input)
{
    double min[3] = {0.0, 0.0, 0.0}, max[3] = {0.0, 0.0, 0.0};
    bool any = false;
    for (vtkIdType i = 0; i < input->GetNumberOfPoints(); ++i)
    {
        double p[3];
        input->GetPoint(i, p);
        // Points with any non-finite coordinate are skipped, and the first finite one seeds min
        // and max; with none, both stay 0 and the length is 0.
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
            continue;
        for (int k = 0; k < 3; ++k)
        {
            min[k] = any ? std::fmin(min[k], p[k]) : p[k];
            max[k] = any ? std::fmax(max[k], p[k]) : p[k];
        }
        any = true;
    }
    return std::sqrt((max[0] - min[0]) * (max[0] - min[0]) + (max[1] - min[1]) * (max[1] - min[1]) +
                     (max[2] - min[2]) * (max[2] - min[2]));
}

TFiniteToleranceScope::TFiniteToleranceScope(vtkCleanPolyData* cleaner, vtkPolyData* input)
{
    if (!cleaner || !input || cleaner->GetToleranceIsAbsolute() ||
        std::isfinite(input->GetLength()))
        return;
    changedCleaner = cleaner;
    absoluteTolerance = cleaner->GetAbsoluteTolerance();
    cleaner->SetToleranceIsAbsolute(true);
    // A tolerance of 0.1 on finite points with a diagonal of 5 gives an absolute tolerance of 0.5.
    cleaner->SetAbsoluteTolerance(cleaner->GetTolerance() * finiteBoundsLength(input));
}

TFiniteToleranceScope::~TFiniteToleranceScope()
{
    if (!changedCleaner)
        return;
    // Relative mode is switched back on because the constructor acts only on cleaners that were in
    // relative mode.
    changedCleaner->SetToleranceIsAbsolute(false);
    changedCleaner->SetAbsoluteTolerance(absoluteTolerance);
}
