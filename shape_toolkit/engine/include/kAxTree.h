#ifndef KAXTREE_H
#define KAXTREE_H

#include "IcpVectors.h"

#include <memory>
#include <vector>

// kd-tree node over vertex indices. Each node carries the box of its points and a
// cone holding their normals, so a subtree is skipped when none of its normals can
// lie within 45 degrees of the query normal.
//
// Vertex normals must be no longer than 32767 (as IcpMesh makes them) and query
// normals unit length: the cone test relies on both.
struct kAxTree
{
    int axis = 0;
    float split = 0.0f;
    float min[3] = {0.0f, 0.0f, 0.0f};
    float max[3] = {0.0f, 0.0f, 0.0f};
    // > 0 for a leaf, 0 for an interior node.
    int count = 0;
    std::unique_ptr<kAxTree> child0;
    std::unique_ptr<kAxTree> child1;
    std::vector<int> indices;
    // Unit axis and half-angle of the normal cone; a negative angle is the empty cone
    // of a subtree whose normals are all zero (none of them can ever be accepted).
    float coneAxis[3] = {0.0f, 0.0f, 1.0f};
    float coneAngle = -1.0f;
    // The cone test's limit: a subtree is skipped when coneAxis . qn < coneCos.
    float coneCos = 2.0f;

    // Looks for a vertex nearer than d whose normal is within 45 degrees of qn. When
    // one is found, bestIndex and d take it and its distance; otherwise both stay.
    // Returns true when no nearer vertex can exist outside this node.
    bool search(const IcpVec3f* vertices, const IcpVec3s* normals, const float q[3],
                const float qn[3], int& bestIndex, float& d) const;
};

// The tree over vertices 0 ... n-1, or null when n is 0. Writes its progress line to
// standard output. Coincident points all stay in their leaf.
std::unique_ptr<kAxTree> buildKAxTree(const IcpVec3f* vertices, const IcpVec3s* normals, int n);

// The smallest cone (axis, angle) holding both cones A (aAxis, a) and B (bAxis, b),
// written into aAxis and a. A negative angle is an empty cone.
void mergeNormalCones(float aAxis[3], float& a, const float bAxis[3], float b);

#endif
