// The lines the engine writes to the standard streams while it works.
#include "IcpTestMeshes.h"
#include "StdStreamCapture.h"

#include "HornAlign.h"
#include "IcpEngine.h"
#include "IcpIteration.h"
#include "OrloICPObj.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{

// On a 5 x 5 grid aligned to itself, the counts in the expected text follow the vertex counts:
// "~50" is the 25 moving plus 25 fixed vertices at density 1, and each "(25)" is the pairs found
// in one direction. Nothing may reach standard error.
TEST(IcpDiagnostics, OneIterationOnIdenticalMeshes)
{
    std::srand(1);
    const IcpMesh mesh = bumpyGrid(5);
    IcpRun run(mesh, mesh);
    IcpEngine& e = run.engine;
    // Each capture collects what is written to standard output (1) or standard error (2) until
    // finish() returns it, so both are opened before the call and finished after it.
    StdStreamCapture out(1), err(2);
    iterateIcp(e, 1.0f, false, 1, 1, 1, 0.5f);
    EXPECT_EQ(err.finish(), "");
    EXPECT_EQ(out.finish(), "Finding ~50 points there... Creating kAxTree (25 points)... done.\n"
                            "(25), and back... Creating kAxTree (25 points)... done.\n"
                            "(25): done.\n"
                            "0\n");
}

// With two iterations, each object's tree is built and announced only in the first pass; the
// second pass prints just the sampling and pair counts.
TEST(IcpDiagnostics, TheTreeIsAnnouncedOncePerObject)
{
    std::srand(1);
    const IcpMesh mesh = bumpyGrid(5);
    IcpRun run(mesh, mesh);
    IcpEngine& e = run.engine;
    StdStreamCapture out(1);
    iterateIcp(e, 1.0f, false, 2, 1, 1, 0.5f);
    EXPECT_EQ(out.finish(), "Finding ~50 points there... Creating kAxTree (25 points)... done.\n"
                            "(25), and back... Creating kAxTree (25 points)... done.\n"
                            "(25): done.\n"
                            "0\n"
                            "Finding ~50 points there... (25), and back... (25): done.\n"
                            "0\n");
}

TEST(IcpDiagnostics, NoPairBetweenPointClouds)
{
    std::srand(1);
    // Without triangles there are no normals, so no vertex is ever accepted.
    IcpMesh cloud = bumpyGrid(4);
    cloud.triangles.clear();
    cloud.normalsComputed = false;
    cloud.computeNormals();
    IcpRun run(cloud, cloud);
    IcpEngine& e = run.engine;
    StdStreamCapture out(1), err(2);
    // Five iterations are asked for, yet the expected output holds a single pass: the loop stops
    // at the first pass with no pairs and returns 0.
    EXPECT_EQ(iterateIcp(e, 1.0f, false, 5, 1, 1, 1.0f), 0.0f);
    EXPECT_EQ(err.finish(), "Couldn't find a single point pair!\n");
    EXPECT_EQ(out.finish(), "Finding ~32 points there... Creating kAxTree (16 points)... done.\n"
                            "(0), and back... Creating kAxTree (16 points)... done.\n"
                            "(0): done.\n");
}

// With no moving vertices, the expected text builds no tree for the fixed mesh, builds the moving
// object's empty tree on the way back without printing " done.", and shows one pass of the three
// asked for.
TEST(IcpDiagnostics, EmptyMovingMeshAnnouncesItsTreeOnce)
{
    std::srand(1);
    IcpRun run(IcpMesh(), bumpyGrid(3));
    IcpEngine& e = run.engine;
    StdStreamCapture out(1), err(2);
    iterateIcp(e, 1.0f, false, 3, 1, 1, 1.0f);
    EXPECT_EQ(err.finish(), "Couldn't find a single point pair!\n");
    EXPECT_EQ(out.finish(), "Finding ~9 points there... (0), and back... "
                            "Creating kAxTree (0 points)...(0): done.\n");
}

TEST(IcpDiagnostics, HornAlignWantsThreePairs)
{
    const IcpVec3f points[1] = {{0, 0, 0}};
    double quaternion[4], translation[3];
    StdStreamCapture err(2);
    EXPECT_FALSE(horn_align(points, points, 1, quaternion, translation));
    EXPECT_EQ(err.finish(), "horn_align() was given 1 pairs, while at least 3 are required\n");
}

} // namespace
