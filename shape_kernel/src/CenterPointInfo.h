#ifndef CENTERPOINTINFO_H
#define CENTERPOINTINFO_H

#include <vector>

// One pair of points of a point set reduced to what a rigid motion keeps: the
// midpoint moves with the set and the length stays.
struct CenterPointInfo
{
    int i = 0;
    int j = 0;
    double midpoint[3] = {0.0, 0.0, 0.0};
    double length = 0.0;
    // On a target record: the input records of nearly the same length, ascending.
    std::vector<int> candidates;
};

#endif
