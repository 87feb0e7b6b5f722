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
#include <vector>

vtkStandardNewMacro(vtkVelaFindPlaneFilter);

// The near count below is the whole cost of a run; where the processor has wider vector
// registers (and fused multiply-adds, which only make the rounding smaller), it uses them.
#if defined(__x86_64__) && defined(__has_attribute)
#if __has_attribute(target_clones)
#define VELA_WIDER_VECTORS __attribute__((target_clones("arch=x86-64-v3", "default")))
#endif
#endif
#ifndef VELA_WIDER_VECTORS
#define VELA_WIDER_VECTORS
#endif

namespace
{
constexpr vtkIdType MinimumPoints = 5;
// Three points this close to collinear do not define a plane.
constexpr double MinimumSine = 1e-9;

// The search ends once the chance that no trial so far drew three inliers of the best
// plane falls below MissProbability, or after a budget of trials in a row without gain:
// as many as draw, with that same small chance of missing, three points of a plane that
// holds SmallestSureShare of the points (n x n trials on the smallest sets).
constexpr double MissProbability = 1e-6;
constexpr double SmallestSureShare = 0.1;

// Then rounds of trials drawn from the best plane's inliers run while a round gains, at
// most MaximumLocalRounds. A round makes LocalRoundDistanceTests distance tests: as a
// trial tests every point, that many divided by the number of points. Only on tiny sets
// is a round shorter: it draws no more trials than its points have triples.
constexpr int MaximumLocalRounds = 20;
constexpr double LocalRoundDistanceTests = 5e7;
// The rounds draw from the inliers this share of the threshold or nearer to the best
// plane: trials through them stay near it, so that the rounds close in on the plane
// with the most inliers, while trials through any three inliers are tilted by the
// points' noise.
constexpr double LocalDrawBand = 0.1;

// Points counted between checks whether a trial can still win.
constexpr size_t CountChunk = 4096;

struct PlaneScore
{
    vtkIdType inliers = 0;
    double rms = 0.0;
    // The trial stopped early: it could no longer reach the inliers it needed.
    bool abandoned = false;
};

// The points one coordinate per array, in double as the points object gives them (float
// points exactly so); distances are taken from these.
struct Cloud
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
            x[i] = p[0];
            y[i] = p[1];
            z[i] = p[2];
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

