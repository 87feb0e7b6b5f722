/*
 * Runs point-to-point ICP between a moving object and a fixed object. iterateIcp samples both
 * objects once. Each iteration then pairs samples in both directions through findPairs, drops the
 * farthest pairs by squared distance in cullPairs, and moves the moving pose with a Horn alignment
 * in stepPointToPoint. The engine's pair lists are shared state: pairSource always holds the
 * moving side, and its first pairsFromMoving entries come from moving-object samples. The moving
 * pose reaches the object only after the loop ends.
 */
#include "IcpIteration.h"

#include "HornAlign.h"
#include "IcpPose.h"
#include "OrloICPObj.h"
#include "VelaRand15.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace
{

// The bucket formula in sampleNormalSpace yields 5 ... 47, so 48 slots cover every case.
const int NORMAL_SPACE_BUCKETS = 48;

// Uniform in 0 ... p: 15-bit draws (two of them past 32768 values), rejecting the
// incomplete top block so that no value is favoured.
int uniformUpTo(int p)
{
    // Example: p = 4 gives range 5 and limit 32765, so the draws 32765 ... 32767 are redrawn and
    // each of 0 ... 4 keeps 6553 draws.
    const unsigned range = static_cast<unsigned>(p) + 1u;
    const bool oneDraw = range <= (1u << 15);
    const unsigned span = oneDraw ? (1u << 15) : (1u << 30);
    const unsigned limit = span - span % range;
    unsigned r;
    do
    {
        r = static_cast<unsigned>(velaRand15());
        if (!oneDraw)
            r = (r << 15) | static_cast<unsigned>(velaRand15());
    } while (r >= limit);
    return static_cast<int>(r % range);
}

// trunc(-2.8284 * c) for the non-dominant components, which stay within -1 ... 1 for
// unit normals; anything else is kept inside the 48 buckets.
int bucketStep(float component)
{
    const float scaled = -2.8284f * component;
    return scaled >= 1.0f ? 1 : (scaled <= -1.0f ? -1 : 0);
}

void sampleObject(OrloICPObj& object, float density, bool normalSpace, std::size_t reserveCount,
                  std::vector<IcpVec3f>& points, std::vector<IcpVec3f>& normals)
{
    // Without normal-space sampling, the object picks its own random subset at this density.
    if (!normalSpace)
    {
        object.subsample(density, points, normals);
        return;
    }
    std::vector<IcpVec3f> allPoints, allNormals;
    allPoints.reserve(reserveCount);
    allNormals.reserve(reserveCount);
    // Normal-space sampling starts from every vertex and keeps the ceiling of that count times
    // density.
    object.subsample(1.0f, allPoints, allNormals);
    std::vector<std::vector<int>> buckets = sampleNormalSpace(allNormals);
    // Example: 1000 vertices at density 0.05 give a target of 50.
    const int target = static_cast<int>(std::ceil(static_cast<float>(allPoints.size()) * density));
    points.clear();
    normals.clear();
    // Each pass takes one index from every non-empty bucket, so sparse normal directions are as
    // well represented as dense ones. The target is checked only between passes, so the result can
    // exceed it by up to the number of non-empty buckets less one.
    while (static_cast<int>(points.size()) < target)
    {
        bool tookAny = false;
        for (std::vector<int>& bucket : buckets)
        {
            if (bucket.empty())
                continue;
            // The buckets were shuffled, so taking from the back is a random pick without repeats.
            const int index = bucket.back();
            bucket.pop_back();
            points.push_back(allPoints[index]);
            normals.push_back(allNormals[index]);
            tookAny = true;
        }
        // A density above 1 asks for more than there is.
        if (!tookAny)
            break;
    }
}

float squaredDistance(const IcpVec3f& a, const IcpVec3f& b)
{
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}

IcpVec3f toVec(const float v[3])
{
    return IcpVec3f{v[0], v[1], v[2]};
}

// Pairs every sample (in its own object's frame, placed by samplePose) with the
// closest compatible vertex of the other object (placed by otherPose). The moving
// side of a pair always goes to pairSource.
void pairSamples(IcpEngine& e, const std::vector<IcpVec3f>& points,
                 const std::vector<IcpVec3f>& normals, const float samplePose[16],
                 OrloICPObj& other, const float otherPose[16], float bound, bool samplesMove)
{
    float p[3], n[3], q[3], qn[3], c[3], cn[3], mapped[3], mappedNormal[3];
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        // Samples go to world space by their own pose, then into the other object's local frame,
        // where its mesh vertices are searched.
        poseMovePoint(samplePose, points[i].data(), p);
        poseRotateDirection(samplePose, normals[i].data(), n);
        poseInverseMovePoint(otherPose, p, q);
        poseInverseRotateDirection(otherPose, n, qn);
        // When no compatible vertex lies within bound, the sample makes no pair.
        if (!other.closestPoint(q, qn, c, cn, bound))
            continue;
        // The match is mapped back to world space so that both sides of the pair share one frame.
        poseMovePoint(otherPose, c, mapped);
        poseRotateDirection(otherPose, cn, mappedNormal);
        e.pairSource.push_back(toVec(samplesMove ? p : mapped));
        e.pairTarget.push_back(toVec(samplesMove ? mapped : p));
        e.pairSourceNormal.push_back(toVec(samplesMove ? n : mappedNormal));
        e.pairTargetNormal.push_back(toVec(samplesMove ? mappedNormal : n));
    }
}

} // namespace

