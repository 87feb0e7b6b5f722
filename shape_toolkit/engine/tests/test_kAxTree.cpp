// Closest compatible vertex search: the tree against brute force, coincident points,
// leaves, the normal cone merge, and objects without vertices.
#include "IcpTestMeshes.h"
#include "StdStreamCapture.h"

#include "OrloICPObj.h"
#include "kAxTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace
{

// Returns a random unit vector: three independent standard normal samples give a direction spread
// evenly over the sphere, and dividing by their length normalises it.
IcpVec3f unitVector(std::mt19937& generator)
{
    std::normal_distribution<float> normal(0.0f, 1.0f);
    for (;;)
    {
        const float x = normal(generator), y = normal(generator), z = normal(generator);
        const float length = std::sqrt(x * x + y * y + z * z);
        // Draws of length 1e-3 or less are thrown away and drawn again, so the division never
        // blows up a near-zero vector.
        if (length > 1e-3f)
            return IcpVec3f{x / length, y / length, z / length};
    }
}

// An int16 normal as the mesh record makes them: unit length times 32767, truncated.
IcpVec3s meshNormal(const IcpVec3f& unit)
{
    // Each component is scaled and cast, which truncates toward zero: 0.6 gives 19660.2 and so
    // 19660, and -0.6 gives -19660.
    return IcpVec3s{static_cast<std::int16_t>(unit[0] * 32767.0f),
                    static_cast<std::int16_t>(unit[1] * 32767.0f),
                    static_cast<std::int16_t>(unit[2] * 32767.0f)};
}

// The int16 normal stays scaled by 32767, so the dot with a unit query normal is 32767 times their
// cosine and must exceed the fixed threshold. For n = {0, 0, 32767} and qn = {0, 0, 1} the dot is
// 32767 and the pair is compatible; qn = {0, 0, -1} gives -32767, and a zero normal gives 0, so
// both are refused.
bool compatible(const IcpVec3s& n, const float qn[3])
{
    const double dot = static_cast<double>(static_cast<float>(n[0]) * qn[0]) +
                       static_cast<double>(static_cast<float>(n[1]) * qn[1]) +
                       static_cast<double>(static_cast<float>(n[2]) * qn[2]);
    return dot > 23169.77;
}

float squaredDistance(const IcpVec3f& p, const float q[3])
{
    const float dx = p[0] - q[0], dy = p[1] - q[1], dz = p[2] - q[2];
    return dx * dx + dy * dy + dz * dz;
}

// The nearest compatible vertex strictly within bound, lowest index among ties; -1
// when there is none.
int bruteForce(const IcpMesh& mesh, const float q[3], const float qn[3], float bound)
{
    // Starting from the squared bound and keeping only strictly smaller distances means a vertex
    // exactly at the bound is refused, and among equally near vertices the first one, with the
    // lowest index, wins.
    float best = bound * bound;
    int bestIndex = -1;
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i)
    {
        const float d = squaredDistance(mesh.vertices[i], q);
        if (best > d && compatible(mesh.normals[i], qn))
        {
            best = d;
            bestIndex = static_cast<int>(i);
        }
    }
    return bestIndex;
}

// An object whose mesh has the given points and normals (no triangles).
void fillObject(OrloICPObj& object, const std::vector<IcpVec3f>& points,
                const std::vector<IcpVec3s>& normals)
{
    IcpMesh mesh;
    mesh.vertices = points;
    mesh.normals = normals;
    mesh.normalsComputed = true;
    mesh.computeBounds();
    object.setMesh(mesh);
}

// A node with a positive count is taken as a leaf; any other node is treated as inner, and both of
// its children are dereferenced.
int leafCount(const kAxTree& node)
{
    if (node.count > 0)
        return 1;
    return leafCount(*node.child0) + leafCount(*node.child1);
}

// Sums the leaves' index lists, so when each point sits in exactly one leaf the total equals the
// number of points the tree was built from.
int indexCount(const kAxTree& node)
{
    if (node.count > 0)
        return static_cast<int>(node.indices.size());
    return indexCount(*node.child0) + indexCount(*node.child1);
}

