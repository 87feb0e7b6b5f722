// ICP iteration: normal-space sampling, culling, Horn's rigid step and the whole loop
// converging on known motions.
#include "IcpTestMeshes.h"
#include "StdStreamCapture.h"

#include "HornAlign.h"
#include "IcpEngine.h"
#include "IcpIteration.h"
#include "OrloICPObj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

namespace
{

// A unit axis: 0.48² + 0.6² + 0.64² = 0.2304 + 0.36 + 0.4096 = 1, as rigidPose expects.
const double AXIS[3] = {0.48, 0.6, 0.64};

// Points p and q = R p + t for a known rotation about AXIS.
void exactPairs(int n, double angle, const double t[3], std::vector<IcpVec3f>& P,
                std::vector<IcpVec3f>& Q, float pose[16])
{
    rigidPose(angle, AXIS, t, pose);
    // The seed is constant, so every call with the same n yields the same points.
    std::mt19937 generator(9);
    std::uniform_real_distribution<float> coordinate(-1.0f, 1.0f);
    P.clear();
    Q.clear();
    for (int i = 0; i < n; ++i)
    {
        // Points fill x in [2, 4], y in [-1, 1] and z in [-0.3, 0.3], a slab away from the origin.
        const float p[3] = {coordinate(generator) + 3.0f, coordinate(generator),
                            0.3f * coordinate(generator)};
        float q[3];
        poseMovePoint(pose, p, q);
        P.push_back(IcpVec3f{p[0], p[1], p[2]});
        Q.push_back(IcpVec3f{q[0], q[1], q[2]});
    }
}

// R is indexed row by row and the pose column by column, so entry (r, c) sits at pose[4 * c + r].
void expectRotationNear(const double R[3][3], const float pose[16], double tolerance)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(R[r][c], pose[4 * c + r], tolerance) << r << "," << c;
}

