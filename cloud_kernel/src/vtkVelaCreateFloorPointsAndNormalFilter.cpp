/*
 * Builds a flat grid of floor points, each with a normal, from a scanned point cloud and a floor
 * plane. RequestData runs a Poisson reconstruction on the input and cuts the surface with the
 * plane set by SetplaneCutter. orderedLoop turns the cut into one ordered loop. A square grid of
 * gridNum by gridNum cells is laid on that plane around the cut, and its cells inside the loop are
 * kept. Their points become the output, each given the plane's unit normal as "Normals". The
 * filter owns the vtkPlane made by SetplaneCutter, which must be called before Update, or
 * RequestData fails.
 */
#include "vtkVelaCreateFloorPointsAndNormalFilter.h"

#include "CloudPclBridge.h"
#include "LoopCellSelection.h"
#include "vtkPclPoissonReconstructionFilter.h"

#include <vtkCellArray.h>
#include <vtkCutter.h>
#include <vtkFloatArray.h>
#include <vtkGetPolygonCellsFilter.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPlane.h>
#include <vtkPlaneSource.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSetPointNormalOnPlaneFilter.h>
#include <vtkSmartPointer.h>
#include <vtkStripper.h>
#include <vtkVelaExtractPointCloudFilter.h>

vtkStandardNewMacro(vtkVelaCreateFloorPointsAndNormalFilter);

namespace
{
// The cutter stores its points cell by cell, not around the loop; the selection needs
// them in loop order, so the cut segments are joined into polylines and the longest
// one is taken.
vtkSmartPointer<vtkPoints> orderedLoop(vtkPolyData* cut)
{
    vtkNew<vtkStripper> stripper;
    stripper->SetInputData(cut);
    stripper->JoinContiguousSegmentsOn();
    stripper->Update();
    vtkPolyData* lines = stripper->GetOutput();
    auto loop = vtkSmartPointer<vtkPoints>::New();
    // bestSize starts at 0, so a cut with no lines gives an empty loop, which the caller rejects.
    vtkIdType bestSize = 0;
    const vtkIdType* bestIds = nullptr;
    vtkCellArray* cells = lines->GetLines();
    vtkIdType npts = 0;
    const vtkIdType* ids = nullptr;
    for (cells->InitTraversal(); cells->GetNextCell(npts, ids);)
    {
        // The strict comparison keeps the first of several equally long polylines.
        if (npts > bestSize)
        {
            bestSize = npts;
            bestIds = ids;
        }
    }
    // A closed polyline repeats its first point at the end.
    if (bestSize > 1 && bestIds[0] == bestIds[bestSize - 1])
        --bestSize;
    // Example: a closed polyline with ids {4, 7, 9, 4} has bestSize 4, which drops to 3, so the
    // loop holds points 4, 7 and 9 once each.
    for (vtkIdType i = 0; i < bestSize; ++i)
        loop->InsertNextPoint(lines->GetPoint(bestIds[i]));
    return loop;
}
} // namespace

// Releases the plane made by SetplaneCutter, which this filter alone created.
vtkVelaCreateFloorPointsAndNormalFilter::~vtkVelaCreateFloorPointsAndNormalFilter()
{
    if (this->planeCutter)
        this->planeCutter->Delete();
}

// Each call replaces the previous plane with a new vtkPlane holding copies of the given normal and
// origin.
void vtkVelaCreateFloorPointsAndNormalFilter::SetplaneCutter(double normal[3], double origin[3])
{
    if (this->planeCutter)
        this->planeCutter->Delete();
    this->planeCutter = vtkPlane::New();
    this->planeCutter->SetNormal(normal);
    this->planeCutter->SetOrigin(origin);
}