// One random cloud setup; its name also becomes the test's suffix through the instantiation's name
// generator.
struct RandomCloudCase
{
    const char* name;
    int points;
    // Points are snapped to a grid of this many cells per unit (0: none), which makes
    // coincident points and equal coordinates common.
    int snap;
    // Every zeroEvery-th normal is zero (0: none).
    int zeroEvery;
    // The search radius, passed to both the brute force search and the tree.
    float bound;
};

class TreeAgainstBruteForce : public testing::TestWithParam<RandomCloudCase>
{
};

TEST_P(TreeAgainstBruteForce, FindsTheNearestCompatibleVertex)
{
    const RandomCloudCase& c = GetParam();
    // A fixed seed gives the same cloud and queries on every run, so a failing query number can be
    // reproduced.
    std::mt19937 generator(17);
    std::uniform_real_distribution<float> coordinate(0.0f, 1.0f);
    std::vector<IcpVec3f> points(c.points);
    std::vector<IcpVec3s> normals(c.points);
    for (int i = 0; i < c.points; ++i)
    {
        for (int k = 0; k < 3; ++k)
        {
            float value = coordinate(generator);
            if (c.snap > 0)
                value = std::floor(value * c.snap) / c.snap;
            points[i][k] = value;
        }
        // With zeroEvery 3, points 0, 3, 6 and so on get zero normals and can never be found.
        normals[i] = (c.zeroEvery > 0 && i % c.zeroEvery == 0) ? IcpVec3s{0, 0, 0}
                                                               : meshNormal(unitVector(generator));
    }
    OrloICPObj object;
    fillObject(object, points, normals);
    // Captures the text printed while the tree is built on the first query, keeping it out of the
    // test output.
    StdStreamCapture quiet(1);
    int found = 0;
    for (int query = 0; query < 2000; ++query)
    {
        // Queries range over [-0.1, 1.1) on each axis, a little beyond the cloud, so some have no
        // vertex within the bound.
        const float q[3] = {coordinate(generator) * 1.2f - 0.1f,
                            coordinate(generator) * 1.2f - 0.1f,
                            coordinate(generator) * 1.2f - 0.1f};
        const IcpVec3f unit = unitVector(generator);
        const float qn[3] = {unit[0], unit[1], unit[2]};
        const int expected = bruteForce(object.mesh, q, qn, c.bound);
        float point[3], normal[3];
        const bool ok = object.closestPoint(q, qn, point, normal, c.bound);
        // The tree must find a vertex exactly when brute force does, so both the bound and the
        // normal test are checked.
        ASSERT_EQ(ok, expected >= 0) << "query " << query;
        if (!ok)
            continue;
        ++found;
        // Equal distance and a compatible vertex at exactly that place: with snapped
        // points several vertices may tie.
        const IcpVec3f& e = object.mesh.vertices[expected];
        // Squared distances are compared exactly, because both sides go through squaredDistance on
        // the same coordinates.
        ASSERT_EQ(squaredDistance(IcpVec3f{point[0], point[1], point[2]}, q), squaredDistance(e, q))
            << "query " << query;
        // Without snapping, ties practically never occur, so the point must be that very vertex
        // and its normal must be that vertex's int16 normal divided by 32767.
        if (c.snap == 0)
        {
            ASSERT_EQ(point[0], e[0]);
            ASSERT_EQ(point[1], e[1]);
            ASSERT_EQ(point[2], e[2]);
            for (int k = 0; k < 3; ++k)
                ASSERT_FLOAT_EQ(normal[k], object.mesh.normals[expected][k] / 32767.0f);
        }
    }
    quiet.finish();
    // At least 100 of the 2000 queries must find a vertex, so the test cannot pass on refusals
    // alone.
    EXPECT_GT(found, 100);
}

// ScatteredUnbounded uses a bound so large (1e12 when squared, still finite in float) that only
// the normal test can refuse a vertex. SnappedWithDuplicates crowds its 4000 points onto at most 8
// * 8 * 8 = 512 grid positions.
INSTANTIATE_TEST_SUITE_P(RandomClouds, TreeAgainstBruteForce,
                         testing::Values(RandomCloudCase{"Scattered", 5000, 0, 0, 0.2f},
                                         RandomCloudCase{"ScatteredUnbounded", 3000, 0, 0, 1e6f},
                                         RandomCloudCase{"SnappedWithDuplicates", 4000, 8, 0, 0.3f},
                                         RandomCloudCase{"SomeZeroNormals", 4000, 0, 3, 0.2f}),
                         [](const testing::TestParamInfo<RandomCloudCase>& param)
                         { return param.param.name; });

