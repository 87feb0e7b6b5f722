/*
 * Tracks an axis-aligned box over 3D points. reset inverts the corners so that the first include
 * sets both of them, include and includeBox grow the box, and getCentre caches the midpoint until
 * the next include or reset.
 */
#include "IcpBox.h"

#include <cmath>

void IcpBox::reset()
{
    for (int k = 0; k < 3; ++k)
    {
        min[k] = 1e33f;
        max[k] = -1e33f;
    }
    // Every change to the corners must clear this flag, or getCentre returns a stale cached
    // midpoint.
    centreValid = 0;
}

void IcpBox::include(const float p[3])
{
    for (int k = 0; k < 3; ++k)
    {
        if (p[k] < min[k])
            min[k] = p[k];
        if (p[k] > max[k])
            max[k] = p[k];
    }
    centreValid = 0;
}

void IcpBox::includeBox(const IcpBox& other)
{
    include(other.min);
    include(other.max);
}

void IcpBox::getCentre(float out[3])
{
    if (!centreValid)
    {
        for (int k = 0; k < 3; ++k)
            centre[k] = (min[k] + max[k]) * 0.5f;
        centreValid = 1;
    }
    for (int k = 0; k < 3; ++k)
        out[k] = centre[k];
}

float IcpBox::diagonal() const
{
    float squared = 0.0f;
    for (int k = 0; k < 3; ++k)
    {
        const float extent = max[k] - min[k];
        squared += extent * extent;
    }
    return std::sqrt(squared);
}
