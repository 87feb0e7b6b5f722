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
#include <limits>

vtkStandardNewMacro(vtkVelaFindPlaneFilter);

namespace
{
constexpr vtkIdType MinimumPoints = 5;
// Trials x points per round without improvement stay near this many distance tests.
constexpr std::int64_t DistanceTestBudget = 1000000000;
constexpr std::int64_t MinimumTrialBudget = 1000;
// Three points this close to collinear do not define a plane.
constexpr double MinimumSine = 1e-9;

// A search stops once the chance that no trial so far drew three inliers of the best
// plane falls below this.
constexpr double MissProbability = 1e-6;
// Least-squares refits of the best plane after a search stopped on the trial bound.
constexpr int MaximumRefits = 8;
// Points scored between checks whether a trial can still win.
constexpr size_t ScoreChunk = 4096;

struct PlaneScore
{
    vtkIdType inliers = 0;
    double rms = 0.0;
    // The trial stopped early: it could no longer reach the inliers it needed.
    bool abandoned = false;
};

// Scores the plane over all points; gives up once fewer than needed inliers remain
// possible (needed 0 scores every point).
PlaneScore scorePlane(const std::vector<double>& coordinates, const double origin[3],
                      const double normal[3], double threshold, vtkIdType needed = 0)
{
    PlaneScore score;
    double sum2 = 0.0;
    const size_t n = coordinates.size() / 3;
    for (size_t start = 0; start < n; start += ScoreChunk)
    {
        if (static_cast<size_t>(score.inliers) + (n - start) < static_cast<size_t>(needed))
        {
            score.abandoned = true;
            return score;
        }
        const size_t end = std::min(n, start + ScoreChunk);
        for (size_t i = start; i < end; ++i)
        {
            const double* x = &coordinates[3 * i];
            const double d =
                std::fabs(normal[0] * (x[0] - origin[0]) + normal[1] * (x[1] - origin[1]) +
                          normal[2] * (x[2] - origin[2]));
            if (d < threshold)
            {
                ++score.inliers;
                sum2 += d * d;
            }
        }
    }
    if (score.inliers > 0)
        score.rms = std::sqrt(sum2 / static_cast<double>(score.inliers));
    return score;
}

// Trials after which missing a sample of three inliers, at this inlier ratio, is
// less likely than MissProbability.
std::int64_t trialsForRatio(double inlierRatio)
{
    const double allInliers = inlierRatio * inlierRatio * inlierRatio;
    if (!(allInliers > 0.0))
        return std::numeric_limits<std::int64_t>::max();
    if (allInliers >= 1.0)
        return 1;
    const double trials = std::ceil(std::log(MissProbability) / std::log1p(-allInliers));
    return trials < 9.0e18 ? static_cast<std::int64_t>(trials)
                           : std::numeric_limits<std::int64_t>::max();
}

// The least-squares plane of the inliers of (origin, normal): their centroid and the
// direction of their least spread. False when there are fewer than three.
bool fitInliers(const std::vector<double>& coordinates, const double origin[3],
                const double normal[3], double threshold, double fittedOrigin[3],
                double fittedNormal[3])
{
    const size_t n = coordinates.size() / 3;
    double sum[3] = {0.0, 0.0, 0.0};
    size_t count = 0;
    for (size_t i = 0; i < n; ++i)
    {
        const double* x = &coordinates[3 * i];
        const double d = std::fabs(normal[0] * (x[0] - origin[0]) + normal[1] * (x[1] - origin[1]) +
                                   normal[2] * (x[2] - origin[2]));
        if (d < threshold)
        {
            vtkMath::Add(sum, x, sum);
            ++count;
        }
    }
    if (count < 3)
        return false;
    const double centroid[3] = {sum[0] / count, sum[1] / count, sum[2] / count};
    double row0[3] = {0, 0, 0}, row1[3] = {0, 0, 0}, row2[3] = {0, 0, 0};
    double* covariance[3] = {row0, row1, row2};
    for (size_t i = 0; i < n; ++i)
    {
        const double* x = &coordinates[3 * i];
        const double d = std::fabs(normal[0] * (x[0] - origin[0]) + normal[1] * (x[1] - origin[1]) +
                                   normal[2] * (x[2] - origin[2]));
        if (d < threshold)
        {
            const double e[3] = {x[0] - centroid[0], x[1] - centroid[1], x[2] - centroid[2]};
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    covariance[r][c] += e[r] * e[c];
        }
    }
    double values[3], v0[3], v1[3], v2[3];
    double* vectors[3] = {v0, v1, v2};
    if (!vtkMath::Jacobi(covariance, values, vectors))
        return false;
    // Eigenvalues come sorted decreasing, the vectors as columns.
    const double fitted[3] = {vectors[0][2], vectors[1][2], vectors[2][2]};
    if (!(vtkMath::Norm(fitted) > 0.0))
        return false;
    std::copy(centroid, centroid + 3, fittedOrigin);
    std::copy(fitted, fitted + 3, fittedNormal);
    vtkMath::Normalize(fittedNormal);
    return true;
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
    std::int64_t trials = 0;
    std::int64_t enoughTrials = std::numeric_limits<std::int64_t>::max();

    vtkNew<vtkMinimalStandardRandomSequence> random;
    random->SetSeed(velaTimeStampSeed());

    while (budget > 0 && trials < enoughTrials)
    {
        --budget;
        ++trials;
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

        // Only a trial above the best count and the minimum can be accepted.
        const vtkIdType needed = std::max<vtkIdType>(MinimumInlierPoints, bestInliers + 1);
        const PlaneScore score = scorePlane(coordinates, p0, normal, InlierThreshold, needed);
        if (!score.abandoned && score.inliers >= MinimumInlierPoints &&
            score.rms < InlierThreshold && score.inliers > bestInliers)
        {
            bestPlane->SetOrigin(p0);
            bestPlane->SetNormal(normal);
            bestInliers = score.inliers;
            accepted = true;
            budget = fullBudget;
            enoughTrials = trialsForRatio(static_cast<double>(bestInliers) / n);
        }
    }
    if (!accepted)
        return;
    if (budget > 0)
    {
        // The search stopped on the trial bound: the best trial plane, drawn through
        // three noisy points, is tilted a little. Refitting it to its inliers while
        // that gains inliers gives what a longer search would have found.
        double origin[3], normal[3];
        bestPlane->GetOrigin(origin);
        bestPlane->GetNormal(normal);
        for (int round = 0; round < MaximumRefits; ++round)
        {
            double fittedOrigin[3], fittedNormal[3];
            if (!fitInliers(coordinates, origin, normal, InlierThreshold, fittedOrigin,
                            fittedNormal))
                break;
            const PlaneScore refit = scorePlane(coordinates, fittedOrigin, fittedNormal,
                                                InlierThreshold, bestInliers + 1);
            if (refit.abandoned || !(refit.rms < InlierThreshold))
                break;
            std::copy(fittedOrigin, fittedOrigin + 3, origin);
            std::copy(fittedNormal, fittedNormal + 3, normal);
            bestInliers = refit.inliers;
        }
        bestPlane->SetOrigin(origin);
        bestPlane->SetNormal(normal);
    }

    const PlaneScore final =
        scorePlane(coordinates, bestPlane->GetOrigin(), bestPlane->GetNormal(), InlierThreshold);
    if (final.rms < InlierThreshold)
    {
        Planes.emplace_back(bestPlane.Get());
        InlierSizes.push_back(static_cast<int>(final.inliers));
        PlaneErrors.push_back(final.rms);
    }
}
