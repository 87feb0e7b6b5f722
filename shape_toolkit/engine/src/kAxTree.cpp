#include "kAxTree.h"

#include <cmath>
#include <iostream>
#include <utility>

namespace
{

const int LEAF_SIZE = 16;
// 32767 * cos 45 degrees: a raw int16 normal against a unit query normal.
const double NORMAL_ACCEPTANCE = 23169.77;
const double QUARTER_PI = 0.7853981633974483;
const double PI = 3.141592653589793;
// Slack on every cone test. Query normals made from int16 normals are up to 6e-5
// short of unit length and the cones are kept in float; without slack a subtree
// holding the nearest compatible vertex could be skipped.
const double CONE_TEST_SLACK = 0.01;
// Each merge widens its cone by this much so that rounding of the merged axis never
// leaves a merged cone outside the result.
const double CONE_MERGE_SLACK = 1e-6;
// Box tests use a radius a hair larger than the current distance: the float square
// root of the best squared distance may round down.
const float RADIUS_SLACK = 1.0f + 1e-6f;

struct SearchState
{
    const IcpVec3f* vertices;
    const IcpVec3s* normals;
    float q[3];
    float qn[3];
    int bestIndex;
    float bestSquared;
    float radius;
};

bool ballWithinBox(const SearchState& s, const float min[3], const float max[3])
{
    for (int k = 0; k < 3; ++k)
        if (!(s.radius < s.q[k] - min[k] && s.radius < max[k] - s.q[k]))
            return false;
    return true;
}

bool ballOverlapsBox(const SearchState& s, const float min[3], const float max[3])
{
    const float radiusSquared = s.radius * s.radius;
    float sum = 0.0f;
    for (int k = 0; k < 3; ++k)
    {
        float gap = 0.0f;
        if (s.q[k] < min[k])
            gap = min[k] - s.q[k];
        else if (s.q[k] > max[k])
            gap = s.q[k] - max[k];
        sum += gap * gap;
        if (sum >= radiusSquared)
            return false;
    }
    return true;
}

bool searchNode(const kAxTree& node, SearchState& s)
{
    if (node.coneCos >
        node.coneAxis[0] * s.qn[0] + node.coneAxis[1] * s.qn[1] + node.coneAxis[2] * s.qn[2])
        return false;
    if (node.count == 0)
    {
        const bool belowSplit = s.q[node.axis] <= node.split;
        const kAxTree& nearChild = belowSplit ? *node.child0 : *node.child1;
        const kAxTree& farChild = belowSplit ? *node.child1 : *node.child0;
        if (searchNode(nearChild, s))
            return true;
        if (ballOverlapsBox(s, farChild.min, farChild.max) && searchNode(farChild, s))
            return true;
        return ballWithinBox(s, node.min, node.max);
    }
    bool accepted = false;
    for (int index : node.indices)
    {
        const IcpVec3f& p = s.vertices[index];
        const float dx = p[0] - s.q[0], dy = p[1] - s.q[1], dz = p[2] - s.q[2];
        const float distSquared = dx * dx + dy * dy + dz * dz;
        if (!(s.bestSquared > distSquared))
            continue;
        const IcpVec3s& n = s.normals[index];
        const double dot = static_cast<double>(static_cast<float>(n[0]) * s.qn[0]) +
                           static_cast<double>(static_cast<float>(n[1]) * s.qn[1]) +
                           static_cast<double>(static_cast<float>(n[2]) * s.qn[2]);
        if (dot > NORMAL_ACCEPTANCE)
        {
            s.bestSquared = distSquared;
            s.bestIndex = index;
            accepted = true;
        }
    }
    if (accepted)
        s.radius = std::sqrt(s.bestSquared) * RADIUS_SLACK;
    return ballWithinBox(s, node.min, node.max);
}

// The unit direction of an int16 normal; false for the zero normal.
bool normalDirection(const IcpVec3s& n, float out[3])
{
    const double x = n[0], y = n[1], z = n[2];
    const double length = std::sqrt(x * x + y * y + z * z);
    if (length == 0.0)
        return false;
    out[0] = static_cast<float>(x / length);
    out[1] = static_cast<float>(y / length);
    out[2] = static_cast<float>(z / length);
    return true;
}

void finishCone(kAxTree& node)
{
    if (node.coneAngle < 0.0f)
    {
        node.coneCos = 2.0f; // no normal here can be accepted
        return;
    }
    const double limit = node.coneAngle + QUARTER_PI + CONE_TEST_SLACK;
    // Near pi the cosine is too flat for the slack to cover rounding: test nothing.
    node.coneCos = limit >= 3.0 ? -2.0f : static_cast<float>(std::cos(limit));
}

void makeLeaf(kAxTree& node, const IcpVec3s* normals, const int* indices, int m)
{
    node.count = m;
    node.indices.assign(indices, indices + m);
    node.coneAngle = -1.0f;
    for (int i = 0; i < m; ++i)
    {
        float direction[3];
        if (normalDirection(normals[indices[i]], direction))
            mergeNormalCones(node.coneAxis, node.coneAngle, direction, 0.0f);
    }
    finishCone(node);
}

// Indices at or below split first; returns the size of that first part.
int partition(const IcpVec3f* vertices, int* indices, int m, int axis, float split)
{
    int i = 0, j = m - 1;
    for (;;)
    {
        while (vertices[indices[i]][axis] <= split && i < j)
            ++i;
        while (vertices[indices[j]][axis] > split && j > i)
            --j;
        std::swap(indices[i], indices[j]);
        if (i == j)
            break;
        ++i;
    }
    return j + (vertices[indices[j]][axis] <= split ? 1 : 0);
}

std::unique_ptr<kAxTree> buildNode(const IcpVec3f* vertices, const IcpVec3s* normals, int* indices,
                                   int m)
{
    auto node = std::make_unique<kAxTree>();
    for (int k = 0; k < 3; ++k)
        node->min[k] = node->max[k] = vertices[indices[0]][k];
    for (int i = 1; i < m; ++i)
    {
        const IcpVec3f& p = vertices[indices[i]];
        for (int k = 0; k < 3; ++k)
        {
            if (p[k] < node->min[k])
                node->min[k] = p[k];
            if (p[k] > node->max[k])
                node->max[k] = p[k];
        }
    }
    int axis = 0;
    float extent = node->max[0] - node->min[0];
    if (node->max[1] - node->min[1] > extent)
    {
        axis = 1;
        extent = node->max[1] - node->min[1];
    }
    if (node->max[2] - node->min[2] > extent)
    {
        axis = 2;
        extent = node->max[2] - node->min[2];
    }
    // Coincident points all stay in one leaf, however many there are: any of them
    // may be the only one with a compatible normal.
    if (extent == 0.0f || m <= LEAF_SIZE)
    {
        makeLeaf(*node, normals, indices, m);
        return node;
    }
    const float split = static_cast<float>((node->max[axis] + node->min[axis]) * 0.5);
    const int below = partition(vertices, indices, m, axis, split);
    // A box a few ulps wide can put every point on one side of its middle.
    if (below == 0 || below == m)
    {
        makeLeaf(*node, normals, indices, m);
        return node;
    }
    node->axis = axis;
    node->split = split;
    node->child0 = buildNode(vertices, normals, indices, below);
    node->child1 = buildNode(vertices, normals, indices + below, m - below);
    for (int k = 0; k < 3; ++k)
        node->coneAxis[k] = node->child0->coneAxis[k];
    node->coneAngle = node->child0->coneAngle;
    mergeNormalCones(node->coneAxis, node->coneAngle, node->child1->coneAxis,
                     node->child1->coneAngle);
    finishCone(*node);
    return node;
}

} // namespace

