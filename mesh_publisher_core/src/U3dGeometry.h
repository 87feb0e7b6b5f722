#ifndef U3DGEOMETRY_H
#define U3DGEOMETRY_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The geometry of one model as the encoders take it: positions in model
// coordinates, optional per-position normals and RGBA colours (0..1), and
// triangles by position index (none for a point set).
struct U3dGeometry
{
    std::vector<std::array<float, 3>> positions;
    std::vector<std::array<float, 3>> normals;
    std::vector<std::array<float, 4>> colors;
    std::vector<std::array<uint32_t, 3>> triangles;
};

#endif
