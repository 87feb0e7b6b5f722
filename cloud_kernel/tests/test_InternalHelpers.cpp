// The kernel's own PCL-side helpers: the random correspondence rejector and the normal
// orientation pass.
#include "TCorrespondenceRejectorRandom.h"
#include "pclPointCloudNormalOrientation.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace
{
// Correspondence i gets query index i, match index n - i and distance 0.5 * i. For n = 50 the
// queries run 0..49 and the matches 50..1, so query indices rise strictly with input position and
// match indices tell every entry apart.
pcl::Correspondences makeCorrespondences(int n)
{
    pcl::Correspondences c;
    for (int i = 0; i < n; ++i)
        c.emplace_back(i, n - i, 0.5f * i);
    return c;
}

// True when query indices rise strictly. Since makeCorrespondences numbers queries in input order,
// a kept subset passes only if nothing was reordered or repeated. An empty or one-entry list
// passes.
bool inInputOrder(const pcl::Correspondences& kept)
{
    for (std::size_t i = 1; i < kept.size(); ++i)
        if (kept[i].index_query <= kept[i - 1].index_query)
            return false;
    return true;
}

// Points on a line of spacing 1 starting at x0, with given normals.
pcl::PointCloud<pcl::PointNormal> line(float x0, const std::vector<std::array<float, 3>>& normals)
{
    pcl::PointCloud<pcl::PointNormal> cloud;
    for (std::size_t i = 0; i < normals.size(); ++i)
    {
        pcl::PointNormal p;
        p.x = x0 + float(i);
        // Odd points sit 0.1 off the x axis, so the points do not lie on one straight line.
        p.y = 0.1f * float(i % 2);
        p.z = 0;
        p.normal_x = normals[i][0];
        p.normal_y = normals[i][1];
        p.normal_z = normals[i][2];
        cloud.push_back(p);
    }
    return cloud;
}

// The kd-tree indexes a copy of the same points in the same order as the cloud given to Compute,
// so neighbour indices from the tree name points of that cloud. The tree and k are set before
// Compute runs.
pcl::PointCloud<pcl::Normal> orient(const pcl::PointCloud<pcl::PointNormal>& cloud, int k)
{
    pcl::PointCloud<pcl::PointXYZ>::Ptr xyz(new pcl::PointCloud<pcl::PointXYZ>);
    for (const auto& p : cloud)
        xyz->push_back(pcl::PointXYZ(p.x, p.y, p.z));
    // The true argument asks PCL's KdTree to return neighbours sorted by distance.
    pcl::search::KdTree<pcl::PointXYZ>::Ptr tree(new pcl::search::KdTree<pcl::PointXYZ>(true));
    tree->setInputCloud(xyz);
    pclPointCloudNormalOrientation orientation;
    orientation.SetkdTree_pcl(tree, k);
    pcl::PointCloud<pcl::Normal> normals;
    orientation.Compute(cloud, normals);
    return normals;
}
} // namespace

// The default limit is 2000. For every limit here the assertions expect the 50 inputs back whole
// and in order: limits at or above the count (50, 51, 100000) and also -1.
TEST(RandomRejector, KeepsEverythingWhenTheLimitIsNotBelowTheCount)
{
    pcl::registration::TCorrespondenceRejectorRandom rejector;
    EXPECT_EQ(rejector.getMaximumSamples(), 2000);
    EXPECT_EQ(rejector.getClassName(), "TCorrespondenceRejectorRandom");
    const pcl::Correspondences input = makeCorrespondences(50);
    for (int limit : {50, 51, 100000, -1})
    {
        SCOPED_TRACE(limit);
        rejector.setMaximumSamples(limit);
        pcl::Correspondences kept;
        rejector.getRemainingCorrespondences(input, kept);
        ASSERT_EQ(kept.size(), input.size());
        for (std::size_t i = 0; i < kept.size(); ++i)
            EXPECT_EQ(kept[i].index_match, input[i].index_match);
    }
}

// Thinning is random, so the kept count is only bounded: 850 to 1150 around the limit of 1000 out
// of 10000. Order must still follow the input.
TEST(RandomRejector, ThinsToAboutTheLimitInInputOrder)
{
    pcl::registration::TCorrespondenceRejectorRandom rejector;
    rejector.setMaximumSamples(1000);
    const pcl::Correspondences input = makeCorrespondences(10000);
    pcl::Correspondences kept;
    rejector.getRemainingCorrespondences(input, kept);
    EXPECT_GT(kept.size(), 850u);
    EXPECT_LT(kept.size(), 1150u);
    EXPECT_TRUE(inInputOrder(kept));

    // Through the base class's rejection step, as ICP calls it.
    pcl::CorrespondencesPtr shared(new pcl::Correspondences(input));
    // The same rejector, now fed through a shared pointer and the base class's getCorrespondences,
    // must thin in the same way.
    rejector.setInputCorrespondences(shared);
    pcl::Correspondences viaBase;
    rejector.getCorrespondences(viaBase);
    EXPECT_GT(viaBase.size(), 850u);
    EXPECT_LT(viaBase.size(), 1150u);
    EXPECT_TRUE(inInputOrder(viaBase));
}

