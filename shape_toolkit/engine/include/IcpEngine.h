#ifndef ICPENGINE_H
#define ICPENGINE_H

#include "IcpVectors.h"

#include <vector>

class OrloICPObj;

// The working record of one ICP run (filled and used by iterateIcp).
struct IcpEngine
{
    IcpEngine();

    OrloICPObj* moving = nullptr; // not owned
    OrloICPObj* fixed = nullptr;  // not owned
    // Accumulated transform of the moving mesh; the fixed pose stays as given.
    float movingPose[16];
    float fixedPose[16];

    // Samples in each object's own frame, drawn once per run.
    std::vector<IcpVec3f> movingSamplePoints, movingSampleNormals;
    std::vector<IcpVec3f> fixedSamplePoints, fixedSampleNormals;

    // Current pairs in world coordinates: a point of the moving mesh, its partner on
    // the fixed mesh, and their normals.
    std::vector<IcpVec3f> pairSource, pairTarget, pairSourceNormal, pairTargetNormal;
    // How many of the pairs (the first ones) came from the moving samples.
    int pairsFromMoving = 0;

    // Culling: the fraction of pairs kept, the squared pair distances and the rank
    // of the selected threshold.
    double keepFraction = 0.5;
    std::vector<double> distances;
    int rank = 0;
};

#endif
