#ifndef VELATIMESTAMPSEED_H
#define VELATIMESTAMPSEED_H

#include <vtkTimeStamp.h>

// Seed of the RANSAC filters' random sequences: VTK's process-wide modification
// counter, which moves on with every Modified() call, folded into the sequence's range.
inline int velaTimeStampSeed()
{
    vtkTimeStamp stamp;
    stamp.Modified();
    return static_cast<int>(stamp.GetMTime() % 2147483647);
}

#endif
