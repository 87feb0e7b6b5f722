/*
 * Registers the input to the Target with PCL's point-to-plane ICP, using the points and point
 * normals of both. RequestData first checks the normals and the Target's geometry, and each failed
 * check goes through Refuse, which sets AlignMatrix to the identity. The ICP run uses a selectable
 * correspondence estimation and a selectable rejector. Its transformation step is
 * GuardedPointToPlane, which tests each iteration's matched pairs with pointToPlaneWellPosed and
 * throws instead of passing on a motion it cannot fix. A finished run stores the 4x4
 * transformation in AlignMatrix and writes the moved source points as the output.
 */
#include "vtkPclIterativeClosestPointWithNormals.h"

#include "VelaTargetTime.h"

#include "CloudPclBridge.h"

#include <pcl/registration/correspondence_estimation.h>
#include <pcl/registration/correspondence_estimation_backprojection.h>
#include <pcl/registration/correspondence_estimation_normal_shooting.h>
#include <pcl/registration/correspondence_rejection_distance.h>
#include <pcl/registration/correspondence_rejection_median_distance.h>
#include <pcl/registration/correspondence_rejection_surface_normal.h>
#include <pcl/registration/icp.h>
#include <pcl/registration/transformation_estimation_point_to_plane_lls.h>

#include <Eigen/Eigenvalues>

#include <vtkDataArray.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>

#include <cmath>
#include <stdexcept>
#include <vector>

vtkStandardNewMacro(vtkPclIterativeClosestPointWithNormals);
vtkCxxSetObjectMacro(vtkPclIterativeClosestPointWithNormals, Target, vtkPolyData);
vtkCxxSetObjectMacro(vtkPclIterativeClosestPointWithNormals, AlignMatrix, vtkMatrix4x4);

namespace
{
using PointT = pcl::PointNormal;
using Cloud = pcl::PointCloud<PointT>;

// Normals of the points with finite coordinates must all be finite.
bool normalsFinite(vtkPointSet* set, vtkDataArray* normals)
{
    vtkPoints* points = set->GetPoints();
    for (vtkIdType i = 0; i < set->GetNumberOfPoints(); ++i)
    {
        double p[3], n[3];
        points->GetPoint(i, p);
        // A point with non-finite coordinates is skipped, so a bad normal on such a point does not
        // refuse the run.
        if (!CloudPclBridge::isFinitePoint(p))
            continue;
        normals->GetTuple(i, n);
        if (!CloudPclBridge::isFinitePoint(n))
            return false;
    }
    return true;
}

// Returns true at the first point with any non-zero normal component, and false for an empty
// cloud.
bool anyNonZeroNormal(const Cloud& cloud)
{
    for (const PointT& p : cloud)
        if (p.normal_x != 0.0f || p.normal_y != 0.0f || p.normal_z != 0.0f)
            return true;
    return false;
}

// The linearised point-to-plane step solves a 6x6 system built from the rows
// (p x n, n) of its point and normal pairs. When their scatter has a (near) null
// direction - a plane, a cylinder, all normals alike - the motion along it is
// undetermined and the solve gives garbage or non-finite values.
bool pointToPlaneWellPosed(const std::vector<Eigen::Vector3d>& points,
                           const std::vector<Eigen::Vector3d>& normals)
{
    // The points are first centred and scaled to a unit radius, which gives the rotation and
    // translation parts of each row comparable sizes.
    if (points.empty())
        return false;
    Eigen::Vector3d centre = Eigen::Vector3d::Zero();
    for (const Eigen::Vector3d& p : points)
        centre += p;
    centre /= static_cast<double>(points.size());
    double radius = 0.0;
    for (const Eigen::Vector3d& p : points)
        radius = std::max(radius, (p - centre).norm());
    // If all points coincide, the radius is 0. A NaN radius also fails the negated comparison.
    if (!(radius > 0.0))
        return false;

    Eigen::Matrix<double, 6, 6> scatter = Eigen::Matrix<double, 6, 6>::Zero();
    int rows = 0;
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        Eigen::Vector3d n = normals[i];
        const double length = n.norm();
        // A zero-length or NaN normal adds no row and is not counted.
        if (!(length > 0.0))
            continue;
        n /= length;
        const Eigen::Vector3d q = (points[i] - centre) / radius;
        Eigen::Matrix<double, 6, 1> row;
        row << q.cross(n), n;
        scatter += row * row.transpose();
        ++rows;
    }
    // Fewer than 6 rows cannot give a rank-6 scatter. For example, points on the plane z=0 with
    // normal (0,0,1) give rows (q_y, -q_x, 0, 0, 0, 1), so shifts along x and y and turns about z
    // stay undetermined.
    if (rows < 6)
        return false;
    scatter /= static_cast<double>(rows);
    Eigen::SelfAdjointEigenSolver<Eigen::Matrix<double, 6, 6>> solver(scatter,
                                                                      Eigen::EigenvaluesOnly);
    const auto& values = solver.eigenvalues();
    // The eigenvalues come in ascending order. With a largest value of 2.0, the smallest must
    // exceed 2e-6.
    return values(5) > 0.0 && values(0) > 1e-6 * values(5);
}

