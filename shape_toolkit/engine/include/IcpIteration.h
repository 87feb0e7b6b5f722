#ifndef ICPITERATION_H
#define ICPITERATION_H

#include "IcpEngine.h"
#include "IcpVectors.h"

#include <vector>

// Aligns e.moving onto e.fixed: samples both meshes once, then pairs, culls and
// takes a rigid step per iteration; writes the accumulated pose into e.moving.
// boundKind 0 makes boundValue relative to the smaller box diagonal, any other value
// absolute. Returns the RMS pair distance after the last step (0 when none was taken).
float iterateIcp(IcpEngine& e, float density, bool normalSpace, int iterations, int cullPercent,
                 int boundKind, float boundValue);

// 48 buckets of indices by the dominant axis and direction of each normal, each
// shuffled uniformly.
std::vector<std::vector<int>> sampleNormalSpace(const std::vector<IcpVec3f>& normals);

// Pairs every sample with the closest compatible vertex of the other mesh, moving
// samples first, then fixed ones.
void findPairs(IcpEngine& e, float bound);

// Drops the pairs farther than the (100 - percent) % quantile of pair distances.
void cullPairs(IcpEngine& e, int percent);

// In-place selection of the k-th smallest of the first n values; returns k.
int selectKth(std::vector<double>& values, int n, double keepFraction);

// One Horn step on the current pairs; returns their RMS distance afterwards.
float stepPointToPoint(IcpEngine& e);

float rmsError(const IcpEngine& e);

#endif
