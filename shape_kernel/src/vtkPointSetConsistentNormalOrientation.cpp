/*
 * Makes the point normals of a poly data agree in orientation. For each point not yet reached, its
 * normal is first turned toward a view point outside the bounds. Orientation then spreads through
 * a queue of links to nearest neighbours found with a k-d tree, and a reached point flips a
 * neighbour whose normal opposes its own. Each point links to at most NumberOfNeighbors nearest
 * points, and links between nearly perpendicular normals are dropped. The k-d tree is rebuilt only
 * when the points object changes or has been modified.
 */
#include "vtkPointSetConsistentNormalOrientation.h"

#include "ShapeKernelInput.h"
#include "ShapeKernelNormals.h"

#include <vtkIdList.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkKdTree.h>
#include <vtkMath.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <vtkNew.h>

#include <algorithm>
#include <cmath>
#include <iostream>

vtkStandardNewMacro(vtkPointSetConsistentNormalOrientation);

namespace
{
// Neighbours whose normals are this close to perpendicular are not linked; the
// threshold is the single-precision 0.3 compared in double.
const double minimumLinkWeight = static_cast<double>(0.3f);

// Normal id starts at value 3 * id of the flat float array.
void readNormal(vtkFloatArray* normals, vtkIdType id, double normal[3])
{
    const float* value = normals->GetPointer(3 * id);
    normal[0] = value[0];
    normal[1] = value[1];
    normal[2] = value[2];
}

void negateNormal(vtkFloatArray* normals, vtkIdType id)
{
    float* value = normals->GetPointer(3 * id);
    value[0] = -value[0];
    value[1] = -value[1];
    value[2] = -value[2];
}

// The sign tells whether two normals point the same way, and its absolute value serves as the link
// weight.
double normalDot(vtkFloatArray* normals, vtkIdType a, vtkIdType b)
{
    double na[3], nb[3];
    readNormal(normals, a, na);
    readNormal(normals, b, nb);
    return vtkMath::Dot(na, nb);
}
} // namespace

vtkPointSetConsistentNormalOrientation::vtkPointSetConsistentNormalOrientation() = default;

vtkPointSetConsistentNormalOrientation::~vtkPointSetConsistentNormalOrientation()
{
    this->SetKdTree(nullptr);
}

void vtkPointSetConsistentNormalOrientation::SetKdTree(vtkKdTree* tree)
{
    if (tree == this->KdTree)
    {
        return;
    }
    vtkKdTree* old = this->KdTree;
    this->KdTree = tree;
    if (tree)
    {
        tree->Register(this);
    }
    if (old)
    {
        old->UnRegister(this);
    }
    // A tree from outside is built from the next input before it is searched.
    this->TreePoints = nullptr;
    this->Modified();
}

void vtkPointSetConsistentNormalOrientation::PrintSelf(ostream& os, vtkIndent indent)
{
    this->Superclass::PrintSelf(os, indent);
    os << indent << "NumberOfNeighbors: " << this->NumberOfNeighbors << "\n";
    os << indent << "KdTree: " << static_cast<void*>(this->KdTree) << "\n";
}

int vtkPointSetConsistentNormalOrientation::FillInputPortInformation(int port, vtkInformation* info)
{
    if (port != 0)
    {
        return 0;
    }
    info->Set(vtkAlgorithm::INPUT_REQUIRED_DATA_TYPE(), "vtkPolyData");
    return 1;
}

// Creates a tree when none exists; the filter owns it, and SetKdTree(nullptr) in the destructor
// releases it.
void vtkPointSetConsistentNormalOrientation::UpdateKdTree(vtkPoints* points)
{
    if (!this->KdTree)
    {
        this->KdTree = vtkKdTree::New();
        this->TreePoints = nullptr;
    }
    // A tree built on other points would answer with ids of those points.
    if (this->TreePoints != points || points->GetMTime() > this->TreeBuildTime.GetMTime())
    {
        // The time check catches points edited in place, where the object is the same but its
        // MTime is newer.
        this->KdTree->BuildLocatorFromPoints(points);
        this->TreePoints = points;
        this->TreeBuildTime.Modified();
    }
}

void vtkPointSetConsistentNormalOrientation::SetViewPoint(const double bounds[6])
{
    // Beyond the maximum corner: c + 2 (max - c).
    for (int axis = 0; axis < 3; ++axis)
    {
        // For x bounds [0, 4] the centre is 2, so the view point's x is 2 + 2 * 2 = 6.
        const double centre = 0.5 * (bounds[2 * axis] + bounds[2 * axis + 1]);
        this->ViewPoint[axis] = centre + 2.0 * (bounds[2 * axis + 1] - centre);
    }
}