TEST(KAxTree, FindsTheOneCompatibleAmongCoincidentPoints)
{
    // Twenty copies of one point; only the last one faces the query's way.
    std::vector<IcpVec3f> points(20, IcpVec3f{0.5f, 0.5f, 0.5f});
    std::vector<IcpVec3s> normals(20, IcpVec3s{0, 0, -32767});
    normals[19] = IcpVec3s{0, 0, 32767};
    points.push_back(IcpVec3f{0.0f, 0.0f, 0.0f});
    normals.push_back(IcpVec3s{0, 0, 32767});
    OrloICPObj object;
    fillObject(object, points, normals);
    StdStreamCapture quiet(1);
    // The query lies 0.1 above the stack along z with a +z normal; the extra point at the origin
    // is compatible too, but about 0.93 away.
    const float q[3] = {0.5f, 0.5f, 0.6f}, qn[3] = {0.0f, 0.0f, 1.0f};
    float point[3], normal[3];
    ASSERT_TRUE(object.closestPoint(q, qn, point, normal, 10.0f));
    // An x and z of 0.5 show the answer came from the stack rather than the origin point, and a
    // normal[2] of exactly 1 (32767 / 32767) shows it came from the one copy facing +z.
    EXPECT_EQ(point[0], 0.5f);
    EXPECT_EQ(point[2], 0.5f);
    EXPECT_EQ(normal[2], 1.0f);
}

// Twenty equal points cannot be separated on any axis, so the root stays a single leaf holding all
// of them even though twenty is more than sixteen.
TEST(KAxTree, KeepsEveryCoincidentPointInOneLeaf)
{
    const std::vector<IcpVec3f> points(20, IcpVec3f{1.0f, 2.0f, 3.0f});
    const std::vector<IcpVec3s> normals(20, IcpVec3s{0, 32767, 0});
    StdStreamCapture quiet(1);
    const std::unique_ptr<kAxTree> tree = buildKAxTree(points.data(), normals.data(), 20);
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->count, 20);
    EXPECT_EQ(tree->indices.size(), 20u);
}

TEST(KAxTree, SplitsOnlyBeyondSixteenPoints)
{
    std::vector<IcpVec3f> points;
    for (int i = 0; i < 17; ++i)
        points.push_back(IcpVec3f{static_cast<float>(i), 0.0f, 0.0f});
    const std::vector<IcpVec3s> normals(17, IcpVec3s{0, 0, 32767});
    StdStreamCapture quiet(1);
    // Both trees use the same points along x; the first takes only the first 16.
    const auto sixteen = buildKAxTree(points.data(), normals.data(), 16);
    const auto seventeen = buildKAxTree(points.data(), normals.data(), 17);
    EXPECT_EQ(leafCount(*sixteen), 1);
    EXPECT_EQ(sixteen->count, 16);
    EXPECT_EQ(leafCount(*seventeen), 2);
    EXPECT_EQ(indexCount(*seventeen), 17);
    // x is the only axis on which the points differ, so the split must use axis 0. The points run
    // from 0 to 16, so 8 is their middle.
    EXPECT_EQ(seventeen->axis, 0);
    EXPECT_FLOAT_EQ(seventeen->split, 8.0f);
}