// Groups normals by their dominant axis d and the coarse steps of the other two components. Those
// components are flipped when the dominant one is not positive, so n and -n share a bucket.
// Example: (0, 0, 1) gives d = 2 and both steps 0, so the bucket is 8 * 4 + 10 = 42. A zero normal
// also lands there.
std::vector<std::vector<int>> sampleNormalSpace(const std::vector<IcpVec3f>& normals)
{
    std::vector<std::vector<int>> buckets(NORMAL_SPACE_BUCKETS);
    for (std::size_t i = 0; i < normals.size(); ++i)
    {
        const IcpVec3f& n = normals[i];
        const float ax = std::fabs(n[0]), ay = std::fabs(n[1]), az = std::fabs(n[2]);
        const int d = ax > ay ? (ax > az ? 0 : 2) : (ay > az ? 1 : 2);
        float u = n[(d + 1) % 3];
        float v = n[(d + 2) % 3];
        if (!(n[d] > 0.0f))
        {
            u = -u;
            v = -v;
        }
        const int bucket = (4 * d - bucketStep(u)) * 4 - bucketStep(v) + 10;
        buckets[bucket].push_back(static_cast<int>(i));
    }
    // Fisher-Yates shuffle: position p swaps with a uniform pick from 0 ... p.
    for (std::vector<int>& bucket : buckets)
        for (std::size_t p = 1; p < bucket.size(); ++p)
            std::swap(bucket[p], bucket[uniformUpTo(static_cast<int>(p))]);
    return buckets;
}

void findPairs(IcpEngine& e, float bound)
{
    // All four lists are rebuilt from scratch on each call so that they stay index-aligned.
    e.pairSource.clear();
    e.pairTarget.clear();
    e.pairSourceNormal.clear();
    e.pairTargetNormal.clear();
    e.pairsFromMoving = 0;
    std::cout << "Finding ~" << (e.movingSamplePoints.size() + e.fixedSamplePoints.size())
              << " points there... " << std::flush;
    if (e.fixed)
        pairSamples(e, e.movingSamplePoints, e.movingSampleNormals, e.movingPose, *e.fixed,
                    e.fixedPose, bound, true);
    // This split point lets cullPairs count how many surviving pairs came from moving samples.
    e.pairsFromMoving = static_cast<int>(e.pairSource.size());
    std::cout << "(" << e.pairsFromMoving << "), and back... " << std::flush;
    if (e.moving)
        pairSamples(e, e.fixedSamplePoints, e.fixedSampleNormals, e.fixedPose, *e.moving,
                    e.movingPose, bound, false);
    std::cout << "(" << (e.pairSource.size() - e.pairsFromMoving) << "): done." << std::endl;
}

// Quickselect: partitions around a[k] until the value at k is the one a sorted array would hold
// there, then returns k. Example: n = 10 and keepFraction 0.8 give k = int(9.5 * 0.8) = 7, the
// eighth smallest.
int selectKth(std::vector<double>& a, int n, double keepFraction)
{
    int k = static_cast<int>((n - 0.5) * keepFraction);
    // Percentages outside 0 ... 100 would select outside the buffer.
    k = std::max(0, std::min(k, n - 1));
    int l = 0, r = n - 1;
    while (l < r)
    {
        const double x = a[k];
        int i = l, j = r;
        do
        {
            while (a[i] < x)
                ++i;
            while (x < a[j])
                --j;
            if (i <= j)
            {
                std::swap(a[i], a[j]);
                ++i;
                --j;
            }
        } while (i <= j);
        // Only the side holding k is searched further. When k lies between j and i, the bounds
        // cross and k is already in place.
        if (j < k)
            l = i;
        if (k < i)
            r = j;
    }
    return k;
}

