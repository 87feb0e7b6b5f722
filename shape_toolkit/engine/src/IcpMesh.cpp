/*
 * Holds a triangle mesh with int16 vertex normals and a bounding box. computeNormals averages unit
 * face normals onto vertices and caches the result until clear.
 */
#include "IcpMesh.h"

#include <cmath>

void IcpMesh::clear()
{
    vertices.clear();
    triangles.clear();
    normals.clear();
    normalsComputed = false;
}

void IcpMesh::computeNormals()
{
    if (normalsComputed)
        return;
    const std::size_t n = vertices.size();
    std::vector<IcpVec3f> sums(n, IcpVec3f{0.0f, 0.0f, 0.0f});
    // Triangles are read as index triples, and a trailing partial triple is ignored.
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3)
    {
        const int i0 = triangles[t], i1 = triangles[t + 1], i2 = triangles[t + 2];
        // A triangle naming a vertex that does not exist is not part of the surface.
        if (i0 < 0 || i1 < 0 || i2 < 0 || static_cast<std::size_t>(i0) >= n ||
            static_cast<std::size_t>(i1) >= n || static_cast<std::size_t>(i2) >= n)
            continue;
        const IcpVec3f& p0 = vertices[i0];
        const IcpVec3f& p1 = vertices[i1];
        const IcpVec3f& p2 = vertices[i2];
        // The normal's direction follows the winding: (p0 - p2) cross (p1 - p2).
        const float a[3] = {p0[0] - p2[0], p0[1] - p2[1], p0[2] - p2[2]};
        const float b[3] = {p1[0] - p2[0], p1[1] - p2[1], p1[2] - p2[2]};
        const float c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                            a[0] * b[1] - a[1] * b[0]};
        const float lengthSquared = c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
        if (lengthSquared == 0.0f)
            continue;
        // Each face adds its unit normal, so large and small faces weigh the same at a shared
        // vertex.
        const float inverse = static_cast<float>(1.0 / std::sqrt(lengthSquared));
        for (int k = 0; k < 3; ++k)
        {
            const float unit = c[k] * inverse;
            sums[i0][k] += unit;
            sums[i1][k] += unit;
            sums[i2][k] += unit;
        }
    }
    // Vertices touched by no valid face, or whose face normals cancel, keep the zero normal.
    normals.assign(n, IcpVec3s{0, 0, 0});
    for (std::size_t i = 0; i < n; ++i)
    {
        const IcpVec3f& v = sums[i];
        const float lengthSquared = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
        if (lengthSquared == 0.0f)
            continue;
        // Scaling to length 32767 uses the full int16 range, and the cast truncates toward zero.
        const float scale = 32767.0f / std::sqrt(lengthSquared);
        for (int k = 0; k < 3; ++k)
        {
            float scaled = v[k] * scale;
            // Rounding can push a component a hair past the scale.
            if (scaled > 32767.0f)
                scaled = 32767.0f;
            if (scaled < -32767.0f)
                scaled = -32767.0f;
            normals[i][k] = static_cast<std::int16_t>(scaled);
        }
    }
    normalsComputed = true;
}

void IcpMesh::computeBounds()
{
    box.reset();
    for (const IcpVec3f& v : vertices)
        box.include(v.data());
}
