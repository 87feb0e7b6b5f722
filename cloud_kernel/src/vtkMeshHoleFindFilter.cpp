/*
 * Marks each polygon of a mesh with how many points of a second poly data lie near its centre. The
 * mesh on port 0 is reduced to its polygon cells. vtkExtractCellCenterPointsFilter gives each
 * polygon a centre and a radius. The points on port 1 go into a PCL kd-tree, and one radius search
 * runs per polygon. The output is the polygon faces with a cell array named PointNumInCell,
 * holding one count per face in face order; counts at or below holeThreshold are stored as 0.
 */
#include "vtkMeshHoleFindFilter.h"

#include "CloudPclBridge.h"

#include <pcl/common/point_tests.h>
#include <pcl/search/kdtree.h>

#include <vtkCellData.h>
#include <vtkDoubleArray.h>
#include <vtkExtractCellCenterPointsFilter.h>
#include <vtkGetPolygonCellsFilter.h>
#include <vtkIdTypeArray.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkVelaExtractPointCloudFilter.h>

#include <cmath>

vtkStandardNewMacro(vtkMeshHoleFindFilter);

vtkMeshHoleFindFilter::vtkMeshHoleFindFilter()
{
    // Port 0 carries the mesh and port 1 the reference points.
    this->SetNumberOfInputPorts(2);
}

int vtkMeshHoleFindFilter::FillInputPortInformation(int, vtkInformation* info)
{
    // The port number is ignored, so both ports take the same rule.
    info->Set(vtkAlgorithm::INPUT_REQUIRED_DATA_TYPE(), "vtkPolyData");
    return 1;
}

int vtkMeshHoleFindFilter::RequestData(vtkInformation*, vtkInformationVector** inputVector,
                                       vtkInformationVector* outputVector)
{
    vtkPolyData* mesh = vtkPolyData::GetData(inputVector[0]);
    vtkPolyData* reference = vtkPolyData::GetData(inputVector[1]);
    vtkPolyData* output = vtkPolyData::GetData(outputVector);
    // Cleared first, so every early return below leaves an empty output rather than data from an
    // earlier run.
    output->Initialize();
    if (!mesh || !mesh->GetPoints() || mesh->GetNumberOfPolys() == 0)
    {
        vtkErrorMacro(<< "The mesh has no polygons.");
        // Returning 1 lets the pipeline go on; the only signs of the problem are the error and the
        // empty output.
        return 1;
    }

    vtkNew<vtkPolyData> meshCopy;
    meshCopy->ShallowCopy(mesh);
    vtkNew<vtkGetPolygonCellsFilter> polygons;
    polygons->SetInputData(meshCopy);
    polygons->Update();
    vtkPolyData* faces = polygons->GetOutput();
    // n sizes every per-face array below, and face i, centre point i and radius i are read
    // together.
    const vtkIdType n = faces->GetNumberOfCells();

    vtkNew<vtkExtractCellCenterPointsFilter> centres;
    centres->SetInputData(faces);
    centres->Update();
    vtkDoubleArray* radii = centres->GetminDistArray();
    vtkPoints* centrePoints = centres->GetOutput()->GetPoints();
    // Index i addresses faces, centres and radii alike, so all three must hold exactly n entries
    // before any lookup.
    if (!radii || radii->GetNumberOfTuples() != n || !centrePoints ||
        centrePoints->GetNumberOfPoints() != n)
    {
        vtkErrorMacro(<< "The polygons' centres and radii could not be computed.");
        return 1;
    }

    vtkNew<vtkIdTypeArray> counts;
    counts->SetName("PointNumInCell");
    counts->SetNumberOfComponents(1);
    counts->SetNumberOfTuples(n);
    // Zero-filled, so a face skipped in the search loop, for example one with a non-finite centre,
    // also reads 0.
    counts->FillValue(0);

    // Without reference points every polygon keeps the count 0 and no search runs.
    pcl::PointCloud<pcl::PointXYZ>::Ptr cloud(new pcl::PointCloud<pcl::PointXYZ>);
    if (reference && reference->GetPoints())
    {
        vtkNew<vtkPolyData> referenceCopy;
        referenceCopy->ShallowCopy(reference);
        vtkNew<vtkVelaExtractPointCloudFilter> referencePoints;
        referencePoints->SetInputData(referenceCopy);
        referencePoints->Update();
        // If the reference yields no point, the cloud stays empty and the search below is skipped.
        cloud = CloudPclBridge::toXYZ(referencePoints->GetOutput());
    }
    if (!cloud->empty())
    {
        const bool ran = CloudPclBridge::run(
            this, "Hole search",
            [&]
            {
                // The search is unsorted, since only the number of hits is used and their order
                // does not matter.
                pcl::search::KdTree<pcl::PointXYZ> tree(false);
                tree.setInputCloud(cloud);
                pcl::Indices found;
                std::vector<float> distances;
                for (vtkIdType i = 0; i < n; ++i)
                {
                    double c[3];
                    centrePoints->GetPoint(i, c);
                    const double radius = radii->GetValue(i);
                    const pcl::PointXYZ centre(static_cast<float>(c[0]), static_cast<float>(c[1]),
                                               static_cast<float>(c[2]));
                    if (!pcl::isFinite(centre) || !std::isfinite(radius) || radius < 0.0)
                        continue;
                    // A max_nn of 0 puts no limit on the hits, so count is the full number of
                    // reference points within radius. With holeThreshold 5, a count of 5 is stored
                    // as 0 and a count of 6 is stored as 6.
                    const int count = tree.radiusSearch(centre, radius, found, distances, 0);
                    counts->SetValue(i, count > this->holeThreshold ? count : 0);
                }
            });
        // A search that did not finish leaves the output empty, because the faces are attached
        // only below.
        if (!ran)
            return 1;
    }

    // The faces keep their order, so cell i receives count i.
    output->ShallowCopy(faces);
    vtkCellData* cd = output->GetCellData();
    cd->SetScalars(counts);
    cd->SetActiveScalars(nullptr);
    return 1;
}

void vtkMeshHoleFindFilter::PrintSelf(ostream& os, vtkIndent indent)
{
    this->Superclass::PrintSelf(os, indent);
    os << indent << "holeThreshold: " << this->holeThreshold << "\n";
}