// Zero percent keeps every pair and leaves keepFraction and rank untouched.
void cullPairs(IcpEngine& e, int percent)
{
    if (percent == 0)
        return;
    // Example: percent 20 gives keepFraction 0.8.
    e.keepFraction = static_cast<float>(100 - percent) / 100.0;
    e.distances.clear();
    const int n = static_cast<int>(e.pairSource.size());
    if (n == 0)
        return;
    // A separate copy is kept because selectKth reorders distances, while the compaction below
    // needs the values by pair index.
    std::vector<float> squared(n);
    for (int i = 0; i < n; ++i)
    {
        squared[i] = squaredDistance(e.pairSource[i], e.pairTarget[i]);
        e.distances.push_back(squared[i]);
    }
    e.rank = selectKth(e.distances, n, e.keepFraction);
    const double threshold = e.distances[e.rank];
    int kept = 0, droppedFromMoving = 0;
    for (int i = 0; i < n; ++i)
    {
        // Pairs tied with the threshold all stay, so more than rank + 1 pairs can survive.
        if (!(squared[i] <= threshold))
        {
            if (i < e.pairsFromMoving)
                ++droppedFromMoving;
            continue;
        }
        // Compaction keeps the original order, so pairs from moving samples still come first.
        e.pairSource[kept] = e.pairSource[i];
        e.pairTarget[kept] = e.pairTarget[i];
        e.pairSourceNormal[kept] = e.pairSourceNormal[i];
        e.pairTargetNormal[kept] = e.pairTargetNormal[i];
        ++kept;
    }
    e.pairSource.resize(kept);
    e.pairTarget.resize(kept);
    e.pairSourceNormal.resize(kept);
    e.pairTargetNormal.resize(kept);
    e.pairsFromMoving -= droppedFromMoving;
}

float rmsError(const IcpEngine& e)
{
    const std::size_t n = e.pairSource.size();
    // With no pairs, the error is 0 rather than a division by zero.
    if (n == 0)
        return 0.0f;
    float sum = 0.0f;
    for (std::size_t i = 0; i < n; ++i)
        sum += squaredDistance(e.pairSource[i], e.pairTarget[i]);
    return std::sqrt(sum / static_cast<float>(n));
}

float stepPointToPoint(IcpEngine& e)
{
    const int n = static_cast<int>(e.pairSource.size());
    double quaternion[4], translation[3];
    // Too few pairs: no motion is defined, the pose stays as it is.
    if (!horn_align(e.pairSource.data(), e.pairTarget.data(), n, quaternion, translation))
        return rmsError(e);
    double R[3][3];
    quaternionToRotation(quaternion, R);
    // Rotation then translation are premultiplied, so the new pose is T * R * old. The loop below
    // applies the same x' = Rx + t to the moving side of each pair, so the returned error is
    // measured after the step.
    posePremultiplyRotation(e.movingPose, R);
    posePremultiplyTranslation(e.movingPose, translation);
    for (IcpVec3f& p : e.pairSource)
    {
        const double x = p[0], y = p[1], z = p[2];
        for (int r = 0; r < 3; ++r)
            p[r] = static_cast<float>(R[r][0] * x + R[r][1] * y + R[r][2] * z + translation[r]);
    }
    return rmsError(e);
}

float iterateIcp(IcpEngine& e, float density, bool normalSpace, int iterations, int cullPercent,
                 int boundKind, float boundValue)
{
    // Without both objects there is nothing to align.
    if (!e.moving || !e.fixed)
        return 0.0f;
    // The larger vertex count sizes the scratch buffers for normal-space sampling of either
    // object.
    const std::size_t reserveCount =
        static_cast<std::size_t>(std::max(e.moving->vertexCount(), e.fixed->vertexCount()));
    // Samples are drawn once per call, and every iteration reuses them under the updated pose.
    sampleObject(*e.moving, density, normalSpace, reserveCount, e.movingSamplePoints,
                 e.movingSampleNormals);
    sampleObject(*e.fixed, density, normalSpace, reserveCount, e.fixedSamplePoints,
                 e.fixedSampleNormals);
    // boundKind 0 makes boundValue a fraction of the smaller box diagonal; any other kind uses it
    // as an absolute distance. Example: 0.1 with diagonals 20 and 50 gives 2.
    const float bound =
        boundKind == 0 ? boundValue * std::min(e.moving->box.diagonal(), e.fixed->box.diagonal())
                       : boundValue;
    // Zero iterations only fill and cull the pairs, leaving every pose unchanged.
    if (iterations == 0)
    {
        findPairs(e, bound);
        cullPairs(e, cullPercent);
        return 0.0f;
    }
    float error = 0.0f;
    for (int i = 0; i < iterations; ++i)
    {
        findPairs(e, bound);
        cullPairs(e, cullPercent);
        // Heavy culling or a tight bound can leave no pairs, which ends the loop early and returns
        // the last error.
        if (e.pairSource.empty())
        {
            std::cerr << "Couldn't find a single point pair!" << std::endl;
            break;
        }
        error = stepPointToPoint(e);
        std::cout << error << std::endl;
    }
    // The engine's moving pose is copied to the object once, after the loop.
    e.moving->setMatrix(e.movingPose);
    return error;
}
