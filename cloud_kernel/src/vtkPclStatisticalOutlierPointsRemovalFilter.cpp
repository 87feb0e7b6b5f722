/*
 * Removes points whose mean distance to their kValue nearest neighbours is unusually large, using
 * PCL's StatisticalOutlierRemoval with stdMul as the standard-deviation multiplier. The finite
 * input points become an XYZ cloud, together with a map from cloud index back to input id. PCL
 * returns the indices of the points it keeps, and each kept point is copied with its point data
 * into a new poly data. That poly data has one vertex cell per point, in the order PCL returns
 * them; the input's cells are not carried over.
 */
#include "vtkPclStatisticalOutlierPointsRemovalFilter.h"

#include "CloudPclBridge.h"

#include <pcl/filters/statistical_outlier_removal.h>

#include <vtkCellArray.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

vtkStandardNewMacro(vtkPclStatisticalOutlierPointsRemovalFilter);

int vtkPclStatisticalOutlierPointsRemovalFilter::RequestData(vtkInformation*,
                                                             vtkInformationVector** inputVector,
                                                             vtkInformationVector* outputVector)
{
    vtkPolyData* input = vtkPolyData::GetData(inputVector[0]);
    vtkPolyData* output = vtkPolyData::GetData(outputVector);
    output->Initialize();
    // An empty input gives an empty output without an error.
    if (!input || !input->GetPoints() || input->GetNumberOfPoints() == 0)
        return 1;

    // kept maps cloud indices back to input ids, so the point data copied below belongs to
    // exactly the points PCL kept, also when non-finite points were left out.
    std::vector<vtkIdType> kept;
    auto cloud = CloudPclBridge::toXYZ(input, &kept);
    // There must be more points than neighbours; with kValue 8, at least 9 finite points are
    // needed.
    if (cloud->size() <= static_cast<std::size_t>(this->kValue))
    {
        vtkErrorMacro(<< "Outlier removal needs more finite points (" << cloud->size()
                      << ") than neighbours (" << this->kValue << ").");
        return 1;
    }

    pcl::Indices inliers;
    const bool ran = CloudPclBridge::run(this, "Statistical outlier removal",
                                         [&]
                                         {
                                             pcl::StatisticalOutlierRemoval<pcl::PointXYZ> sor;
                                             sor.setInputCloud(cloud);
                                             sor.setMeanK(this->kValue);
                                             sor.setStddevMulThresh(this->stdMul);
                                             // The indices refer to the cloud, not to the input,
                                             // which is why they go through kept below.
                                             sor.filter(inliers);
                                         });
    if (!ran)
        return 1;

    vtkPoints* inPoints = input->GetPoints();
    vtkNew<vtkPoints> points;
    // Keeps the input's coordinate precision.
    points->SetDataType(inPoints->GetDataType());
    points->SetNumberOfPoints(static_cast<vtkIdType>(inliers.size()));
    vtkPointData* inPD = input->GetPointData();
    vtkPointData* outPD = output->GetPointData();
    // The point data is allocated for the kept points only, with the same arrays as the input.
    outPD->CopyAllocate(inPD, static_cast<vtkIdType>(inliers.size()));
    vtkNew<vtkCellArray> verts;
    verts->AllocateExact(static_cast<vtkIdType>(inliers.size()),
                         static_cast<vtkIdType>(inliers.size()));
    vtkIdType next = 0;
    for (const auto index : inliers)
    {
        const vtkIdType source = kept[static_cast<std::size_t>(index)];
        points->SetPoint(next, inPoints->GetPoint(source));
        outPD->CopyData(inPD, source, next);
        // Each kept point gets its own vertex cell, so the output is a drawable point cloud.
        verts->InsertNextCell(1, &next);
        ++next;
    }
    output->SetPoints(points);
    output->SetVerts(verts);
    // Frees any space allocated beyond the points copied.
    outPD->Squeeze();
    return 1;
}

void vtkPclStatisticalOutlierPointsRemovalFilter::PrintSelf(ostream& os, vtkIndent indent)
{
    this->Superclass::PrintSelf(os, indent);
    os << indent << "kValue: " << this->kValue << "\n";
    os << indent << "stdMul: " << this->stdMul << "\n";
}
