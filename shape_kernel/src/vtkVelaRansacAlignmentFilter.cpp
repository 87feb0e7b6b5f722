/*
 * Searches for a rigid transform that carries the input polydata's points onto the points of
 * Target. Every pair of points in each set becomes a record of its midpoint and length, and each
 * target record keeps the input records whose length is within InlierThreshold of its own.
 * FindTransforms repeatedly draws three target records with one candidate each and skips picks
 * whose midpoint triangles are not congruent. For the rest, it fits a rigid transform to the three
 * midpoint pairs and refits it on all input points that land within the threshold of their closest
 * Target point. The best refit that meets MinimumInlierPoints and MaximumRms is stored in
 * Transforms, with InlierSizes and MatrixErrors; progress goes to stderr.
 */
#include "vtkVelaRansacAlignmentFilter.h"

#include "VelaTargetTime.h"

#include "CenterPointInfo.h"
#include "ShapeKernelInput.h"
#include "VelaTimeStampSeed.h"

#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkLandmarkTransform.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkMatrixToLinearTransform.h>
#include <vtkMinimalStandardRandomSequence.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkOctreePointLocator.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

vtkStandardNewMacro(vtkVelaRansacAlignmentFilter);
// The setter keeps its own reference to Target, which the destructor releases by setting it to
// null.
vtkCxxSetObjectMacro(vtkVelaRansacAlignmentFilter, Target, vtkPolyData);