TEST(NormalSpace, BucketsFollowTheDominantAxisAndSign)
{
    std::srand(1);
    const std::vector<IcpVec3f> normals = {
        {0, 0, 1}, {1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {0.9f, 0.4f, 0.0f}};
    const auto buckets = sampleNormalSpace(normals);
    // The axis normals (1, 0, 0), (0, -1, 0) and (0, 0, 1) land in buckets 10, 26 and 42, sixteen
    // apart.
    ASSERT_EQ(buckets.size(), 48u);
    // The dominant sign only mirrors the other two components: (0, 0, -1) shares 42.
    std::vector<int> up = buckets[42];
    std::sort(up.begin(), up.end());
    EXPECT_EQ(up, (std::vector<int>{0, 3}));
    EXPECT_EQ(buckets[10], std::vector<int>{1});
    EXPECT_EQ(buckets[26], std::vector<int>{2});
    // u = 0.4 truncates to -1 (-2.8284 * 0.4 = -1.13): (0 + 1) * 4 - 0 + 10.
    EXPECT_EQ(buckets[14], std::vector<int>{4});
}

// Forty thousand equal normals share bucket 42; the bucket must be a shuffled permutation of
// 0..39999, and with seed 2 its first entry is not 0.
TEST(NormalSpace, ShuffleKeepsEveryIndexOfItsBucket)
{
    std::srand(2);
    const std::vector<IcpVec3f> normals(40000, IcpVec3f{0, 0, 1});
    const auto buckets = sampleNormalSpace(normals);
    std::vector<int> bucket = buckets[42];
    ASSERT_EQ(bucket.size(), 40000u);
    EXPECT_NE(bucket.front(), 0);
    std::sort(bucket.begin(), bucket.end());
    for (int i = 0; i < 40000; ++i)
        ASSERT_EQ(bucket[i], i);
}

// least and most bound the number of moving samples one sampling pass may give.
struct SamplingCase
{
    bool normalSpace;
    float density;
    std::size_t least, most;
};

class Sampling : public testing::TestWithParam<SamplingCase>
{
};

TEST_P(Sampling, TakesWholePassesOverTheBuckets)
{
    const SamplingCase& c = GetParam();
    std::srand(4);
    std::mt19937 generator(3);
    std::normal_distribution<float> normal(0.0f, 1.0f);
    IcpMesh mesh;
    // A 10 x 10 x 10 lattice of 1000 vertices with random unit normals stored as shorts scaled by
    // 32767; there are no triangles, so the normals are supplied and flagged as computed by hand.
    for (int i = 0; i < 1000; ++i)
    {
        float n[3] = {normal(generator), normal(generator), normal(generator)};
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        mesh.vertices.push_back(IcpVec3f{float(i % 10), float(i / 10 % 10), float(i / 100)});
        mesh.normals.push_back(IcpVec3s{std::int16_t(n[0] / length * 32767.0f),
                                        std::int16_t(n[1] / length * 32767.0f),
                                        std::int16_t(n[2] / length * 32767.0f)});
    }
    mesh.normalsComputed = true;
    IcpRun run(mesh, mesh);
    IcpEngine& e = run.engine;
    StdStreamCapture quiet(1);
    // Zero iterations: only the samples the call leaves in the engine are checked.
    iterateIcp(e, c.density, c.normalSpace, 0, 1, 1, 0.5f);
    quiet.finish();
    EXPECT_GE(e.movingSamplePoints.size(), c.least);
    EXPECT_LE(e.movingSamplePoints.size(), c.most);
    EXPECT_EQ(e.movingSampleNormals.size(), e.movingSamplePoints.size());
    EXPECT_GE(e.fixedSamplePoints.size(), c.least);
}

// Density 0.1 of 1000 asks for 100 samples; normal-space sampling may reach 126 because it takes
// whole passes over the buckets, while random subsampling may take one extra on a zero draw.
INSTANTIATE_TEST_SUITE_P(Densities, Sampling,
                         testing::Values(SamplingCase{true, 1.0f, 1000, 1000},
                                         SamplingCase{true, 0.1f, 100, 126},
                                         SamplingCase{false, 0.1f, 100, 101},
                                         // More than there is: every vertex, once.
                                         SamplingCase{true, 2.0f, 1000, 1000}));

// An engine whose pairs lie at the given distances (along x), the first fromMoving of
// them counted as coming from the moving samples.
IcpEngine pairsAt(const std::vector<float>& distances, int fromMoving)
{
    IcpEngine e;
    for (float d : distances)
    {
        e.pairSource.push_back(IcpVec3f{0, 0, 0});
        e.pairTarget.push_back(IcpVec3f{d, 0, 0});
        e.pairSourceNormal.push_back(IcpVec3f{0, 0, 1});
        e.pairTargetNormal.push_back(IcpVec3f{0, 0, 1});
    }
    e.pairsFromMoving = fromMoving;
    return e;
}

std::vector<float> keptDistances(const IcpEngine& e)
{
    std::vector<float> kept;
    for (const IcpVec3f& t : e.pairTarget)
        kept.push_back(t[0]);
    return kept;
}

TEST(CullPairs, OnePercentOfAHundredDropsTheFarthest)
{
    std::vector<float> distances;
    for (int i = 0; i < 100; ++i)
        distances.push_back(static_cast<float>((i * 37) % 100));
    // i * 37 mod 100 visits every value 0..99 once, since 37 and 100 share no factor, so the
    // farthest pair has distance 99.
    IcpEngine e = pairsAt(distances, 60);
    cullPairs(e, 1);
    // Culling 1% of 100 keeps 99 pairs; rank 98 is the zero-based place of the largest kept
    // distance, 98, among the sorted distances.
    EXPECT_EQ(e.rank, 98);
    EXPECT_DOUBLE_EQ(e.keepFraction, 0.99);
    ASSERT_EQ(e.pairSource.size(), 99u);
    distances.erase(std::find(distances.begin(), distances.end(), 99.0f));
    // Survivors keep their original order: the expected list is the input with 99 removed.
    EXPECT_EQ(keptDistances(e), distances);
    // (27 * 37) % 100 = 99: the dropped pair came from the moving samples.
    EXPECT_EQ(e.pairsFromMoving, 59);
}

TEST(CullPairs, TiesAtTheThresholdAllStay)
{
    // At 100% the threshold falls on the smallest distance, 1; both pairs at 1 stay, and the count
    // from the moving samples drops from 5 to 2.
    IcpEngine e = pairsAt({3, 1, 2, 1, 5}, 5);
    cullPairs(e, 100);
    EXPECT_EQ(keptDistances(e), (std::vector<float>{1, 1}));
    EXPECT_EQ(e.pairsFromMoving, 2);
}

TEST(CullPairs, ZeroPercentAndNoPairsChangeNothing)
{
    IcpEngine e = pairsAt({4, 1, 9}, 2);
    cullPairs(e, 0);
    EXPECT_EQ(e.pairSource.size(), 3u);
    IcpEngine empty;
    cullPairs(empty, 50);
    EXPECT_TRUE(empty.pairSource.empty());
}

TEST(CullPairs, PercentagesOutsideTheRangeStayInsideTheBuffer)
{
    IcpEngine e = pairsAt({4, 1, 9}, 3);
    // -50 changes nothing, like 0%, and 250 keeps only the nearest pair, like 100%.
    cullPairs(e, -50);
    EXPECT_EQ(e.pairSource.size(), 3u);
    cullPairs(e, 250);
    EXPECT_EQ(keptDistances(e), std::vector<float>{1});
}

TEST(HornAlign, RecoversAKnownMotionFromExactPairs)
{
    const double t[3] = {0.5, -1.5, 2.0};
    std::vector<IcpVec3f> P, Q;
    float pose[16];
    // exactPairs gives Q = R P + t, so horn_align(P, Q, ...) must return R as a unit quaternion
    // and t itself.
    exactPairs(200, 0.4, t, P, Q, pose);
    double quaternion[4], translation[3], R[3][3];
    ASSERT_TRUE(horn_align(P.data(), Q.data(), 200, quaternion, translation));
    quaternionToRotation(quaternion, R);
    expectRotationNear(R, pose, 1e-6);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(translation[k], t[k], 1e-5);
    EXPECT_NEAR(quaternion[0] * quaternion[0] + quaternion[1] * quaternion[1] +
                    quaternion[2] * quaternion[2] + quaternion[3] * quaternion[3],
                1.0, 1e-12);
}

TEST(HornAlign, IdenticalPointsGiveTheIdentity)
{
    const double none[3] = {0, 0, 0};
    std::vector<IcpVec3f> P, Q;
    float pose[16];
    exactPairs(50, 0.0, none, P, Q, pose);
    // Also coplanar points, and points that all coincide.
    std::vector<IcpVec3f> flat = P, same(10, IcpVec3f{1.5f, -2.0f, 7.0f});
    for (IcpVec3f& p : flat)
        p[2] = 0.0f;
    // Each set is aligned to itself; the quaternion's first part may come back as +1 or -1, both
    // the identity, hence fabs.
    for (const std::vector<IcpVec3f>* points : {&P, &flat, &same})
    {
        double quaternion[4], translation[3];
        ASSERT_TRUE(horn_align(points->data(), points->data(), static_cast<int>(points->size()),
                               quaternion, translation));
        EXPECT_NEAR(std::fabs(quaternion[0]), 1.0, 1e-9);
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_NEAR(quaternion[k + 1], 0.0, 1e-9);
            EXPECT_NEAR(translation[k], 0.0, 1e-9);
            EXPECT_TRUE(std::isfinite(translation[k]));
        }
    }
}