// Queues links from sourceId to those of its k nearest points not yet visited, with k capped by
// the point count. The weight is |n_s · n_t|, so nearly parallel and nearly opposite normals rank
// alike.
void vtkPointSetConsistentNormalOrientation::PropagateNeighborsToBuffer(
    const double x[3], int sourceId, vtkFloatArray* normals, const std::vector<char>& visited,
    TargetQueue& queue)
{
    const vtkIdType pointCount = normals->GetNumberOfTuples();
    const int k = static_cast<int>(
        std::min<vtkIdType>(static_cast<vtkIdType>(this->NumberOfNeighbors), pointCount));
    vtkNew<vtkIdList> neighbors;
    // The source is among its own nearest points, and it is skipped below.
    this->KdTree->FindClosestNPoints(k, x, neighbors);
    for (vtkIdType i = 0; i < neighbors->GetNumberOfIds(); ++i)
    {
        const vtkIdType j = neighbors->GetId(i);
        if (j < 0 || j >= pointCount || j == sourceId || visited[j])
        {
            continue;
        }
        WeightedTargetVector entry;
        std::copy(x, x + 3, entry.sourcePoint);
        entry.sourceId = sourceId;
        this->TreePoints->GetPoint(j, entry.targetPoint);
        entry.targetId = static_cast<int>(j);
        // Normals 80 degrees apart give |cos| ≈ 0.17 and no link; normals 150 degrees apart give
        // 0.87 and a link.
        entry.weight = std::fabs(normalDot(normals, sourceId, j));
        if (entry.weight >= minimumLinkWeight)
        {
            queue.push(entry);
        }
    }
}

int vtkPointSetConsistentNormalOrientation::RequestData(vtkInformation*,
                                                        vtkInformationVector** inputVector,
                                                        vtkInformationVector* outputVector)
{
    vtkPolyData* input = vtkPolyData::GetData(inputVector[0]);
    vtkPolyData* output = vtkPolyData::GetData(outputVector);
    if (!ShapeKernelInput::hasPoints(this, input))
    {
        return 1;
    }
    vtkPoints* points = input->GetPoints();
    const vtkIdType pointCount = points->GetNumberOfPoints();
    vtkDataArray* inputNormals = input->GetPointData()->GetNormals();
    if (!ShapeKernelNormals::matchPoints(inputNormals, pointCount))
    {
        vtkErrorMacro("Input has no point normals, or their count differs from the point count.");
        return 1;
    }
    // Queue entries carry ids as int, which sets this bound.
    if (pointCount > VTK_INT_MAX)
    {
        vtkErrorMacro("Input has too many points: " << pointCount);
        return 1;
    }

    std::cout << "input has " << pointCount << " Points and Normals." << std::endl;
    // Orientation works on a float copy, so the input's normals stay unchanged.
    vtkSmartPointer<vtkFloatArray> normals = ShapeKernelNormals::copyAsFloat(inputNormals);
    // The output is set before the zero-point return, so an empty input still passes through.
    output->ShallowCopy(input);
    output->GetPointData()->SetNormals(normals);
    // No tree can be built over no points; there is nothing to orient either.
    if (pointCount == 0)
    {
        return 1;
    }

    this->UpdateKdTree(points);
    this->SetViewPoint(input->GetBounds());

    std::vector<char> visited(pointCount, 0);
    TargetQueue queue;
    for (vtkIdType i = 0; i < pointCount; ++i)
    {
        if (visited[i])
        {
            continue;
        }
        double p[3], n[3], towardsView[3];
        points->GetPoint(i, p);
        readNormal(normals, i, n);
        vtkMath::Subtract(this->ViewPoint, p, towardsView);
        // A normal facing away from the view point is flipped; this seeds the orientation of each
        // group reached from this point.
        if (vtkMath::Dot(towardsView, n) < 0.0)
        {
            negateNormal(normals, i);
        }
        visited[i] = 1;
        this->PropagateNeighborsToBuffer(p, static_cast<int>(i), normals, visited, queue);

        while (!queue.empty())
        {
            // Copied before the pop, because pop destroys the top element.
            const WeightedTargetVector entry = queue.top();
            queue.pop();
            const vtkIdType target = entry.targetId;
            // A point can be queued by several sources, and only its first pop counts.
            if (visited[target])
            {
                continue;
            }
            visited[target] = 1;
            // The comparison uses the source's normal as already corrected, so the orientation
            // passes along the chain.
            if (normalDot(normals, entry.sourceId, target) < 0.0)
            {
                negateNormal(normals, target);
            }
            this->PropagateNeighborsToBuffer(entry.targetPoint, entry.targetId, normals, visited,
                                             queue);
        }
    }
    return 1;
}
