// Mesh records: triangle normals, boxes, random subsampling and the pose helpers.
#include "IcpTestMeshes.h"

#include "IcpBox.h"
#include "IcpMesh.h"
#include "IcpPose.h"
#include "OrloICPObj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{

// Widened to double first: three squared shorts can reach about 3.2e9, beyond a 32-bit int.
double length(const IcpVec3s& n)
{
    return std::sqrt(double(n[0]) * n[0] + double(n[1]) * n[1] + double(n[2]) * n[2]);
}

TEST(IcpMesh, OneTriangleGivesThreeEqualUnitNormals)
{
    IcpMesh mesh;
    mesh.vertices = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 2.0f, 1.0f}};
    mesh.triangles = {0, 1, 2};
    mesh.computeNormals();
    ASSERT_TRUE(mesh.normalsComputed);
    ASSERT_EQ(mesh.normals.size(), 3u);
    EXPECT_EQ(mesh.normals[0], mesh.normals[1]);
    EXPECT_EQ(mesh.normals[0], mesh.normals[2]);
    // Normals are shorts scaled so a unit vector has length 32767, within rounding.
    EXPECT_NEAR(length(mesh.normals[0]), 32767.0, 2.0);
    // (P0 - P2) x (P1 - P2) points along (0, -1, 2).
    EXPECT_EQ(mesh.normals[0][0], 0);
    EXPECT_LT(mesh.normals[0][1], 0);
    EXPECT_GT(mesh.normals[0][2], 0);
}

TEST(IcpMesh, TrianglesCountEquallyWhateverTheirArea)
{
    // Vertex 0 is shared by a tiny triangle facing +z and a huge one facing +x.
    IcpMesh mesh;
    mesh.vertices = {{0, 0, 0},   {0.001f, 0, 0}, {0, 0.001f, 0},
                     {0, 100, 0}, {0, 0, 100},    {5, 5, 5}};
    mesh.triangles = {0, 1, 2, 0, 3, 4};
    mesh.computeNormals();
    // Each triangle adds its unit normal regardless of area, so vertex 0 gets (1, 0, 1)
    // normalised: 32767 / sqrt(2), about 23170, in x and z.
    const IcpVec3s& n = mesh.normals[0];
    EXPECT_EQ(n[1], 0);
    EXPECT_EQ(n[0], n[2]);
    EXPECT_NEAR(n[0], 32767.0 / std::sqrt(2.0), 1.0);
    // A vertex in no triangle has no normal.
    EXPECT_EQ(mesh.normals[5], (IcpVec3s{0, 0, 0}));
}

TEST(IcpMesh, DegenerateAndInvalidTrianglesContributeNothing)
{
    IcpMesh mesh;
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    // Collinear vertices, and a triangle naming vertex 7 beyond the three there are, must both
    // leave every normal zero.
    mesh.triangles = {0, 1, 2, 0, 1, 7};
    mesh.computeNormals();
    for (const IcpVec3s& n : mesh.normals)
        EXPECT_EQ(n, (IcpVec3s{0, 0, 0}));
}

TEST(IcpBox, CentreIsRecomputedAfterEveryInclusion)
{
    IcpBox box;
    const float a[3] = {1, 2, 3}, b[3] = {3, 6, -1};
    box.include(a);
    float centre[3];
    box.getCentre(centre);
    EXPECT_EQ(centre[0], 1.0f);
    box.include(b);
    // Including a point clears the cached centre; getCentre recomputes it from the box: (1 + 3) /
    // 2 = 2, (2 + 6) / 2 = 4, (3 - 1) / 2 = 1, and the diagonal is sqrt(4 + 16 + 16) = 6.
    EXPECT_EQ(box.centreValid, 0);
    box.getCentre(centre);
    EXPECT_EQ(centre[0], 2.0f);
    EXPECT_EQ(centre[1], 4.0f);
    EXPECT_EQ(centre[2], 1.0f);
    EXPECT_FLOAT_EQ(box.diagonal(), std::sqrt(4.0f + 16.0f + 16.0f));
}

TEST(OrloICPObj, EmptyMeshHasCentreZeroAndOpenBox)
{
    OrloICPObj object;
    object.setMesh(IcpMesh());
    EXPECT_EQ(object.vertexCount(), 0);
    EXPECT_EQ(object.centre[0], 0.0f);
    // An empty box keeps its starting bounds of 1e33 and -1e33, min above max, and the centre is
    // 0.
    EXPECT_EQ(object.box.min[0], 1e33f);
    EXPECT_EQ(object.box.max[2], -1e33f);
}