int vtkVelaCreateFloorPointsAndNormalFilter::RequestData(vtkInformation*,
                                                         vtkInformationVector** inputVector,
                                                         vtkInformationVector* outputVector)
{
    vtkPolyData* input = vtkPolyData::GetData(inputVector[0]);
    vtkPolyData* output = vtkPolyData::GetData(outputVector);
    // Cleared first so that every early return below leaves an empty output.
    output->Initialize();

    // The reconstruction settings are fixed here and do not come from the filter's members.
    vtkNew<vtkPclPoissonReconstructionFilter> poisson;
    poisson->SetInputData(input);
    poisson->Setdepth(5);
    poisson->Setsolver_divide(6);
    poisson->Setiso_divide(6);
    poisson->Setpoint_weight(1.5f);
    poisson->Setscale(1.25f);
    poisson->SetsamplePerNode(3.0f);
    poisson->Setmanifold(true);
    poisson->Update();

    // A missing plane is the one case that returns 0 and fails the pipeline; the other early exits
    // return 1 with an empty output.
    if (!this->planeCutter)
    {
        vtkErrorMacro(<< "No floor plane: call SetplaneCutter first.");
        return 0;
    }
    double normal[3];
    this->planeCutter->GetNormal(normal);
    // Normalize returns the original length and scales the normal to unit length, which both the
    // grid's orientation and the output normals use; a length of 0 gives no direction.
    if (vtkMath::Normalize(normal) <= 0.0)
    {
        vtkErrorMacro(<< "The floor plane's normal is zero.");
        return 1;
    }
    vtkPolyData* surface = poisson->GetOutput();
    // A reconstruction without polygons gives an empty output and no error.
    if (surface->GetNumberOfPolys() == 0)
        return 1;

    vtkNew<vtkCutter> cutter;
    cutter->SetInputData(surface);
    cutter->SetCutFunction(this->planeCutter);
    // Cutting the surface's polygons gives line segments, which orderedLoop joins into the loop.
    cutter->GenerateTrianglesOff();
    cutter->Update();
    vtkPolyData* cut = cutter->GetOutput();
    vtkSmartPointer<vtkPoints> loop = orderedLoop(cut);
    // Fewer than three points cannot enclose an area to select cells from.
    if (loop->GetNumberOfPoints() < 3)
    {
        vtkErrorMacro(<< "The floor plane does not cut the surface in a loop.");
        return 1;
    }

    double bounds[6], centre[3];
    cut->GetBounds(bounds);
    cut->GetCenter(centre);
    // side is the diagonal of the cut's bounding box. Example: a circular cut of radius 1 in a
    // horizontal plane has bounds 2 by 2 by 0, so side = sqrt(8), about 2.83, and the grid covers
    // the whole circle around its centre.
    const double side = std::sqrt((bounds[1] - bounds[0]) * (bounds[1] - bounds[0]) +
                                  (bounds[3] - bounds[2]) * (bounds[3] - bounds[2]) +
                                  (bounds[5] - bounds[4]) * (bounds[5] - bounds[4]));
    vtkNew<vtkPlaneSource> grid;
    // The square is built in the z = 0 plane around the origin. SetNormal then turns it to face
    // the floor normal, and SetCenter then moves it onto the cut's centre.
    grid->SetOrigin(-side / 2, -side / 2, 0);
    grid->SetPoint1(side / 2, -side / 2, 0);
    grid->SetPoint2(-side / 2, side / 2, 0);
    // gridNum divisions per side give (gridNum + 1)^2 grid points, for example 121 points at
    // gridNum 10.
    grid->SetResolution(this->gridNum, this->gridNum);
    grid->SetNormal(normal);
    grid->SetCenter(centre);
    grid->Update();
    // The selection gets a dataset of its own, apart from the plane source's output object.
    vtkNew<vtkPolyData> gridCopy;
    gridCopy->ShallowCopy(grid->GetOutput());

    // The grid's cells inside the loop; memory grows with the grid, not with its square.
    vtkSmartPointer<vtkPolyData> inside = LoopCellSelection::cellsInsideLoop(gridCopy, loop);
    // No grid cell inside the loop gives an empty output.
    if (inside->GetNumberOfPolys() == 0)
        return 1;

    // The inside cells pass through a chain that keeps polygons, makes them a point cloud and sets
    // every point's normal to the unit floor normal.
    vtkNew<vtkGetPolygonCellsFilter> polygons;
    polygons->SetInputData(inside);
    vtkNew<vtkVelaExtractPointCloudFilter> pointCloud;
    pointCloud->SetInputConnection(polygons->GetOutputPort());
    vtkNew<vtkSetPointNormalOnPlaneFilter> floorNormals;
    floorNormals->SetInputConnection(pointCloud->GetOutputPort());
    floorNormals->SetplaneNormal(normal);
    floorNormals->Update();

    // Only points, vertices and "Normals": the grid's texture coordinates stay behind.
    vtkPolyData* floor = floorNormals->GetOutput();
    vtkNew<vtkPoints> points;
    points->DeepCopy(floor->GetPoints());
    // The normal array has three components even when the chain gave no normals, and then it stays
    // empty.
    vtkNew<vtkFloatArray> floorNormalArray;
    floorNormalArray->SetNumberOfComponents(3);
    if (vtkDataArray* n = floor->GetPointData()->GetNormals())
        floorNormalArray->DeepCopy(n);
    // Colours are passed as null, so the output holds only points, vertices and normals.
    CloudPclBridge::makePointSet(output, points, floorNormalArray, nullptr);
    return 1;
}

void vtkVelaCreateFloorPointsAndNormalFilter::PrintSelf(ostream& os, vtkIndent indent)
{
    this->Superclass::PrintSelf(os, indent);
    // The plane is printed only after SetplaneCutter has made one.
    if (this->planeCutter)
    {
        const double* n = this->planeCutter->GetNormal();
        const double* o = this->planeCutter->GetOrigin();
        os << indent << "Plane Normal:" << n[0] << " " << n[1] << " " << n[2] << "\n";
        os << indent << "Plane Origin:" << o[0] << " " << o[1] << " " << o[2] << "\n";
    }
    os << indent << "Grid Num:" << this->gridNum << "\n";
}
