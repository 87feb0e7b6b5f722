#ifndef SCANSURFACES_H
#define SCANSURFACES_H

// Deterministic scan-like test surfaces: a lobed blob about the size of a small
// statue (unit-ish extent), sampled nearly evenly, with measurement noise, and a
// floor under it.
#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

namespace bench
{
inline double blobRadius(double theta, double phi)
{
    return 0.5 + 0.08 * std::sin(3.0 * theta) * std::sin(2.0 * phi) +
           0.05 * std::cos(5.0 * phi + theta) + 0.03 * std::sin(7.0 * theta + 3.0 * phi);
}

// count points on the blob (spiral sampling), each moved by Gaussian noise of
// noise x the blob's diameter along every axis. With normals, the radial
// direction of each sample (deliberately not the surface normal) is given.
inline void sampleBlob(std::size_t count, double noise, unsigned seed, std::vector<float>& xyz,
                       std::vector<float>* normals = nullptr)
{
    std::mt19937 generator(seed);
    std::normal_distribution<double> gauss(0.0, noise);
    const double goldenAngle = 2.399963229728653;
    for (std::size_t i = 0; i < count; ++i)
    {
        const double z = 1.0 - 2.0 * (i + 0.5) / count;
        const double phi = std::acos(z);
        const double theta = std::fmod(goldenAngle * i, 2.0 * M_PI);
        const double r = blobRadius(theta, phi);
        const double d[3] = {std::sin(phi) * std::cos(theta), std::sin(phi) * std::sin(theta), z};
        for (int a = 0; a < 3; ++a)
            xyz.push_back(static_cast<float>(r * d[a] + (a == 2 ? 0.62 : 0.0) + gauss(generator)));
        if (normals)
            normals->insert(normals->end(), {static_cast<float>(d[0]), static_cast<float>(d[1]),
                                             static_cast<float>(d[2])});
    }
}

// count points on the floor z = 0 under the blob, [-1, 1]^2, with the same noise.
inline void sampleFloor(std::size_t count, double noise, unsigned seed, std::vector<float>& xyz)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> across(-1.0, 1.0);
    std::normal_distribution<double> gauss(0.0, noise);
    for (std::size_t i = 0; i < count; ++i)
    {
        const double x = across(generator), y = across(generator);
        xyz.insert(xyz.end(), {static_cast<float>(x), static_cast<float>(y),
                               static_cast<float>(gauss(generator))});
    }
}
} // namespace bench

#endif