// Checks a whole cloud with its own normals; RequestData applies it to the Target before any ICP
// run.
bool pointToPlaneWellPosed(const Cloud& cloud)
{
    std::vector<Eigen::Vector3d> points, normals;
    points.reserve(cloud.size());
    normals.reserve(cloud.size());
    for (const PointT& p : cloud)
    {
        points.emplace_back(p.x, p.y, p.z);
        normals.emplace_back(p.normal_x, p.normal_y, p.normal_z);
    }
    return pointToPlaneWellPosed(points, normals);
}

// PCL's point-to-plane step inverts its normal equations unchecked. A well-posed target
// can still give an ill-posed iteration (a flat scan against one face of a model), and
// the non-finite motion that follows reaches the kd-tree as non-finite points, which
// aborts. Each iteration's pairs are checked first; an ill-posed one stops the run.
class GuardedPointToPlane
    : public pcl::registration::TransformationEstimationPointToPlaneLLS<PointT, PointT>
{
public:
    using Base = pcl::registration::TransformationEstimationPointToPlaneLLS<PointT, PointT>;
    using Base::estimateRigidTransformation;

    // Each pair takes the source point and the matched target's normal, because the point-to-plane
    // error is measured along the target normal.
    void estimateRigidTransformation(const Cloud& source, const Cloud& target,
                                     const pcl::Correspondences& correspondences,
                                     Matrix4& transformation) const override
    {
        std::vector<Eigen::Vector3d> points, normals;
        points.reserve(correspondences.size());
        normals.reserve(correspondences.size());
        for (const pcl::Correspondence& c : correspondences)
        {
            const PointT& s = source[static_cast<std::size_t>(c.index_query)];
            const PointT& t = target[static_cast<std::size_t>(c.index_match)];
            points.emplace_back(s.x, s.y, s.z);
            normals.emplace_back(t.normal_x, t.normal_y, t.normal_z);
        }
        // Checked before the base solve, so a singular system is never inverted.
        if (!pointToPlaneWellPosed(points, normals))
            throw std::runtime_error("the matched points and normals do not fix a rigid motion");
        Base::estimateRigidTransformation(source, target, correspondences, transformation);
        // A system that passes the check can still give infinite or NaN entries in single
        // precision.
        if (!transformation.allFinite())
            throw std::runtime_error("the point-to-plane step gave a non-finite motion");
    }
};

// Method 1 selects back-projection and method 2 normal shooting; any other value selects plain
// nearest-neighbour matching.
pcl::registration::CorrespondenceEstimationBase<PointT, PointT>::Ptr estimation(int method)
{
    switch (method)
    {
    case 1:
        return pcl::make_shared<
            pcl::registration::CorrespondenceEstimationBackProjection<PointT, PointT, PointT>>();
    case 2:
        return pcl::make_shared<
            pcl::registration::CorrespondenceEstimationNormalShooting<PointT, PointT, PointT>>();
    default:
        return pcl::make_shared<pcl::registration::CorrespondenceEstimation<PointT, PointT>>();
    }
}

// The threshold means something different for each method: a median factor for 1, a normal-angle
// threshold for 2, and a maximum distance, cut to float, for any other value.
pcl::registration::CorrespondenceRejector::Ptr rejection(int method, double threshold)
{
    switch (method)
    {
    case 1:
    {
        auto median = pcl::make_shared<pcl::registration::CorrespondenceRejectorMedianDistance>();
        median->setMedianFactor(threshold);
        return median;
    }
    case 2:
    {
        auto normal = pcl::make_shared<pcl::registration::CorrespondenceRejectorSurfaceNormal>();
        normal->setThreshold(threshold);
        return normal;
    }
    default:
    {
        auto distance = pcl::make_shared<pcl::registration::CorrespondenceRejectorDistance>();
        distance->setMaximumDistance(static_cast<float>(threshold));
        return distance;
    }
    }
}
} // namespace

vtkPclIterativeClosestPointWithNormals::~vtkPclIterativeClosestPointWithNormals()
{
    this->SetTarget(nullptr);
    this->SetAlignMatrix(nullptr);
}

