#ifndef PCLPOINTCLOUDNORMALORIENTATION_H
#define PCLPOINTCLOUDNORMALORIENTATION_H

// Private to the kernel: its interface is made of PCL types.

#include <pcl/point_cloud.h>
#include <pcl/point_types.h>
#include <pcl/search/kdtree.h>

#include <cstdint>
#include <vector>

// One entry of the propagation queue, eight bytes: a large cloud queues tens of millions.
// The source's normal is final when it pushes, and the target's cannot change before the
// target is visited, so whether the target must flip is known at the push already.
struct pclWeightedTargetVector
{
    static constexpr std::uint32_t FlipBit = 0x80000000u;

    // |n_target . n_source| as computed in float.
    float weight;
    // The target's index; FlipBit set when n_target . n_source < 0.
    std::uint32_t targetAndFlip;

    std::uint32_t target() const { return targetAndFlip & ~FlipBit; }
    bool flips() const { return (targetAndFlip & FlipBit) != 0; }
};

// Makes normal signs consistent: from each unvisited point in index order (a seed, which
// keeps its sign) the orientation spreads over the k nearest neighbours, always crossing
// the pair whose normals are most nearly parallel first.
class pclPointCloudNormalOrientation
{
public:
    // The tree must hold the cloud whose normals are oriented; it is shared, not copied.
    void SetkdTree_pcl(const pcl::search::KdTree<pcl::PointXYZ>::Ptr& tree, int k);
    void SetViewPoint(const pcl::PointXYZ& point) { viewPoint = point; }
    void Compute(const pcl::PointCloud<pcl::PointNormal>& cloud,
                 pcl::PointCloud<pcl::Normal>& normals);

protected:
    void PropagateNeighborsToBuffer(const pcl::PointCloud<pcl::PointNormal>& cloud,
                                    const pcl::PointCloud<pcl::Normal>& normals,
                                    const pcl::PointXYZ& point, int index,
                                    const std::vector<bool>& visited,
                                    std::vector<pclWeightedTargetVector>& queue);

private:
    int k = 30;
    // Search results, reused by every push.
    pcl::Indices neighbours;
    std::vector<float> distances;
    pcl::PointXYZ viewPoint{0.0f, 0.0f, 0.0f};
    pcl::search::KdTree<pcl::PointXYZ>::Ptr kdTree;
};

#endif
