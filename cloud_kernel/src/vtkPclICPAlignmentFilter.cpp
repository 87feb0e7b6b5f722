/*
 * Rigidly aligns the input's points to the Target's points with PCL's point-to-point ICP. Both
 * point sets become XYZ clouds. When LeafSize is positive, both are thinned on a voxel grid with
 * that edge length. A random correspondence rejector, capped at MaximumSamples, prunes the matches
 * on each iteration. The 4x4 result goes to AlignMatrix and the moved source cloud becomes the
 * output. The Target is a member, not a pipeline input, so GetMTime passes it through
 * withTargetTime together with the filter's own time.
 */
#include "vtkPclICPAlignmentFilter.h"

#include "VelaTargetTime.h"

#include "CloudPclBridge.h"
#include "TCorrespondenceRejectorRandom.h"

#include <pcl/filters/voxel_grid.h>
#include <pcl/registration/icp.h>

#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkPclICPAlignmentFilter);
vtkCxxSetObjectMacro(vtkPclICPAlignmentFilter, Target, vtkPolyData);
vtkCxxSetObjectMacro(vtkPclICPAlignmentFilter, AlignMatrix, vtkMatrix4x4);

namespace
{
using Cloud = pcl::PointCloud<pcl::PointXYZ>;

// Builds a new cloud that holds one point per occupied cube of edge leaf, and leaves the given
// cloud untouched.
Cloud::Ptr downSampled(const Cloud::Ptr& cloud, float leaf)
{
    Cloud::Ptr result(new Cloud);
    pcl::VoxelGrid<pcl::PointXYZ> grid;
    grid.setInputCloud(cloud);
    grid.setLeafSize(leaf, leaf, leaf);
    grid.filter(*result);
    return result;
}
} // namespace

vtkPclICPAlignmentFilter::~vtkPclICPAlignmentFilter()
{
    // Passing null through the set macros releases the references those members hold.
    this->SetTarget(nullptr);
    this->SetAlignMatrix(nullptr);
}

int vtkPclICPAlignmentFilter::RequestData(vtkInformation*, vtkInformationVector** inputVector,
                                          vtkInformationVector* outputVector)
{
    vtkPolyData* input = vtkPolyData::GetData(inputVector[0]);
    vtkPolyData* output = vtkPolyData::GetData(outputVector);
    output->Initialize();
    // The Target is held as a member, so it is checked here and not by the pipeline.
    if (!this->Target || !this->Target->GetPoints() || !input || !input->GetPoints())
    {
        vtkErrorMacro(<< "ICP needs an input and a Target with points.");
        return 1;
    }

    Cloud::Ptr source = CloudPclBridge::toXYZ(input);
    Cloud::Ptr target = CloudPclBridge::toXYZ(this->Target);
    // Both clouds must keep some point after conversion; the error text counts only finite points.
    if (source->empty() || target->empty())
    {
        vtkErrorMacro(<< "ICP needs finite points in the input and in the Target.");
        return 1;
    }

    Cloud aligned;
    Eigen::Matrix4f transform = Eigen::Matrix4f::Identity();
    const bool ran =
        CloudPclBridge::run(this, "ICP alignment",
                            [&]
                            {
                                // Any LeafSize at or below 1e-7 keeps every point. A LeafSize of
                                // 0.5 merges all points inside each 0.5-edge cube into one point,
                                // so the output is then the thinned source.
                                if (this->LeafSize > 1e-7)
                                {
                                    const float leaf = static_cast<float>(this->LeafSize);
                                    source = downSampled(source, leaf);
                                    target = downSampled(target, leaf);
                                }
                                // Coarse leaves can empty a cloud, and an empty cloud leaves ICP
                                // nothing to match.
                                if (source->empty() || target->empty())
                                    throw std::runtime_error("down-sampling left no points");
                                pcl::IterativeClosestPoint<pcl::PointXYZ, pcl::PointXYZ> icp;
                                icp.setInputSource(source);
                                icp.setInputTarget(target);
                                icp.setMaximumIterations(this->MaximumIterations);
                                icp.setMaxCorrespondenceDistance(this->MaxCorrespondenceDistance);
                                pcl::registration::TCorrespondenceRejectorRandom::Ptr rejector(
                                    new pcl::registration::TCorrespondenceRejectorRandom);
                                rejector->setMaximumSamples(this->MaximumSamples);
                                icp.addCorrespondenceRejector(rejector);
                                // aligned receives the source, as ICP used it, moved by the final
                                // transformation.
                                icp.align(aligned);
                                transform = icp.getFinalTransformation();
                            });
    // When the run failed, AlignMatrix keeps its earlier value and the output stays empty.
    if (!ran)
        return 1;

    // A new vtkMatrix4x4 starts as the identity, which is what the non-finite case keeps.
    vtkNew<vtkMatrix4x4> matrix;
    if (!transform.allFinite())
        vtkErrorMacro(<< "ICP gave a non-finite transformation; the identity is used instead.");
    else
    {
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                matrix->SetElement(i, j, static_cast<double>(transform(i, j)));
    }
    // AlignMatrix is replaced on every finished run, with the identity when the result was not
    // finite.
    this->SetAlignMatrix(matrix);
    // Points are written only for a finite transformation; otherwise the output stays empty.
    if (transform.allFinite())
        CloudPclBridge::toPointSet(aligned, output);
    return 1;
}

vtkMTimeType vtkPclICPAlignmentFilter::GetMTime()
{
    return withTargetTime(this->Superclass::GetMTime(), this->Target);
}

void vtkPclICPAlignmentFilter::PrintSelf(ostream& os, vtkIndent indent)
{
    this->Superclass::PrintSelf(os, indent);
    os << indent << "LeafSize: " << this->LeafSize << "\n";
    os << indent << "MaximumIterations: " << this->MaximumIterations << "\n";
    os << indent << "MaxCorrespondenceDistance: " << this->MaxCorrespondenceDistance << "\n";
    os << indent << "MaximumSamples: " << this->MaximumSamples << "\n";
}