// Reports the reason, resets AlignMatrix to the identity and returns 1, so the pipeline continues
// with the empty output.
int vtkPclIterativeClosestPointWithNormals::Refuse(const char* why)
{
    vtkErrorMacro(<< "Point-to-plane ICP refused: " << why);
    vtkNew<vtkMatrix4x4> identity;
    this->SetAlignMatrix(identity);
    return 1;
}

int vtkPclIterativeClosestPointWithNormals::RequestData(vtkInformation*,
                                                        vtkInformationVector** inputVector,
                                                        vtkInformationVector* outputVector)
{
    vtkPolyData* input = vtkPolyData::GetData(inputVector[0]);
    vtkPolyData* output = vtkPolyData::GetData(outputVector);
    output->Initialize();
    // Without points there is nothing to register: AlignMatrix stays as it was.
    if (!input || !input->GetPoints() || !this->Target || !this->Target->GetPoints())
    {
        vtkErrorMacro(<< "Point-to-plane ICP needs an input and a Target with points.");
        return 1;
    }
    vtkDataArray* sourceNormals = CloudPclBridge::activeNormals(input);
    vtkDataArray* targetNormals = CloudPclBridge::activeNormals(this->Target);
    // Each point set needs an active normals array of its own.
    if (!sourceNormals || !targetNormals)
        return this->Refuse("the input and the Target need point normals.");
    if (!normalsFinite(input, sourceNormals) || !normalsFinite(this->Target, targetNormals))
        return this->Refuse("the point normals are not all finite.");

    Cloud::Ptr source = CloudPclBridge::toPointNormal(input, sourceNormals);
    Cloud::Ptr target = CloudPclBridge::toPointNormal(this->Target, targetNormals);
    if (source->empty() || target->empty())
        return this->Refuse("the input and the Target need finite points.");
    // All-zero normals would give no usable rows in the point-to-plane check.
    if (!anyNonZeroNormal(*source) || !anyNonZeroNormal(*target))
        return this->Refuse("the point normals are all zero.");
    // Checked once on the whole Target here; GuardedPointToPlane repeats the test for the matched
    // pairs of each iteration.
    if (!pointToPlaneWellPosed(*target))
        return this->Refuse("the Target's points and normals do not fix a rigid motion.");

    Cloud aligned;
    Eigen::Matrix4f transform = Eigen::Matrix4f::Identity();
    const bool ran = CloudPclBridge::run(
        this, "Point-to-plane ICP",
        [&]
        {
            pcl::IterativeClosestPointWithNormals<PointT, PointT> icp;
            // Replaces the default point-to-plane step, so every iteration goes through the guard.
            icp.setTransformationEstimation(pcl::make_shared<GuardedPointToPlane>());
            icp.setCorrespondenceEstimation(estimation(this->CorrespondenceEstimationMethod));
            icp.addCorrespondenceRejector(rejection(this->CorrespondenceRejectionMethod,
                                                    this->CorrespondenceRejectionThreshold));
            icp.setInputSource(source);
            icp.setInputTarget(target);
            icp.setMaximumIterations(this->MaximumIterations);
            // CorrespondenceEstimationThreshold caps the distance of matches. It is separate from
            // CorrespondenceRejectionThreshold, which feeds the rejector.
            icp.setMaxCorrespondenceDistance(this->CorrespondenceEstimationThreshold);
            icp.align(aligned);
            transform = icp.getFinalTransformation();
        });
    if (!ran)
        return this->Refuse("the registration did not finish.");
    // Each step passed the guard, but the final transformation is still checked before it is
    // stored.
    if (!transform.allFinite())
        return this->Refuse("the transformation found is not finite; the identity is used.");

    vtkNew<vtkMatrix4x4> matrix;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            matrix->SetElement(i, j, static_cast<double>(transform(i, j)));
    this->SetAlignMatrix(matrix);
    // Output points are written only on this success path; every refusal leaves the output empty.
    CloudPclBridge::toPointSet(aligned, output);
    return 1;
}

vtkMTimeType vtkPclIterativeClosestPointWithNormals::GetMTime()
{
    return withTargetTime(this->Superclass::GetMTime(), this->Target);
}

void vtkPclIterativeClosestPointWithNormals::PrintSelf(ostream& os, vtkIndent indent)
{
    this->Superclass::PrintSelf(os, indent);
    os << indent << "CorrespondenceEstimationMethod: " << this->CorrespondenceEstimationMethod
       << "\n";
    os << indent << "CorrespondenceEstimationThreshold: " << this->CorrespondenceEstimationThreshold
       << "\n";
    os << indent << "CorrespondenceRejectionMethod: " << this->CorrespondenceRejectionMethod
       << "\n";
    os << indent << "CorrespondenceRejectionThreshold: " << this->CorrespondenceRejectionThreshold
       << "\n";
    os << indent << "MaximumIterations: " << this->MaximumIterations << "\n";
}
