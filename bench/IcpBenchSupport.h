#ifndef ICPBENCHSUPPORT_H
#define ICPBENCHSUPPORT_H

// Pieces shared by the ICP benchmarks: the engine's progress kept out of the report,
// meshes as PCL clouds, rigid motions and the error of an estimate.
#include "IcpEngine.h"
#include "IcpMesh.h"
#include "OrloICPObj.h"

#include <pcl/point_cloud.h>
#include <pcl/point_types.h>

#include <Eigen/Geometry>

#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace bench
{
// The engine prints its progress on every iteration.
class QuietStdout
{
public:
    QuietStdout()
    {
        std::fflush(stdout);
        saved = dup(1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        close(null);
    }
    ~QuietStdout()
    {
        std::fflush(stdout);
        dup2(saved, 1);
        close(saved);
    }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    int saved;
};

inline void moveMesh(IcpMesh& mesh, const Eigen::Isometry3d& motion)
{
    for (IcpVec3f& v : mesh.vertices)
    {
        const Eigen::Vector3d p = motion * Eigen::Vector3d(v[0], v[1], v[2]);
        v = IcpVec3f{static_cast<float>(p.x()), static_cast<float>(p.y()),
                     static_cast<float>(p.z())};
    }
}

inline pcl::PointCloud<pcl::PointXYZ>::Ptr toCloud(const IcpMesh& mesh)
{
    pcl::PointCloud<pcl::PointXYZ>::Ptr cloud(new pcl::PointCloud<pcl::PointXYZ>);
    cloud->reserve(mesh.vertices.size());
    for (const IcpVec3f& v : mesh.vertices)
        cloud->push_back(pcl::PointXYZ(v[0], v[1], v[2]));
    return cloud;
}

// Error of an estimate that should undo the known motion.
inline void motionErrors(const Eigen::Isometry3d& estimate, const Eigen::Isometry3d& motion,
                         double& rotationDegrees, double& translation)
{
    const Eigen::Isometry3d residual = estimate * motion;
    // From the quaternion, not from the trace: the trace of a float matrix cannot
    // resolve angles below a few hundredths of a degree.
    const Eigen::Quaterniond q(residual.linear());
    rotationDegrees = 2.0 * std::atan2(q.vec().norm(), std::fabs(q.w())) * 180.0 / M_PI;
    translation = residual.translation().norm();
}

// Both scans as engine objects with their normals, boxes and trees to come, ready for
// iterateIcp.
struct EngineScans
{
    OrloICPObj movingObject, fixedObject;
    IcpEngine engine;

    EngineScans(IcpMesh moving, IcpMesh fixed)
    {
        moving.computeNormals();
        moving.computeBounds();
        fixed.computeNormals();
        fixed.computeBounds();
        movingObject.setMesh(moving);
        fixedObject.setMesh(fixed);
        engine.moving = &movingObject;
        engine.fixed = &fixedObject;
    }
    EngineScans(const EngineScans&) = delete;
    EngineScans& operator=(const EngineScans&) = delete;
};

// A column-major float pose as an isometry.
inline Eigen::Isometry3d poseOf(const float pose[16])
{
    Eigen::Matrix4d m;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            m(r, c) = pose[4 * c + r];
    Eigen::Isometry3d result;
    result.matrix() = m;
    return result;
}
inline Eigen::Isometry3d poseOf(const OrloICPObj& object)
{
    float pose[16];
    object.getMatrix(pose);
    return poseOf(pose);
}
} // namespace bench

#endif