TEST(HornAlign, MaxEigVFindsTheLargestEigenvector)
{
    // The diagonal's largest eigenvalue, 5, belongs to the second basis vector, so v must be plus
    // or minus that vector.
    const double N[4][4] = {{1, 0, 0, 0}, {0, 5, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, -3}};
    double v[4];
    maxEigV(N, v);
    EXPECT_NEAR(std::fabs(v[1]), 1.0, 1e-12);
    // A zero matrix has no preferred direction: the identity quaternion, no NaN.
    const double zero[4][4] = {};
    maxEigV(zero, v);
    EXPECT_EQ(v[0], 1.0);
}

TEST(StepPointToPoint, FewerThanThreePairsLeaveThePose)
{
    IcpEngine e = pairsAt({1, 2}, 2);
    StdStreamCapture err(2);
    const float rms = stepPointToPoint(e);
    EXPECT_EQ(err.finish(), "horn_align() was given 2 pairs, while at least 3 are required\n");
    // Targets at 1 and 2 from sources at the origin give sqrt((1 + 4) / 2) = sqrt(2.5), measured
    // with the pose left at identity.
    EXPECT_FLOAT_EQ(rms, std::sqrt(2.5f));
    float identity[16];
    poseSetIdentity(identity);
    EXPECT_TRUE(std::equal(identity, identity + 16, e.movingPose));
}