namespace
{
// Marks a refinement with fewer than three inliers, and is also the starting best rms, so neither
// passes any MaximumRms below it.
constexpr double UnacceptableRms = 1e299;
constexpr const char* FindTransformsName = "vtkVelaRansacAlignmentFilter::findTransforms";
// A pick of three matched pairs is drawn until its midpoint triangles are congruent;
// this many failures in a row means no congruent pick is to be found.
constexpr long MaximumIncongruentPicks = 1000000;
// Dense point sets match almost every pair of one set with thousands of the other; the
// candidate lists would outgrow memory long before the search could use them.
constexpr long MaximumCandidates = 50000000;

// Builds one record per unordered pair i < j, so 4 points give 6 records and n points give
// n(n-1)/2. This quadratic growth is why CheckInput caps the point counts.
void buildRecords(vtkPoints* points, std::vector<CenterPointInfo>& records)
{
    const int n = static_cast<int>(points->GetNumberOfPoints());
    records.clear();
    // The product is taken in size_t, and the n > 0 test keeps n - 1 from going negative on an
    // empty set.
    records.reserve(static_cast<size_t>(n) * (n > 0 ? n - 1 : 0) / 2);
    for (int i = 0; i < n; ++i)
    {
        double pi[3];
        points->GetPoint(i, pi);
        for (int j = i + 1; j < n; ++j)
        {
            double pj[3];
            points->GetPoint(j, pj);
            CenterPointInfo record;
            record.i = i;
            record.j = j;
            for (int axis = 0; axis < 3; ++axis)
                record.midpoint[axis] = (pi[axis] + pj[axis]) * 0.5;
            record.length = std::sqrt(vtkMath::Distance2BetweenPoints(pi, pj));
            records.push_back(std::move(record));
        }
    }
}

// Draws three distinct target records and one candidate of each.
void pickMatchedPairs(vtkMinimalStandardRandomSequence* random,
                      const std::vector<CenterPointInfo>& targets, int pickedTargets[3],
                      int pickedInputs[3])
{
    // Redraws until the target record has candidates and was not already picked this call. It
    // relies on the caller passing at least three records with candidates; otherwise this loop
    // never ends. The t >= m test rejects an index of m, which a drawn value of 1 would give.
    const int m = static_cast<int>(targets.size());
    for (int k = 0; k < 3; ++k)
    {
        int t = 0;
        do
        {
            random->Next();
            t = static_cast<int>(random->GetValue() * m);
        } while (t >= m || targets[t].candidates.empty() ||
                 std::find(pickedTargets, pickedTargets + k, t) != pickedTargets + k);
        pickedTargets[k] = t;
        const std::vector<int>& candidates = targets[t].candidates;
        const int count = static_cast<int>(candidates.size());
        int q = 0;
        do
        {
            random->Next();
            q = static_cast<int>(random->GetValue() * count);
        } while (q < 0 || q >= count);
        pickedInputs[k] = candidates[q];
    }
}

double distance(const double a[3], const double b[3])
{
    return std::sqrt(vtkMath::Distance2BetweenPoints(a, b));
}

// Compares the sides in order: ab with AB, bc with BC and ca with CA. With tolerance 2.54, sides
// (10, 10, 10) and (11, 9, 12) differ by 1, 1 and 2, so they count as congruent.
bool congruent(const double* a, const double* b, const double* c, const double* A, const double* B,
               const double* C, double tolerance)
{
    return std::fabs(distance(a, b) - distance(A, B)) < tolerance &&
           std::fabs(distance(b, c) - distance(B, C)) < tolerance &&
           std::fabs(distance(c, a) - distance(C, A)) < tolerance;
}

// Rigid fit of the three input midpoints onto the three target midpoints.
vtkSmartPointer<vtkLandmarkTransform> calcTransform(const std::vector<CenterPointInfo>& inputs,
                                                    const std::vector<CenterPointInfo>& targets,
                                                    const int pickedTargets[3],
                                                    const int pickedInputs[3])
{
    // The transform is returned for the caller to refit. The rms of the three fitted midpoints is
    // computed only for the log line.
    vtkNew<vtkPoints> sourceLandmarks, targetLandmarks;
    for (int k = 0; k < 3; ++k)
    {
        sourceLandmarks->InsertNextPoint(inputs[pickedInputs[k]].midpoint);
        targetLandmarks->InsertNextPoint(targets[pickedTargets[k]].midpoint);
    }
    auto transform = vtkSmartPointer<vtkLandmarkTransform>::New();
    transform->SetModeToRigidBody();
    transform->SetSourceLandmarks(sourceLandmarks);
    transform->SetTargetLandmarks(targetLandmarks);
    transform->Update();
    double sum2 = 0.0;
    for (int k = 0; k < 3; ++k)
    {
        double fitted[3];
        transform->TransformPoint(inputs[pickedInputs[k]].midpoint, fitted);
        sum2 += vtkMath::Distance2BetweenPoints(fitted, targets[pickedTargets[k]].midpoint);
    }
    std::fprintf(stderr, "%s(): 3point rms = %.2lf, cpi_pairs = (%d, %d), (%d, %d), (%d, %d)\n",
                 "calcTransform", std::sqrt(sum2 / 3.0), pickedTargets[0], pickedInputs[0],
                 pickedTargets[1], pickedInputs[1], pickedTargets[2], pickedInputs[2]);
    return transform;
}
} // namespace

vtkVelaRansacAlignmentFilter::vtkVelaRansacAlignmentFilter()
    : Target(nullptr), InlierThreshold(2.54), MaximumRms(1.0), MinimumInlierPoints(6),
      FindMultipleTransforms(false), InlierShareRatio(0.1)
{
    // There is no output port: results are read back through GetTransform and the result vectors.
    SetNumberOfInputPorts(1);
    SetNumberOfOutputPorts(0);
}

vtkVelaRansacAlignmentFilter::~vtkVelaRansacAlignmentFilter()
{
    SetTarget(nullptr);
}

void vtkVelaRansacAlignmentFilter::PrintSelf(ostream& os, vtkIndent indent)
{
    Superclass::PrintSelf(os, indent);
    os << indent << "Target: " << static_cast<void*>(Target) << "\n";
    os << indent << "InlierThreshold: " << InlierThreshold << "\n";
    os << indent << "MaximumRms: " << MaximumRms << "\n";
    os << indent << "MinimumInlierPoints: " << MinimumInlierPoints << "\n";
    os << indent << "FindMultipleTransforms: " << FindMultipleTransforms << "\n";
    os << indent << "InlierShareRatio: " << InlierShareRatio << "\n";
    os << indent << "NumberOfTransforms: " << GetNumberOfTransforms() << "\n";
    if (!Transforms.empty())
    {
        os << indent << "InlierSizes[0]: " << InlierSizes[0] << "\n";
        os << indent << "MatrixErrors[0]: " << MatrixErrors[0] << "\n";
    }
}

