#ifndef ICPTESTMESHES_H
#define ICPTESTMESHES_H

// Small fixtures shared by the engine's tests.
#include "IcpEngine.h"
#include "IcpMesh.h"
#include "IcpPose.h"
#include "OrloICPObj.h"

#include <cmath>
#include <random>

// A bumpy height field over [0, 1]^2 sampled on an n x n grid, two triangles per
// cell, normals and bounds computed. jitter moves vertices by up to that part of a cell.
inline IcpMesh bumpyGrid(int n, double jitter = 0.0, unsigned seed = 1)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> offset(-jitter, jitter);
    IcpMesh mesh;
    const double h = 1.0 / (n - 1);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
        {
            const double x = (i + offset(generator)) * h, y = (j + offset(generator)) * h;
            const double z = 0.15 * std::sin(7.0 * x + 0.5) * std::cos(5.0 * y) +
                             0.08 * std::sin(11.0 * x * y + 1.0);
            mesh.vertices.push_back(
                IcpVec3f{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
        }
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i)
        {
            const int a = j * n + i, b = a + 1, c = a + n, d = c + 1;
            mesh.triangles.insert(mesh.triangles.end(), {a, b, d, a, d, c});
        }
    mesh.computeNormals();
    mesh.computeBounds();
    return mesh;
}

// A rigid pose (column-major) rotating by angle radians about a unit axis, then
// translating.
inline void rigidPose(double angle, const double axis[3], const double t[3], float m[16])
{
    const double c = std::cos(angle), s = std::sin(angle), k = 1.0 - c;
    const double x = axis[0], y = axis[1], z = axis[2];
    const double R[3][3] = {{c + x * x * k, x * y * k - z * s, x * z * k + y * s},
                            {y * x * k + z * s, c + y * y * k, y * z * k - x * s},
                            {z * x * k - y * s, z * y * k + x * s, c + z * z * k}};
    poseSetIdentity(m);
    for (int r = 0; r < 3; ++r)
    {
        for (int col = 0; col < 3; ++col)
            m[4 * col + r] = static_cast<float>(R[r][col]);
        m[12 + r] = static_cast<float>(t[r]);
    }
}

// The mesh with every vertex moved by the pose; normals recomputed.
inline IcpMesh movedMesh(const IcpMesh& mesh, const float pose[16])
{
    IcpMesh moved = mesh;
    for (IcpVec3f& v : moved.vertices)
    {
        float p[3];
        poseMovePoint(pose, v.data(), p);
        v = IcpVec3f{p[0], p[1], p[2]};
    }
    moved.normalsComputed = false;
    moved.computeNormals();
    moved.computeBounds();
    return moved;
}

// Two engine objects over the given meshes and an engine aligning the first onto the
// second, set up as the pairwise filter does.
struct IcpRun
{
    IcpRun(const IcpMesh& movingMesh, const IcpMesh& fixedMesh)
    {
        moving.setMesh(movingMesh);
        fixed.setMesh(fixedMesh);
        engine.moving = &moving;
        engine.fixed = &fixed;
    }
    IcpRun(const IcpRun&) = delete;
    IcpRun& operator=(const IcpRun&) = delete;

    OrloICPObj moving, fixed;
    IcpEngine engine;
};

#endif
