#ifndef TTRIPLE_H
#define TTRIPLE_H

#include <cstdint>
#include <tuple>

// A voxel key: three signed 64-bit grid indices, ordered lexicographically with the
// first one most significant.
struct TTriple
{
    std::int64_t first = 0;
    std::int64_t second = 0;
    std::int64_t third = 0;

    bool operator<(const TTriple& other) const
    {
        return std::tie(first, second, third) < std::tie(other.first, other.second, other.third);
    }
    bool operator==(const TTriple& other) const
    {
        return first == other.first && second == other.second && third == other.third;
    }
};

#endif
