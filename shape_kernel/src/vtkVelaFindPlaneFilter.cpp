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
// Before it stops that way, rounds of trials drawn from the best plane's inliers run
// until a round gains nothing, at most this many rounds. A round makes about this
// many distance tests, and never fewer trials than this: on small point sets a round
// is long enough to draw, almost surely, three points of a plane's smaller part.
constexpr int MaximumLocalRounds = 20;
constexpr double LocalRoundDistanceTests = 2e7;
constexpr int MinimumLocalTrials = 500;
// Points scored between checks whether a trial can still win.
constexpr size_t ScoreChunk = 4096;
// Running sums of the distance loop.
constexpr size_t Lanes = 4;

struct PlaneScore
{
    vtkIdType inliers = 0;
    double rms = 0.0;
    // The trial stopped early: it could no longer reach the inliers it needed.
    bool abandoned = false;
};

// The points one coordinate per array, in the points' own precision: every trial reads
// them all, and this layout lets the distance loop run on vector registers. Distances
// are taken in double either way.
template <typename T> struct Cloud
{
    explicit Cloud(vtkPoints* points)
    {
        const auto n = static_cast<size_t>(points->GetNumberOfPoints());
        x.resize(n);
        y.resize(n);
        z.resize(n);
        double p[3];
        for (size_t i = 0; i < n; ++i)
        {
            points->GetPoint(static_cast<vtkIdType>(i), p);
            x[i] = static_cast<T>(p[0]);
            y[i] = static_cast<T>(p[1]);
            z[i] = static_cast<T>(p[2]);
        }
    }
    size_t size() const { return x.size(); }
    void get(vtkIdType i, double p[3]) const
    {
        const auto k = static_cast<size_t>(i);
        p[0] = x[k];
        p[1] = y[k];
        p[2] = z[k];
    }
    // |normal . (point i - origin)|
    double distance(size_t i, const double origin[3], const double normal[3]) const
    {
        return std::fabs(normal[0] * (x[i] - origin[0]) + normal[1] * (y[i] - origin[1]) +
                         normal[2] * (z[i] - origin[2]));
    }

    std::vector<T> x, y, z;
};

// Counts d when it is an inlier distance. d itself is selected, not its square, so
// that no branch is needed and an infinite distance never turns into a NaN.
inline void addDistance(double d, double threshold, double& count, double& squares)
{
    const bool inlier = d < threshold;
    const double kept = inlier ? d : 0.0;
    count += inlier ? 1.0 : 0.0;
    squares += kept * kept;
}

