#include "vtkVelaFindPlaneFilter.h"

#include "ShapeKernelInput.h"
#include "VelaTimeStampSeed.h"

#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkMath.h>
#include <vtkMinimalStandardRandomSequence.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPlane.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

vtkStandardNewMacro(vtkVelaFindPlaneFilter);

namespace
{
constexpr vtkIdType MinimumPoints = 5;
// Trials x points per round without improvement stay near this many distance tests.
constexpr std::int64_t DistanceTestBudget = 1000000000;
constexpr std::int64_t MinimumTrialBudget = 1000;
// Three points this close to collinear do not define a plane.
constexpr double MinimumSine = 1e-9;

struct PlaneScore
{
    vtkIdType inliers = 0;
    double rms = 0.0;
};

PlaneScore scorePlane(const std::vector<double>& coordinates, const double origin[3],
                      const double normal[3], double threshold)
{
    PlaneScore score;
    double sum2 = 0.0;
    const size_t n = coordinates.size() / 3;
    for (size_t i = 0; i < n; ++i)
    {
        const double* x = &coordinates[3 * i];
        const double d = std::fabs(normal[0] * (x[0] - origin[0]) + normal[1] * (x[1] - origin[1]) +
                                   normal[2] * (x[2] - origin[2]));
        if (d < threshold)
        {
            ++score.inliers;
            sum2 += d * d;
        }
    }
    if (score.inliers > 0)
        score.rms = std::sqrt(sum2 / static_cast<double>(score.inliers));
    return score;
}

std::int64_t trialBudget(vtkIdType n)
{
    const std::int64_t all = static_cast<std::int64_t>(n) * n;
    return std::min(all, std::max<std::int64_t>(MinimumTrialBudget, DistanceTestBudget / n));
}
} // namespace

vtkVelaFindPlaneFilter::vtkVelaFindPlaneFilter()
    : InlierThreshold(0.2), MinimumInlierPoints(6), FindMultiplePlanes(false), InlierShareRatio(0.1)
{
    SetNumberOfInputPorts(1);
    SetNumberOfOutputPorts(0);
}

vtkVelaFindPlaneFilter::~vtkVelaFindPlaneFilter() = default;

void vtkVelaFindPlaneFilter::PrintSelf(ostream& os, vtkIndent indent)
{
    Superclass::PrintSelf(os, indent);
    os << indent << "InlierThreshold: " << InlierThreshold << "\n";
    os << indent << "MinimumInlierPoints: " << MinimumInlierPoints << "\n";
    os << indent << "FindMultiplePlanes: " << FindMultiplePlanes << "\n";
    os << indent << "DistinctInlierRatio: " << InlierShareRatio << "\n";
    os << indent << "NumberOfPlanes: " << GetNumberOfPlanes() << "\n";
    if (!Planes.empty())
    {
        os << indent << "InlierSizes[0]: " << InlierSizes[0] << "\n";
        os << indent << "PlaneErrors[0]: " << PlaneErrors[0] << "\n";
    }
}

vtkPlane* vtkVelaFindPlaneFilter::GetPlane(int index)
{
    if (index < 0 || index >= GetNumberOfPlanes())
    {
        vtkErrorMacro(<< "index: " << index << ". invaid value.");
        return nullptr;
    }
    return Planes[static_cast<size_t>(index)];
}

int vtkVelaFindPlaneFilter::RequestData(vtkInformation*, vtkInformationVector** inputVector,
                                        vtkInformationVector*)
{
    Planes.clear();
    InlierSizes.clear();
    PlaneErrors.clear();
    vtkPolyData* input = vtkPolyData::GetData(inputVector[0], 0);
    if (!ShapeKernelInput::hasPoints(this, input))
    {
        return 1;
    }
    FindPlane(input->GetPoints());
    return 1;
}

void vtkVelaFindPlaneFilter::FindPlane(vtkPoints* points)
{
    const vtkIdType n = points->GetNumberOfPoints();
    if (n < MinimumPoints)
    {
        vtkErrorMacro(<< "Too few points to find a plane. # of points: " << n);
        return;
    }
    // One contiguous copy: each trial reads every point.
    std::vector<double> coordinates(3 * static_cast<size_t>(n));
    for (vtkIdType i = 0; i < n; ++i)
        points->GetPoint(i, &coordinates[3 * static_cast<size_t>(i)]);

    vtkNew<vtkPlane> bestPlane;
    vtkIdType bestInliers = 0;
    bool accepted = false;
    const std::int64_t fullBudget = trialBudget(n);
    std::int64_t budget = fullBudget;

    vtkNew<vtkMinimalStandardRandomSequence> random;
    random->SetSeed(velaTimeStampSeed());

    while (budget > 0)
    {
        --budget;
        vtkIdType picked[3];
        int taken = 0;
        while (taken < 3)
        {
            random->Next();
            const auto index = static_cast<vtkIdType>(random->GetValue() * n);
            if (index < n && std::find(picked, picked + taken, index) == picked + taken)
                picked[taken++] = index;
        }
        const double* p0 = &coordinates[3 * static_cast<size_t>(picked[0])];
        const double* p1 = &coordinates[3 * static_cast<size_t>(picked[1])];
        const double* p2 = &coordinates[3 * static_cast<size_t>(picked[2])];
        double edge1[3], edge2[3], normal[3];
        vtkMath::Subtract(p1, p0, edge1);
        vtkMath::Subtract(p2, p0, edge2);
        vtkMath::Cross(edge1, edge2, normal);
        // Collinear picks would put every point at distance 0 and win every contest.
        const double area = vtkMath::Norm(normal);
        if (!(area > MinimumSine * vtkMath::Norm(edge1) * vtkMath::Norm(edge2)))
            continue;
        vtkMath::Normalize(normal);

        const PlaneScore score = scorePlane(coordinates, p0, normal, InlierThreshold);
        if (score.inliers >= MinimumInlierPoints && score.rms < InlierThreshold &&
            score.inliers > bestInliers)
        {
            bestPlane->SetOrigin(p0);
            bestPlane->SetNormal(normal);
            bestInliers = score.inliers;
            accepted = true;
            budget = fullBudget;
        }
    }
    if (!accepted)
        return;

    const PlaneScore final =
        scorePlane(coordinates, bestPlane->GetOrigin(), bestPlane->GetNormal(), InlierThreshold);
    if (final.rms < InlierThreshold)
    {
        Planes.emplace_back(bestPlane.Get());
        InlierSizes.push_back(static_cast<int>(final.inliers));
        PlaneErrors.push_back(final.rms);
    }
}