TEST(OrloICPObj, CentreIsTheMiddleOfTheBox)
{
    OrloICPObj object;
    object.setMesh(bumpyGrid(5));
    // Without jitter the grid spans exactly [0, 1] in x and y.
    EXPECT_FLOAT_EQ(object.centre[0], 0.5f);
    EXPECT_FLOAT_EQ(object.centre[1], 0.5f);
    EXPECT_FLOAT_EQ(object.centre[2], (object.box.min[2] + object.box.max[2]) * 0.5f);
}

TEST(OrloICPObj, SubsampleTakesTheDensityInMeshOrder)
{
    std::srand(3);
    OrloICPObj object;
    object.setMesh(bumpyGrid(30));
    std::vector<IcpVec3f> points, normals;
    ASSERT_TRUE(object.subsample(1.0f, points, normals));
    ASSERT_EQ(points.size(), 900u);
    for (std::size_t i = 0; i < points.size(); ++i)
        ASSERT_EQ(points[i], object.mesh.vertices[i]);
    // Subsampled normals are the stored shorts divided by 32767.
    EXPECT_FLOAT_EQ(normals[7][2], object.mesh.normals[7][2] / 32767.0f);

    ASSERT_TRUE(object.subsample(0.1f, points, normals));
    // 90 asked for; a draw of exactly zero may take one more.
    EXPECT_GE(points.size(), 90u);
    EXPECT_LE(points.size(), 91u);
    EXPECT_EQ(normals.size(), points.size());
    // Each sample must be found past the place of the previous one, which proves the samples are a
    // subsequence of the vertices in mesh order.
    std::size_t next = 0;
    for (const IcpVec3f& p : points)
    {
        while (next < 900 && object.mesh.vertices[next] != p)
            ++next;
        ASSERT_LT(next, 900u) << "samples out of mesh order";
        ++next;
    }
}

TEST(OrloICPObj, SubsampleOfTenAtDensityOneTenthTakesOne)
{
    std::srand(11);
    IcpMesh mesh = bumpyGrid(10);
    // Only the first ten vertices and normals are kept; with seed 11, a tenth of them gives
    // exactly one sample.
    mesh.vertices.resize(10);
    mesh.normals.resize(10);
    OrloICPObj object;
    object.setMesh(mesh);
    std::vector<IcpVec3f> points, normals;
    ASSERT_TRUE(object.subsample(0.1f, points, normals));
    EXPECT_EQ(points.size(), 1u);
}

TEST(OrloICPObj, SubsampleRefusesMoreSamplesThanVertices)
{
    OrloICPObj object;
    object.setMesh(bumpyGrid(4));
    std::vector<IcpVec3f> points(3), normals(3);
    // Density 1.5 of 16 vertices asks for 24; the call refuses and empties both outputs.
    EXPECT_FALSE(object.subsample(1.5f, points, normals));
    EXPECT_TRUE(points.empty());
    EXPECT_TRUE(normals.empty());
}

TEST(IcpPose, InverseMappingUndoesTheMove)
{
    const double axis[3] = {0.6, 0.0, 0.8}, t[3] = {1.0, -2.0, 0.5};
    float m[16];
    rigidPose(0.7, axis, t, m);
    const float p[3] = {0.3f, -1.2f, 4.0f}, n[3] = {0.0f, 0.6f, 0.8f};
    float moved[3], back[3], turned[3], turnedBack[3];
    poseMovePoint(m, p, moved);
    poseInverseMovePoint(m, moved, back);
    poseRotateDirection(m, n, turned);
    poseInverseRotateDirection(m, turned, turnedBack);
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_NEAR(back[k], p[k], 1e-5);
        EXPECT_NEAR(turnedBack[k], n[k], 1e-6);
    }
    // Column-major: the x row uses m[0], m[4] and m[8], and the x translation of 1 sits in m[12].
    EXPECT_NEAR(moved[0], m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + 1.0f, 1e-6);
}

TEST(IcpPose, PremultiplyingComposesRotationThenTranslation)
{
    float m[16];
    poseSetIdentity(m);
    m[12] = 1.0f; // translation (1, 0, 0)
    const double quarterTurnZ[3][3] = {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}};
    const double t[3] = {0.0, 0.0, 2.0};
    // Each premultiply applies after the existing pose: the origin goes to (1, 0, 0), the quarter
    // turn about z takes it to (0, 1, 0), and the translation adds (0, 0, 2).
    posePremultiplyRotation(m, quarterTurnZ);
    posePremultiplyTranslation(m, t);
    const float origin[3] = {0, 0, 0};
    float moved[3];
    poseMovePoint(m, origin, moved);
    EXPECT_NEAR(moved[0], 0.0f, 1e-7);
    EXPECT_NEAR(moved[1], 1.0f, 1e-7);
    EXPECT_NEAR(moved[2], 2.0f, 1e-7);
    EXPECT_EQ(m[15], 1.0f);
}

} // namespace