    std::vector<double> x, y, z;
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

// Scores the plane over all points by the rule; gives up once fewer than needed inliers
// remain possible (needed 0 scores every point).
PlaneScore scorePlane(const Cloud& cloud, const double origin[3], const double normal[3],
                      double threshold, vtkIdType needed = 0)
{
    // Running sums side by side, so that the additions need not wait for each other.
    constexpr size_t Lanes = 4;
    PlaneScore score;
    double sum2 = 0.0;
    const size_t n = cloud.size();
    for (size_t start = 0; start < n; start += CountChunk)
    {
        if (static_cast<size_t>(score.inliers) + (n - start) < static_cast<size_t>(needed))
        {
            score.abandoned = true;
            return score;
        }
        const size_t end = std::min(n, start + CountChunk);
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

// Points of one chunk whose |n . p - offset| is below limit. Float coordinates, an int
// count and no conversion: one vector operation handles four or eight points.
VELA_WIDER_VECTORS int countNearInChunk(const float* x, const float* y, const float* z,
                                        size_t count, const float normal[3], float offset,
                                        float limit)
{
    const float nx = normal[0], ny = normal[1], nz = normal[2];
    int near = 0;
    for (size_t i = 0; i < count; ++i)
        near += std::fabs(nx * x[i] + ny * y[i] + nz * z[i] - offset) < limit;
    return near;
}

// Most trials lose, and a loser is told by how many points lie near its plane, not by
// their exact distances. So the points are also held as floats, moved by the centre of
// their bounds, and counted there: without conversions, reading half the memory of
// doubles. Rounding moves a distance counted so by at most a margin, so the points
// counted within threshold + margin are never fewer than the plane's inliers, and only a trial
// whose count could still win is scored exactly: the search takes the same steps as if
// every trial were scored exactly.
class NearCount
{
public:
    NearCount(const Cloud& cloud, double threshold)
    {
        double low[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL};
        double high[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
        const size_t n = cloud.size();
        for (size_t i = 0; i < n; ++i)
        {
            double p[3];
            cloud.get(static_cast<vtkIdType>(i), p);
            if (std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]))
                for (int a = 0; a < 3; ++a)
                {
                    low[a] = std::min(low[a], p[a]);
                    high[a] = std::max(high[a], p[a]);
                }
        }
        if (!(low[0] <= high[0]))
            return;
        double diagonal2 = 0.0, centreSum = 0.0;
        for (int a = 0; a < 3; ++a)
        {
            Centre[a] = 0.5 * (low[a] + high[a]);
            diagonal2 += (high[a] - low[a]) * (high[a] - low[a]);
            centreSum += std::fabs(Centre[a]);
        }
        const double diagonal = std::sqrt(diagonal2);
        // A moved point, the normal, the plane's offset, the products and the sums, all
        // at most half the diagonal, take about five float roundings (unit 2^-24); the
        // exact distance takes a few double roundings (2^-53). Eight and 2^-48 are safe
        // above both; the last term covers rounding below float's normal range.
        const double margin =
            8.0 * std::ldexp(diagonal, -24) + std::ldexp(diagonal + centreSum, -48) + 1e-30;
        // Bounds beyond float's range, or so wide that the margin swamps the threshold,
        // leave every trial to the exact score.
        if (!(diagonal < 1e30) || !(margin < threshold))
            return;
        Limit = static_cast<float>(threshold + margin);
        if (static_cast<double>(Limit) < threshold + margin)
            Limit = std::nextafter(Limit, HUGE_VALF);
        x.resize(n);
        y.resize(n);
        z.resize(n);
        for (size_t i = 0; i < n; ++i)
        {
            double p[3];
            cloud.get(static_cast<vtkIdType>(i), p);
            x[i] = static_cast<float>(p[0] - Centre[0]);
            y[i] = static_cast<float>(p[1] - Centre[1]);
            z[i] = static_cast<float>(p[2] - Centre[2]);
        }
    }

    bool usable() const { return !x.empty(); }

    // Never fewer than the plane's inliers; fewer than needed as soon as needed can no
    // longer be reached.
    vtkIdType atMost(const double origin[3], const double normal[3], vtkIdType needed) const
    {
        const float normalF[3] = {static_cast<float>(normal[0]), static_cast<float>(normal[1]),
                                  static_cast<float>(normal[2])};
        const auto offset = static_cast<float>(normal[0] * (origin[0] - Centre[0]) +
                                               normal[1] * (origin[1] - Centre[1]) +
                                               normal[2] * (origin[2] - Centre[2]));
        const size_t n = x.size();
        vtkIdType count = 0;
        for (size_t start = 0; start < n; start += CountChunk)
        {
            if (static_cast<size_t>(count) + (n - start) < static_cast<size_t>(needed))
                break;
            const size_t chunk = std::min(CountChunk, n - start);
            count +=
                countNearInChunk(&x[start], &y[start], &z[start], chunk, normalF, offset, Limit);
        }
        return count;
    }

private:
    double Centre[3] = {0.0, 0.0, 0.0};
    float Limit = 0.0f;
    std::vector<float> x, y, z;
};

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

// Trials in a row without gain that end the search.
std::int64_t trialBudget(vtkIdType n)
{
    return std::min<std::int64_t>(static_cast<std::int64_t>(n) * n,
                                  trialsForRatio(SmallestSureShare));
}

struct FoundPlane
{
    double origin[3];
    double normal[3];
    PlaneScore score;
};

// One run: search, optimise the best plane locally, report. Every trial, drawn from all
// points or from the best plane's inliers, is the plane through three points with the
// first as its origin, and is judged by the same rule.
class PlaneSearch
{
public:
    PlaneSearch(const Cloud& cloud, double threshold, vtkIdType minimum)
        : Points(cloud), Near(cloud, threshold), Threshold(threshold), Minimum(minimum)
    {
        Random->SetSeed(velaTimeStampSeed());
    }

    // False when no trial was accepted.
    bool run(FoundPlane& found)
    {
        search();
        if (BestCount == 0)
            return false;
        optimiseLocally();
        std::copy(BestOrigin, BestOrigin + 3, found.origin);
        std::copy(BestNormal, BestNormal + 3, found.normal);
        found.score = scorePlane(Points, BestOrigin, BestNormal, Threshold);
        return true;
    }

private:
    // Trials through any three points until the stop bound is met or the budget of
    // trials without gain runs out.
    void search()
    {
        const auto n = static_cast<vtkIdType>(Points.size());
        const std::int64_t budget = trialBudget(n);
        std::int64_t stop = trialsForRatio(0.0);
        std::int64_t withoutGain = 0;
        for (std::int64_t trials = 0; trials < stop && withoutGain < budget; ++trials)
        {
            ++withoutGain;
            vtkIdType picked[3];
            pick(n, picked);
            if (tryPlane(picked[0], picked[1], picked[2]))
            {
                withoutGain = 0;
                stop = trialsForRatio(static_cast<double>(BestCount) / static_cast<double>(n));
            }
        }
    }

    // Rounds of trials through three of the points nearest the best plane while a round
    // gains: a search seldom drew its best sample from the plane's middle, and each gain
    // narrows where the next round draws.
    void optimiseLocally()
    {
        const double roundTrials =
            std::max(1.0, std::floor(LocalRoundDistanceTests / static_cast<double>(Points.size())));
        std::vector<vtkIdType> near;
        nearBest(near);
        if (near.size() < 3)
            return;
        for (int round = 0; round < MaximumLocalRounds; ++round)
        {
            const double m = static_cast<double>(near.size());
            const auto trials =
                static_cast<std::int64_t>(std::min(roundTrials, m * (m - 1.0) * (m - 2.0) / 6.0));
            bool gained = false;
            for (std::int64_t trial = 0; trial < trials; ++trial)
            {
                vtkIdType picked[3];
                pick(static_cast<vtkIdType>(near.size()), picked);
                if (tryPlane(near[picked[0]], near[picked[1]], near[picked[2]]))
                {
                    gained = true;
                    nearBest(near);
                }
            }
            if (!gained)
                return;
        }
    }

    // The best plane's inliers within the draw band, or all of them when fewer than
    // three lie that near.
    void nearBest(std::vector<vtkIdType>& near) const
    {
        near.clear();
        std::vector<vtkIdType> farther;
        for (size_t i = 0; i < Points.size(); ++i)
        {
            const double d = Points.distance(i, BestOrigin, BestNormal);
            if (d < LocalDrawBand * Threshold)
                near.push_back(static_cast<vtkIdType>(i));
            else if (d < Threshold)
                farther.push_back(static_cast<vtkIdType>(i));
        }
        if (near.size() < 3)
            near.insert(near.end(), farther.begin(), farther.end());
    }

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

        // A trial that cannot pass the best count stops counting; it could not win.
        const vtkIdType needed = std::max(Minimum, BestCount + 1);
        if (Near.usable() && Near.atMost(p0, normal, needed) < needed)
            return false;
        const PlaneScore score = scorePlane(Points, p0, normal, Threshold, needed);
        if (score.abandoned || score.inliers < Minimum || !(score.rms < Threshold) ||
            score.inliers <= BestCount)
            return false;
        std::copy(p0, p0 + 3, BestOrigin);
        std::copy(normal, normal + 3, BestNormal);
        BestCount = score.inliers;
        return true;
    }

    const Cloud& Points;
    const NearCount Near;
    const double Threshold;
    const vtkIdType Minimum;
    vtkNew<vtkMinimalStandardRandomSequence> Random;
    vtkIdType BestCount = 0;
    double BestOrigin[3] = {0.0, 0.0, 0.0};
    double BestNormal[3] = {0.0, 0.0, 1.0};
};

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
    const Cloud cloud(points);
    PlaneSearch search(cloud, InlierThreshold, MinimumInlierPoints);
    FoundPlane found;
    const bool accepted = search.run(found);
    if (!accepted || !(found.score.rms < InlierThreshold))
        return;
    vtkNew<vtkPlane> plane;
    plane->SetOrigin(found.origin);
    plane->SetNormal(found.normal);
    Planes.emplace_back(plane.Get());
    InlierSizes.push_back(static_cast<int>(found.score.inliers));
    PlaneErrors.push_back(found.score.rms);
}
