#ifndef ICPVECTORS_H
#define ICPVECTORS_H

#include <array>
#include <cstdint>

// Vertex positions are kept as floats and vertex normals as int16 (the unit normal
// scaled by 32767): six bytes per normal instead of twelve.
using IcpVec3f = std::array<float, 3>;
using IcpVec3s = std::array<std::int16_t, 3>;

#endif