// The filter's time is combined with Target's through withTargetTime.
vtkMTimeType vtkVelaRansacAlignmentFilter::GetMTime()
{
    return withTargetTime(Superclass::GetMTime(), Target);
}

vtkAbstractTransform* vtkVelaRansacAlignmentFilter::GetTransform(int index)
{
    // Out-of-range indices, including any index when no transform was found, report an error and
    // return null.
    if (index < 0 || index >= GetNumberOfTransforms())
    {
        vtkErrorMacro(<< "index: " << index << ". invaid value.");
        return nullptr;
    }
    return Transforms[static_cast<size_t>(index)];
}

int vtkVelaRansacAlignmentFilter::RequestData(vtkInformation*, vtkInformationVector** inputVector,
                                              vtkInformationVector*)
{
    // The results are cleared first, so a failed check or a fruitless search leaves no stale
    // transform; the request reports success either way.
    Transforms.clear();
    InlierSizes.clear();
    MatrixErrors.clear();
    vtkPolyData* input = vtkPolyData::GetData(inputVector[0], 0);
    if (CheckInput(input))
        FindTransforms(input);
    return 1;
}

bool vtkVelaRansacAlignmentFilter::CheckInput(vtkPolyData* input)
{
    if (!Target)
    {
        vtkErrorMacro(<< "Error: Target is NULL.");
        return false;
    }
    if (!ShapeKernelInput::hasPoints(this, input, "Error: Input has no points."))
    {
        return false;
    }
    if (input->GetNumberOfPoints() < 3)
    {
        vtkErrorMacro(<< "Error: Input Points are too few.");
        return false;
    }
    if (input->GetNumberOfPoints() > MaximumPoints)
    {
        vtkErrorMacro(<< "Error: Input Points are too many.");
        return false;
    }
    if (!ShapeKernelInput::hasPoints(this, Target, "Error: Target has no points."))
    {
        return false;
    }
    if (Target->GetNumberOfPoints() < 3)
    {
        vtkErrorMacro(<< "Error: Target Points are too few.");
        return false;
    }
    if (Target->GetNumberOfPoints() > MaximumPoints)
    {
        vtkErrorMacro(<< "Error: Target Points are too many.");
        return false;
    }
    return true;
}

// On success, `in` holds every input record in build order, so candidate ids index into it.
// `target` holds only the target records that have at least one candidate, each with its candidate
// ids in ascending order.
bool vtkVelaRansacAlignmentFilter::BuildCenterPointInfoStructure(
    vtkPoints* inputPoints, std::vector<CenterPointInfo>& in, std::vector<CenterPointInfo>& target)
{
    buildRecords(inputPoints, in);
    std::vector<CenterPointInfo> allTargets;
    buildRecords(Target->GetPoints(), allTargets);

    // Input records by length, so each target record looks at its length window only.
    std::vector<int> byLength(in.size());
    std::iota(byLength.begin(), byLength.end(), 0);
    // byLength lists input record indices by ascending length, so each window below is found with
    // two binary searches.
    std::sort(byLength.begin(), byLength.end(),
              [&in](int a, int b) { return in[a].length < in[b].length; });

    // The margin keeps rounding from hiding a record at a window's edge; the exact test
    // follows.
    auto window = [&](const CenterPointInfo& record)
    {
        // For length 10 and threshold 2.54, the window spans about 7.46 to 12.54, widened by
        // roughly 1.25e-8 on each side.
        const double margin = 1e-9 * (record.length + InlierThreshold);
        auto first = std::lower_bound(byLength.begin(), byLength.end(),
                                      record.length - InlierThreshold - margin,
                                      [&in](int a, double l) { return in[a].length < l; });
        auto last =
            std::upper_bound(first, byLength.end(), record.length + InlierThreshold + margin,
                             [&in](double l, int a) { return l < in[a].length; });
        return std::make_pair(first, last);
    };
    // Window sizes bound the candidate count from above, so the total is checked before any
    // candidate list is filled.
    long windowTotal = 0;
    for (const CenterPointInfo& record : allTargets)
    {
        const auto [first, last] = window(record);
        windowTotal += static_cast<long>(last - first);
    }
    if (windowTotal > MaximumCandidates)
    {
        vtkErrorMacro(<< "Error: Too many matching point pairs.");
        in.clear();
        return false;
    }

    long edgeCount = 0;
    target.clear();
    for (CenterPointInfo& record : allTargets)
    {
        const auto [first, last] = window(record);
        for (auto it = first; it != last; ++it)
        {
            // The test is strict, so an input length of exactly 12.54 is not a candidate of a
            // target length of 10 at threshold 2.54.
            if (std::fabs(in[*it].length - record.length) < InlierThreshold)
                record.candidates.push_back(*it);
        }
        if (record.candidates.empty())
            continue;
        // Window order is by length, so the candidates are re-sorted by input index.
        std::sort(record.candidates.begin(), record.candidates.end());
        edgeCount += static_cast<long>(record.candidates.size());
        target.push_back(std::move(record));
    }
    std::fprintf(stderr, "%s(): edge_cnt = %d\n", "buildCenterPointInfoStructure",
                 static_cast<int>(edgeCount));
    return true;
}