TEST(KAxTree, RefusesOppositeNormalsFarPointsAndZeroNormals)
{
    IcpMesh mesh = bumpyGrid(12);
    OrloICPObj object;
    object.setMesh(mesh);
    StdStreamCapture quiet(1);
    const IcpVec3f& v = mesh.vertices[50];
    const IcpVec3s& n = mesh.normals[50];
    // The query sits 0.001 above vertex 50, and the facing normal is that vertex's own normal
    // scaled to unit length, so the vertex is found within a bound of 0.01.
    const float q[3] = {v[0], v[1], v[2] + 0.001f};
    const float facing[3] = {n[0] / 32767.0f, n[1] / 32767.0f, n[2] / 32767.0f};
    const float opposite[3] = {-facing[0], -facing[1], -facing[2]};
    float point[3], normal[3];
    EXPECT_TRUE(object.closestPoint(q, facing, point, normal, 0.01f));
    // The reversed normal is expected to match no vertex even within 10, and a query 5 above the
    // vertex is expected to find nothing within 1.
    EXPECT_FALSE(object.closestPoint(q, opposite, point, normal, 10.0f));
    const float far[3] = {v[0], v[1], v[2] + 5.0f};
    EXPECT_FALSE(object.closestPoint(far, facing, point, normal, 1.0f));

    // Without triangles every normal is zero and no vertex is ever accepted.
    mesh.triangles.clear();
    mesh.normalsComputed = false;
    mesh.computeNormals();
    OrloICPObj cloud;
    cloud.setMesh(mesh);
    EXPECT_FALSE(cloud.closestPoint(q, facing, point, normal, 10.0f));
}

// mergeNormalCones widens the cone given by axis and merged, in place, to take in the second cone.
// Here the first cone starts as axis a with half-angle aAngle, and both half-angles are drawn from
// [0, 1.2) radians.
TEST(KAxTree, MergedConeHoldsBothCones)
{
    std::mt19937 generator(5);
    std::uniform_real_distribution<float> angle(0.0f, 1.2f);
    for (int trial = 0; trial < 2000; ++trial)
    {
        const IcpVec3f a = unitVector(generator), b = unitVector(generator);
        float axis[3] = {a[0], a[1], a[2]};
        float merged = angle(generator);
        const float aAngle = merged, bAngle = angle(generator);
        mergeNormalCones(axis, merged, b.data(), bAngle);
        const double length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
        // The merged axis must come back with unit length, within 1e-5.
        ASSERT_NEAR(length, 1.0, 1e-5);
        auto angleTo = [&](const IcpVec3f& v)
        {
            // atan2 of cross and dot: acos cannot resolve small angles.
            const double cx = axis[1] * double(v[2]) - axis[2] * double(v[1]);
            const double cy = axis[2] * double(v[0]) - axis[0] * double(v[2]);
            const double cz = axis[0] * double(v[1]) - axis[1] * double(v[0]);
            const double dot =
                axis[0] * double(v[0]) + axis[1] * double(v[1]) + axis[2] * double(v[2]);
            return std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), dot);
        };
        // The merged cone reaches at least as far as each cone's far edge.
        ASSERT_LE(angleTo(a) + aAngle, merged + 1e-5) << "trial " << trial;
        ASSERT_LE(angleTo(b) + bAngle, merged + 1e-5) << "trial " << trial;
    }
}

// An empty mesh gives no tree. The creation text appears only once over two queries, without "
// done." or a newline, and the tree stays null.
TEST(KAxTree, ObjectWithoutVerticesPrintsItsCreationTextOnce)
{
    OrloICPObj object;
    object.setMesh(IcpMesh());
    StdStreamCapture out(1);
    const float q[3] = {0.0f, 0.0f, 0.0f}, qn[3] = {0.0f, 0.0f, 1.0f};
    float point[3], normal[3];
    EXPECT_FALSE(object.closestPoint(q, qn, point, normal, 1.0f));
    EXPECT_FALSE(object.closestPoint(q, qn, point, normal, 1.0f));
    EXPECT_EQ(out.finish(), "Creating kAxTree (0 points)...");
    EXPECT_FALSE(object.tree);
}

// bumpyGrid(10) has 100 points, as the text shows. Starting the capture after setMesh shows that
// the tree is built during the first closestPoint and that the second query prints nothing.
TEST(KAxTree, BuildsOnTheFirstQueryOnly)
{
    OrloICPObj object;
    object.setMesh(bumpyGrid(10));
    const float q[3] = {0.5f, 0.5f, 0.0f}, qn[3] = {0.0f, 0.0f, 1.0f};
    float point[3], normal[3];
    StdStreamCapture out(1);
    object.closestPoint(q, qn, point, normal, 1.0f);
    object.closestPoint(q, qn, point, normal, 1.0f);
    EXPECT_EQ(out.finish(), "Creating kAxTree (100 points)... done.\n");
}

} // namespace