TEST(StepPointToPoint, MovesThePoseAndThePairs)
{
    const double t[3] = {0.1, 0.2, -0.3};
    IcpEngine e;
    float pose[16];
    // The engine's pairs come straight from exactPairs, so one step should reach the known pose.
    exactPairs(30, 0.2, t, e.pairSource, e.pairTarget, pose);
    const float rms = stepPointToPoint(e);
    EXPECT_LT(rms, 1e-5f);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(e.movingPose[i], pose[i], 1e-5) << i;
    // The step moves the pairs too: source 3 now lies on its target.
    EXPECT_NEAR(e.pairSource[3][0], e.pairTarget[3][0], 1e-5);
}

// boundKind 1 takes boundValue as a distance and 0 as a fraction of a box diagonal, as the cases
// below use them; converges says whether pairs should be found at all.
struct LoopCase
{
    const char* name;
    double angle;
    double translation[3];
    bool normalSpace;
    float density;
    int boundKind;
    float boundValue;
    bool converges;
};

class IcpLoop : public testing::TestWithParam<LoopCase>
{
};

// The moving mesh is the fixed one under a known motion: the loop must find the
// inverse motion, or, with the bound below the displacement, no pair at all.
TEST_P(IcpLoop, RecoversTheKnownMotion)
{
    const LoopCase& c = GetParam();
    std::srand(7);
    const IcpMesh fixedMesh = bumpyGrid(40, 0.3);
    float motion[16];
    rigidPose(c.angle, AXIS, c.translation, motion);
    IcpRun run(movedMesh(fixedMesh, motion), fixedMesh);
    IcpEngine& e = run.engine;
    StdStreamCapture out(1), err(2);
    // Forty iterations; the resulting pose is read from the moving object afterwards, not from the
    // engine.
    const float rms = iterateIcp(e, c.density, c.normalSpace, 40, 1, c.boundKind, c.boundValue);
    const std::string errors = err.finish();
    out.finish();
    float result[16];
    run.moving.getMatrix(result);
    ASSERT_TRUE(std::all_of(result, result + 16, [](float v) { return std::isfinite(v); }));
    // Without pairs, the pose must stay the identity and only the no-pair message is printed.
    if (!c.converges)
    {
        EXPECT_EQ(errors, "Couldn't find a single point pair!\n");
        float identity[16];
        poseSetIdentity(identity);
        EXPECT_TRUE(std::equal(identity, identity + 16, result));
        return;
    }
    EXPECT_EQ(errors, "");
    EXPECT_LT(rms, 1e-4f);
    // result * motion is the identity.
    const float corners[2][3] = {{0, 0, 0}, {1, 1, 0.2f}};
    // Two corners of the surface's extent go through the motion and back through the result.
    for (const auto& p : corners)
    {
        float moved[3], back[3];
        poseMovePoint(motion, p, moved);
        poseMovePoint(result, moved, back);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(back[k], p[k], 1e-4) << c.name;
    }
}