// Moves the input points by the trial transform and pairs each point with its closest Target point
// when the squared distance is below the threshold squared. It then refits the same transform
// object on those pairs and returns their count and the refitted rms. With fewer than three pairs,
// the transform is left as it was and the rms is UnacceptableRms.
vtkVelaRansacAlignmentFilter::Refinement vtkVelaRansacAlignmentFilter::ImproveTransform(
    vtkLandmarkTransform* transform, vtkPoints* inputPoints, vtkOctreePointLocator* locator) const
{
    vtkNew<vtkPoints> moved;
    moved->SetDataType(inputPoints->GetDataType());
    transform->TransformPoints(inputPoints, moved);

    vtkNew<vtkPoints> sources, targets;
    const double threshold2 = InlierThreshold * InlierThreshold;
    double sum2 = 0.0;
    const vtkIdType n = inputPoints->GetNumberOfPoints();
    for (vtkIdType i = 0; i < n; ++i)
    {
        double p[3];
        moved->GetPoint(i, p);
        double distance2 = 0.0;
        const vtkIdType closest = locator->FindClosestPoint(p[0], p[1], p[2], distance2);
        // A negative id means the locator found no point, and that point is skipped.
        if (closest < 0 || !(distance2 < threshold2))
            continue;
        // The source landmark is the original input point, not the moved one, so the refit maps
        // input straight onto Target rather than adding to the trial.
        sources->InsertNextPoint(inputPoints->GetPoint(i));
        targets->InsertNextPoint(Target->GetPoint(closest));
        sum2 += distance2;
    }
    Refinement result;
    result.inliers = static_cast<int>(sources->GetNumberOfPoints());
    if (result.inliers < 3)
    {
        result.rms = UnacceptableRms;
        return result;
    }
    transform->SetSourceLandmarks(sources);
    transform->SetTargetLandmarks(targets);
    transform->Update();
    double refitted2 = 0.0;
    for (int k = 0; k < result.inliers; ++k)
    {
        double fitted[3];
        transform->TransformPoint(sources->GetPoint(k), fitted);
        refitted2 += vtkMath::Distance2BetweenPoints(fitted, targets->GetPoint(k));
    }
    result.rms = std::sqrt(refitted2 / result.inliers);
    std::fprintf(stderr,
                 "%s(): # points = %d, # inliers = %d, first_rms = %.2lf, second_rms = %.2lf\n",
                 "improveTransform", static_cast<int>(n), result.inliers,
                 std::sqrt(sum2 / result.inliers), result.rms);
    return result;
}