// Twelve normals alternate +z and -z along the line. Every result is expected to be +z, the sign
// of point 0.
TEST(NormalOrientation, AlternatingSignsFollowTheSeed)
{
    std::vector<std::array<float, 3>> normals;
    for (int i = 0; i < 12; ++i)
        normals.push_back({0.0f, 0.0f, i % 2 ? -1.0f : 1.0f});
    const auto oriented = orient(line(0, normals), 3);
    ASSERT_EQ(oriented.size(), 12u);
    for (const auto& n : oriented)
        EXPECT_EQ(n.normal_z, 1.0f);
}

// Each line's first point (index 0 with -z, index 4 with +z) carries the sign that the whole line
// is expected to end with.
TEST(NormalOrientation, SeparateClustersKeepTheirSeedsSign)
{
    // Two lines far apart, k small enough that they never see each other.
    auto cloud = line(0, {{0, 0, -1}, {0, 0, 1}, {0, 0, -1}, {0, 0, 1}});
    const auto second = line(100, {{0, 0, 1}, {0, 0, -1}, {0, 0, -1}, {0, 0, 1}});
    // The second line's points take indices 4 to 7 of the joined cloud.
    cloud += second;
    const auto oriented = orient(cloud, 3);
    ASSERT_EQ(oriented.size(), 8u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(oriented[i].normal_z, -1.0f) << i;
    for (std::size_t i = 4; i < 8; ++i)
        EXPECT_EQ(oriented[i].normal_z, 1.0f) << i;
}

// The NaN normal at index 1 stays NaN. Point 2 still takes point 0's +z sign although the NaN
// point lies between them.
TEST(NormalOrientation, NanNormalsStayAndEmptyCloudsLeaveNormalsUntouched)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto oriented = orient(line(0, {{0, 0, 1}, {nan, nan, nan}, {0, 0, -1}}), 3);
    ASSERT_EQ(oriented.size(), 3u);
    EXPECT_TRUE(std::isnan(oriented[1].normal_x));
    EXPECT_EQ(oriented[2].normal_z, 1.0f);

    pclPointCloudNormalOrientation orientation;
    pcl::PointCloud<pcl::Normal> untouched;
    untouched.resize(2);
    untouched[0].normal_x = 7.0f;
    // An empty input cloud, with no tree set, must leave both the size and the values of the
    // output cloud as they were.
    orientation.Compute(pcl::PointCloud<pcl::PointNormal>(), untouched);
    EXPECT_EQ(untouched.size(), 2u);
    EXPECT_EQ(untouched[0].normal_x, 7.0f);
}

TEST(NormalOrientation, EqualWeightsArePoppedInTheHeapsOrder)
{
    // Normals of five directions with random signs: most queue entries weigh exactly
    // the same, so which source decides a target's sign depends on the order in which
    // equal entries leave the heap. The signs are pinned as the binary heap, kept in
    // one vector, pops them (FNV-1a hash of one sign character per point).
    const std::array<std::array<float, 3>, 5> directions = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.6f, 0.8f, 0}, {0, 0.6f, 0.8f}}};
    // A fixed seed makes the cloud the same on every run. Each point draws, in this order, x, y,
    // z, a direction and a sign; changing that order changes the cloud and both expected numbers.
    std::mt19937 generator(5);
    std::uniform_real_distribution<float> within(0.0f, 10.0f);
    pcl::PointCloud<pcl::PointNormal> cloud;
    for (int i = 0; i < 4000; ++i)
    {
        pcl::PointNormal p;
        p.x = within(generator);
        p.y = within(generator);
        p.z = within(generator);
        const auto& d = directions[generator() % 5];
        const float sign = generator() % 2 ? 1.0f : -1.0f;
        p.normal_x = sign * d[0];
        p.normal_y = sign * d[1];
        p.normal_z = sign * d[2];
        cloud.push_back(p);
    }
    const auto oriented = orient(cloud, 12);
    ASSERT_EQ(oriented.size(), cloud.size());
    // 64-bit FNV-1a offset basis. Each point's '+' or '-' byte is XORed in and then multiplied by
    // the FNV prime.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    int flipped = 0;
    for (std::size_t i = 0; i < cloud.size(); ++i)
    {
        // A normal counts as unchanged only if all three components are exactly equal to the
        // input's.
        const bool same = oriented[i].normal_x == cloud[i].normal_x &&
                          oriented[i].normal_y == cloud[i].normal_y &&
                          oriented[i].normal_z == cloud[i].normal_z;
        flipped += !same;
        hash ^= static_cast<unsigned char>(same ? '+' : '-');
        hash *= 0x100000001b3ull;
    }
    // Of the 4000 normals, 1959 end flipped relative to their input sign.
    EXPECT_EQ(flipped, 1959);
    EXPECT_EQ(hash, 0x55d3efc1d424acc7ull);
}
