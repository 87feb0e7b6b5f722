#include "pclPointCloudNormalOrientation.h"

#include <algorithm>
#include <cmath>

namespace
{
bool lighter(const pclWeightedTargetVector& a, const pclWeightedTargetVector& b)
{
    return a.weight < b.weight;
}

float dot(const pcl::Normal& a, const pcl::Normal& b)
{
    return a.normal_x * b.normal_x + a.normal_y * b.normal_y + a.normal_z * b.normal_z;
}
} // namespace

void pclPointCloudNormalOrientation::SetkdTree_pcl(
    const pcl::search::KdTree<pcl::PointXYZ>::Ptr& tree, int neighbours)
{
    kdTree = tree;
    k = neighbours;
}

void pclPointCloudNormalOrientation::Compute(const pcl::PointCloud<pcl::PointNormal>& cloud,
                                             pcl::PointCloud<pcl::Normal>& normals)
{
    const std::size_t n = cloud.size();
    if (n == 0)
        return;
    normals.resize(n);
    if (std::size_t(normals.width) * normals.height != n)
    {
        normals.width = static_cast<std::uint32_t>(n);
        normals.height = 1;
    }
    for (std::size_t i = 0; i < n; ++i)
    {
        normals[i].normal_x = cloud[i].normal_x;
        normals[i].normal_y = cloud[i].normal_y;
        normals[i].normal_z = cloud[i].normal_z;
    }
    // Without a tree over this cloud every point stays a seed of its own.
    if (!kdTree || !kdTree->getInputCloud() || kdTree->getInputCloud()->size() < n || k < 1)
        return;

    // Point indices must leave the flip bit free.
    if (n >= pclWeightedTargetVector::FlipBit)
        return;

    std::vector<bool> visited(n, false);
    // Every point is a source once and queues at most k entries: one allocation for the
    // whole pass (pages of it the queue never reaches are never touched).
    std::vector<pclWeightedTargetVector> queue;
    queue.reserve(n * static_cast<std::size_t>(k));
    const pcl::PointCloud<pcl::PointXYZ>& points = *kdTree->getInputCloud();
    for (std::size_t seed = 0; seed < n; ++seed)
    {
        if (visited[seed])
            continue;
        visited[seed] = true;
        const pcl::PointXYZ seedPoint(cloud[seed].x, cloud[seed].y, cloud[seed].z);
        PropagateNeighborsToBuffer(cloud, normals, seedPoint, static_cast<int>(seed), visited,
                                   queue);
        while (!queue.empty())
        {
            // The standard heap operations with a less-than on the weight: entries of
            // equal weight leave in the order the binary heap's sifting gives them.
            std::pop_heap(queue.begin(), queue.end(), lighter);
            const pclWeightedTargetVector entry = queue.back();
            queue.pop_back();
            const std::size_t t = entry.target();
            if (visited[t])
                continue;
            visited[t] = true;
            if (entry.flips())
            {
                pcl::Normal& target = normals[t];
                target.normal_x = -target.normal_x;
                target.normal_y = -target.normal_y;
                target.normal_z = -target.normal_z;
            }
            PropagateNeighborsToBuffer(cloud, normals, points[t], static_cast<int>(t), visited,
                                       queue);
        }
    }
}

void pclPointCloudNormalOrientation::PropagateNeighborsToBuffer(
    const pcl::PointCloud<pcl::PointNormal>&, const pcl::PointCloud<pcl::Normal>& normals,
    const pcl::PointXYZ& point, int index, const std::vector<bool>& visited,
    std::vector<pclWeightedTargetVector>& queue)
{
    kdTree->nearestKSearch(point, k, neighbours, distances);
    const std::size_t n = normals.size();
    const pcl::Normal& source = normals[static_cast<std::size_t>(index)];
    for (const auto a : neighbours)
    {
        const std::size_t ua = static_cast<std::size_t>(a);
        if (a < 0 || ua >= n || a == index || visited[ua])
            continue;
        const float cosine = dot(normals[ua], source);
        if (std::isnan(cosine))
            continue;
        const std::uint32_t flip = cosine < 0.0f ? pclWeightedTargetVector::FlipBit : 0u;
        queue.push_back({std::fabs(cosine), static_cast<std::uint32_t>(ua) | flip});
        std::push_heap(queue.begin(), queue.end(), lighter);
    }
}