// Scores the plane over all points; gives up once fewer than needed inliers remain
// possible (needed 0 scores every point).
template <typename T>
PlaneScore scorePlane(const Cloud<T>& cloud, const double origin[3], const double normal[3],
                      double threshold, vtkIdType needed = 0)
{
    PlaneScore score;
    double sum2 = 0.0;
    const size_t n = cloud.size();
    for (size_t start = 0; start < n; start += ScoreChunk)
    {
        if (static_cast<size_t>(score.inliers) + (n - start) < static_cast<size_t>(needed))
        {
            score.abandoned = true;
            return score;
        }
        const size_t end = std::min(n, start + ScoreChunk);
        double count[Lanes] = {}, squares[Lanes] = {};
        size_t i = start;
        for (; i + Lanes <= end; i += Lanes)
            for (size_t k = 0; k < Lanes; ++k)
                addDistance(cloud.distance(i + k, origin, normal), threshold, count[k], squares[k]);
        for (; i < end; ++i)
            addDistance(cloud.distance(i, origin, normal), threshold, count[0], squares[0]);
        for (size_t k = 0; k < Lanes; ++k)
        {
            score.inliers += static_cast<vtkIdType>(count[k]);
            sum2 += squares[k];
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

std::int64_t trialBudget(vtkIdType n)
{
    const std::int64_t all = static_cast<std::int64_t>(n) * n;
    return std::min(all, std::max<std::int64_t>(MinimumTrialBudget, DistanceTestBudget / n));
}

struct FoundPlane
{
    double origin[3];
    double normal[3];
    PlaneScore score;
};

// One run's search. Every trial, drawn from all points or from the best plane's
// inliers, is the plane through three points with the first as its origin, and is
// judged by the same rule.
template <typename T> class PlaneSearch
{
public:
    PlaneSearch(const Cloud<T>& cloud, double threshold, vtkIdType minimum)
        : Points(cloud), Threshold(threshold), Minimum(minimum)
    {
        Random->SetSeed(velaTimeStampSeed());
    }

    // False when no trial was accepted.
    bool run(FoundPlane& found)
    {
        const auto n = static_cast<vtkIdType>(Points.size());
        const std::int64_t fullBudget = trialBudget(n);
        std::int64_t budget = fullBudget;
        std::int64_t trials = 0;
        bool optimised = false;
        while (budget > 0)
        {
            if (trials >= trialsForRatio(static_cast<double>(BestCount) / n))
            {
                if (optimised)
                    break;
                // The stop bound is met: win back what stopping early may have missed,
                // then test the bound again.
                optimiseLocally(fullBudget);
                optimised = true;
                continue;
            }
            --budget;
            ++trials;
            vtkIdType picked[3];
            pick(n, picked);
            if (tryPlane(picked[0], picked[1], picked[2]))
            {
                budget = fullBudget;
                optimised = false;
            }
        }
        if (BestCount == 0)
            return false;
        std::copy(BestOrigin, BestOrigin + 3, found.origin);
        std::copy(BestNormal, BestNormal + 3, found.normal);
        found.score = scorePlane(Points, BestOrigin, BestNormal, Threshold);
        return true;
    }

private:
    // Three distinct indices below count, in the order the sequence gives them.
    void pick(vtkIdType count, vtkIdType picked[3])
    {
        int taken = 0;
        while (taken < 3)
        {
            Random->Next();
            const auto index = static_cast<vtkIdType>(Random->GetValue() * count);
            if (index < count && std::find(picked, picked + taken, index) == picked + taken)
                picked[taken++] = index;
        }
    }

    // The trial through points i0, i1, i2; true when it became the best plane: more
    // inliers than the best, at least the minimum, rms below the threshold.
    bool tryPlane(vtkIdType i0, vtkIdType i1, vtkIdType i2)
    {
        double p0[3], p1[3], p2[3];
        Points.get(i0, p0);
        Points.get(i1, p1);
        Points.get(i2, p2);
        double edge1[3], edge2[3], normal[3];
        vtkMath::Subtract(p1, p0, edge1);
        vtkMath::Subtract(p2, p0, edge2);
        vtkMath::Cross(edge1, edge2, normal);
        // Collinear picks would put every point at distance 0 and win every contest.
        const double area = vtkMath::Norm(normal);
        if (!(area > MinimumSine * vtkMath::Norm(edge1) * vtkMath::Norm(edge2)))
            return false;
        vtkMath::Normalize(normal);

        // A trial that cannot pass the best count stops scoring; it could not win.
        const vtkIdType needed = std::max(Minimum, BestCount + 1);
        const PlaneScore score = scorePlane(Points, p0, normal, Threshold, needed);
        if (score.abandoned || score.inliers < Minimum || !(score.rms < Threshold) ||
            score.inliers <= BestCount)
            return false;
        std::copy(p0, p0 + 3, BestOrigin);
        std::copy(normal, normal + 3, BestNormal);
        BestCount = score.inliers;
        return true;
    }

    void bestInliers(std::vector<vtkIdType>& inliers) const
    {
        inliers.clear();
        for (size_t i = 0; i < Points.size(); ++i)
            if (Points.distance(i, BestOrigin, BestNormal) < Threshold)
                inliers.push_back(static_cast<vtkIdType>(i));
    }

    // Rounds of trials drawn from the best plane's inliers while a round gains: a search
    // stopped early has seldom drawn its best sample from the plane's middle.
    // A round is never longer than the search's own budget of trials without gain,
    // which a tiny point set keeps small.
    void optimiseLocally(std::int64_t budget)
    {
        const auto roundTrials = std::min(
            budget,
            std::max<std::int64_t>(MinimumLocalTrials,
                                   static_cast<std::int64_t>(LocalRoundDistanceTests /
                                                             static_cast<double>(Points.size()))));
        std::vector<vtkIdType> inliers;
        bestInliers(inliers);
        for (int round = 0; round < MaximumLocalRounds; ++round)
        {
            bool gained = false;
            for (std::int64_t trial = 0; trial < roundTrials; ++trial)
            {
                vtkIdType picked[3];
                pick(static_cast<vtkIdType>(inliers.size()), picked);
                if (tryPlane(inliers[picked[0]], inliers[picked[1]], inliers[picked[2]]))
                {
                    gained = true;
                    bestInliers(inliers);
                }
            }
            if (!gained)
                return;
        }
    }

    const Cloud<T>& Points;
    const double Threshold;
    const vtkIdType Minimum;
    vtkNew<vtkMinimalStandardRandomSequence> Random;
    vtkIdType BestCount = 0;
    double BestOrigin[3] = {0.0, 0.0, 0.0};
    double BestNormal[3] = {0.0, 0.0, 1.0};
};

template <typename T>
bool searchPlane(vtkPoints* points, double threshold, vtkIdType minimum, FoundPlane& found)
{
    const Cloud<T> cloud(points);
    PlaneSearch<T> search(cloud, threshold, minimum);
    return search.run(found);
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
    // Float points are read as floats: half the memory each trial streams through.
    FoundPlane found;
    const bool accepted =
        points->GetDataType() == VTK_FLOAT
            ? searchPlane<float>(points, InlierThreshold, MinimumInlierPoints, found)
            : searchPlane<double>(points, InlierThreshold, MinimumInlierPoints, found);
    if (!accepted || !(found.score.rms < InlierThreshold))
        return;
    vtkNew<vtkPlane> plane;
    plane->SetOrigin(found.origin);
    plane->SetNormal(found.normal);
    Planes.emplace_back(plane.Get());
    InlierSizes.push_back(static_cast<int>(found.score.inliers));
    PlaneErrors.push_back(found.score.rms);
}