bool kAxTree::search(const IcpVec3f* vertices, const IcpVec3s* normals, const float q[3],
                     const float qn[3], int& bestIndex, float& d) const
{
    SearchState s;
    s.vertices = vertices;
    s.normals = normals;
    for (int k = 0; k < 3; ++k)
    {
        s.q[k] = q[k];
        s.qn[k] = qn[k];
    }
    s.bestIndex = -1;
    s.bestSquared = d * d;
    s.radius = d;
    const bool done = searchNode(*this, s);
    if (s.bestIndex >= 0)
    {
        bestIndex = s.bestIndex;
        d = std::sqrt(s.bestSquared);
    }
    return done;
}

std::unique_ptr<kAxTree> buildKAxTree(const IcpVec3f* vertices, const IcpVec3s* normals, int n)
{
    std::cout << "Creating kAxTree (" << n << " points)..." << std::flush;
    if (n <= 0)
        return nullptr;
    std::vector<int> indices(n);
    for (int i = 0; i < n; ++i)
        indices[i] = i;
    std::unique_ptr<kAxTree> root = buildNode(vertices, normals, indices.data(), n);
    std::cout << " done." << std::endl;
    return root;
}

void mergeNormalCones(float aAxis[3], float& a, const float bAxis[3], float b)
{
    if (b < 0.0f)
        return;
    if (a < 0.0f)
    {
        for (int k = 0; k < 3; ++k)
            aAxis[k] = bAxis[k];
        a = b;
        return;
    }
    // atan2 of cross and dot: acos loses small angles between nearly equal axes.
    const double ax = aAxis[0], ay = aAxis[1], az = aAxis[2];
    const double bx = bAxis[0], by = bAxis[1], bz = bAxis[2];
    const double cx = ay * bz - az * by, cy = az * bx - ax * bz, cz = ax * by - ay * bx;
    const double theta =
        std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), ax * bx + ay * by + az * bz);
    if (theta + b <= a)
        return;
    if (theta + a <= b)
    {
        for (int k = 0; k < 3; ++k)
            aAxis[k] = bAxis[k];
        a = b;
        return;
    }
    // The smallest cone holding both: its half-angle spans from A's far edge to B's,
    // its axis is A turned toward B by (merged - a). Turning between nearly opposite
    // axes magnifies their rounding by 1 / sin(theta), so the slack grows with it.
    const double sinTheta = std::sin(theta);
    if (sinTheta < 1e-6)
    {
        if (theta > QUARTER_PI * 2.0)
        {
            aAxis[0] = 0.0f;
            aAxis[1] = 0.0f;
            aAxis[2] = 1.0f;
            a = static_cast<float>(PI);
        }
        else
            a = static_cast<float>(std::fmax(a, theta + b) + CONE_MERGE_SLACK);
        return;
    }
    const double exact = (theta + a + b) * 0.5;
    const double merged = exact + CONE_MERGE_SLACK * (1.0 + 1.0 / sinTheta);
    if (merged >= PI)
    {
        aAxis[0] = 0.0f;
        aAxis[1] = 0.0f;
        aAxis[2] = 1.0f;
        a = static_cast<float>(PI);
        return;
    }
    const double turn = exact - a;
    const double weightA = std::sin(theta - turn) / sinTheta;
    const double weightB = std::sin(turn) / sinTheta;
    double axis[3];
    double length = 0.0;
    for (int k = 0; k < 3; ++k)
    {
        axis[k] = weightA * aAxis[k] + weightB * bAxis[k];
        length += axis[k] * axis[k];
    }
    length = std::sqrt(length);
    for (int k = 0; k < 3; ++k)
        aAxis[k] = static_cast<float>(axis[k] / length);
    a = static_cast<float>(merged);
}