// The case name becomes the test name suffix, so names must stay distinct and usable as
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    KnownMotions, IcpLoop,
    testing::Values(
        LoopCase{"RotationAndTranslation", 0.06, {0.02, -0.01, 0.03}, true, 0.3f, 1, 0.2f, true},
        LoopCase{"RandomSamples", 0.06, {0.02, -0.01, 0.03}, false, 0.3f, 1, 0.2f, true},
        LoopCase{"Identity", 0.0, {0, 0, 0}, true, 0.2f, 1, 0.1f, true},
        // A lift of 0.05: a bound just above it pairs, one well below cannot (on the
        // steepest slopes the surface comes within 0.023).
        LoopCase{"AboveTheBound", 0.0, {0, 0, 0.05}, true, 0.3f, 1, 0.06f, true},
        LoopCase{"BelowTheBound", 0.0, {0, 0, 0.05}, true, 0.3f, 1, 0.015f, false},
        // Relative: 0.05 of the box diagonal (about 1.45) pairs, 0.01 does not.
        LoopCase{"RelativeAboveTheBound", 0.0, {0, 0, 0.05}, true, 0.3f, 0, 0.05f, true},
        LoopCase{"RelativeBelowTheBound", 0.0, {0, 0, 0.05}, true, 0.3f, 0, 0.01f, false}),
    [](const testing::TestParamInfo<LoopCase>& param) { return param.param.name; });

// A relative bound scales with the smaller box diagonal: a flat corner patch (diagonal
// about 0.47) lifted 0.05 off a flat grid (diagonal about 1.41) pairs at 0.15 but not at
// 0.08, which the grid's diagonal would allow.
TEST(IcpLoopBound, RelativeBoundUsesTheSmallerDiagonal)
{
    // The patch is the first 14 x 14 vertices of the grid: 13 cells of 1/39 make a side of 1/3 and
    // a diagonal of about 0.47, against about 1.41 for the grid.
    const int n = 40, side = 14;
    IcpMesh grid = bumpyGrid(n);
    for (IcpVec3f& v : grid.vertices)
        v[2] = 0.0f;
    // The normals flag is cleared before recomputing, as movedMesh also does after changing
    // vertices.
    grid.normalsComputed = false;
    grid.computeNormals();
    grid.computeBounds();
    IcpMesh patch;
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i)
        {
            IcpVec3f v = grid.vertices[j * n + i];
            v[2] = 0.05f;
            patch.vertices.push_back(v);
        }
    for (int j = 0; j + 1 < side; ++j)
        for (int i = 0; i + 1 < side; ++i)
        {
            const int a = j * side + i, b = a + 1, c = a + side, d = c + 1;
            patch.triangles.insert(patch.triangles.end(), {a, b, d, a, d, c});
        }
    patch.computeNormals();
    patch.computeBounds();
    for (const float relative : {0.08f, 0.15f})
    {
        std::srand(3);
        IcpRun run(patch, grid);
        // These checks hold the setup to its purpose: 0.08 times the patch diagonal (about 0.038)
        // is under the 0.05 lift, and 0.08 times the grid diagonal (about 0.113) is well over it.
        ASSERT_LT(run.moving.box.diagonal() * 0.08f, 0.05f * 0.9f);
        ASSERT_GT(run.fixed.box.diagonal() * 0.08f, 0.05f * 1.5f);
        IcpEngine& e = run.engine;
        StdStreamCapture out(1), err(2);
        iterateIcp(e, 0.5f, true, 1, 1, 0, relative);
        out.finish();
        // Only 0.15 pairs: 0.47 * 0.15 = 0.07 exceeds the lift, so standard error stays empty,
        // while 0.08 prints the no-pair message.
        EXPECT_EQ(err.finish().empty(), relative > 0.1f) << relative;
    }
}

} // namespace