void vtkVelaRansacAlignmentFilter::FindTransforms(vtkPolyData* input)
{
    vtkPoints* inputPoints = input->GetPoints();
    std::vector<CenterPointInfo> inputRecords, targetRecords;
    if (!BuildCenterPointInfoStructure(inputPoints, inputRecords, targetRecords))
        return;

    vtkNew<vtkOctreePointLocator> locator;
    locator->SetDataSet(Target);
    locator->BuildLocator();

    vtkNew<vtkMatrix4x4> bestMatrix;
    vtkNew<vtkMatrixToLinearTransform> bestTransform;
    // The best keeps its own copy: trial transforms are refitted and dropped.
    bestTransform->SetInput(bestMatrix);
    int bestInliers = 0;
    double bestRms = UnacceptableRms;

    const int inputCount = static_cast<int>(inputPoints->GetNumberOfPoints());
    const int targetCount = static_cast<int>(Target->GetNumberOfPoints());
    // With 100 input points and 200 target points, 1500 congruent picks in a row without
    // improvement end the search.
    const int windowSize = 5 * (inputCount + targetCount);
    int budget = windowSize;
    int iterations = 0;
    int trials = 0;

    vtkNew<vtkMinimalStandardRandomSequence> random;
    random->SetSeed(velaTimeStampSeed());

    // Three distinct target records are needed for a pick.
    long incongruentInARow = 0;
    // Only congruent picks use up the budget; incongruent ones are counted separately, and a
    // million of them in a row end the loop.
    while (targetRecords.size() >= 3 && budget > 0 && incongruentInARow < MaximumIncongruentPicks)
    {
        ++iterations;
        int pickedTargets[3], pickedInputs[3];
        pickMatchedPairs(random, targetRecords, pickedTargets, pickedInputs);
        if (!congruent(
                targetRecords[pickedTargets[0]].midpoint, targetRecords[pickedTargets[1]].midpoint,
                targetRecords[pickedTargets[2]].midpoint, inputRecords[pickedInputs[0]].midpoint,
                inputRecords[pickedInputs[1]].midpoint, inputRecords[pickedInputs[2]].midpoint,
                InlierThreshold))
        {
            ++incongruentInARow;
            continue;
        }
        incongruentInARow = 0;
        --budget;
        ++trials;

        vtkSmartPointer<vtkLandmarkTransform> trial =
            calcTransform(inputRecords, targetRecords, pickedTargets, pickedInputs);
        const Refinement refined = ImproveTransform(trial, inputPoints, locator);
        // The rms is capped at 99 only in the log line.
        std::fprintf(stderr, "%s(): after imroving: num_inliers = %d, rms = %6.2lf, left = %d\n",
                     FindTransformsName, refined.inliers, refined.rms > 99.0 ? 99.0 : refined.rms,
                     budget);

        // More inliers always win: 40 inliers at rms 0.9 beat 39 at rms 0.1. The rms decides only
        // between equal inlier counts.
        const bool better = refined.inliers > bestInliers ||
                            (refined.inliers == bestInliers && refined.rms < bestRms);
        if (refined.inliers >= MinimumInlierPoints && refined.rms < MaximumRms && better)
        {
            bestMatrix->DeepCopy(trial->GetMatrix());
            bestInliers = refined.inliers;
            bestRms = refined.rms;
            // Each accepted improvement restores the full budget of picks.
            budget = windowSize;
        }
    }

    std::fprintf(stderr, "%s(): win_size = %d, in_points = %d, tg_points = %d\n",
                 FindTransformsName, windowSize, inputCount, targetCount);
    std::fprintf(stderr, "%s(): in_cpis_size = %d, tg_cpis_size = %d\n", FindTransformsName,
                 static_cast<int>(inputRecords.size()), static_cast<int>(targetRecords.size()));
    std::fprintf(stderr,
                 "%s(): best_num_inlier = %d, best_rms = %6.2lf, num_iter = %d, "
                 "prof_trans_cnt = %d\n",
                 FindTransformsName, bestInliers, bestRms, iterations, trials);

    // As long as MaximumRms is below UnacceptableRms, bestRms passes this test only when some
    // trial was accepted.
    if (bestRms < MaximumRms)
    {
        Transforms.emplace_back(bestTransform.Get());
        InlierSizes.push_back(bestInliers);
        MatrixErrors.push_back(bestRms);
    }
}
