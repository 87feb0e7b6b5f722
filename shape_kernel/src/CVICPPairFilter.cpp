/*
 * Aligns the input point set to the Target point set by iterative closest point and reports the
 * rigid motion it finds in AlignMatrix. RunIcp repeats one cycle. sampleCloud draws samples of
 * both clouds as they are currently transformed. PairSamples matches each moving sample to its
 * nearest reference sample through a CVSampleGrid and fills Pairs. ComputeRigidStep solves the
 * best rotation and translation for those pairs with svdcmp, and MeanSquaredPairDistance scores
 * that step. Pairs and NumberOfPairs are shared state, so within an iteration the three methods
 * must run in that order. The output holds the input's points and normals unmoved.
 */
#include "CVICPPairFilter.h"

#include "VelaTargetTime.h"

#include "CVPointCloud.h"
#include "CVSampleGrid.h"
#include "CVSvdcmp.h"
#include "ShapeKernelInput.h"
#include "VelaRand15.h"

#include <vtkFloatArray.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>

vtkStandardNewMacro(CVICPPairFilter);
vtkCxxSetObjectMacro(CVICPPairFilter, Target, vtkPolyData);
vtkCxxSetObjectMacro(CVICPPairFilter, AlignMatrix, vtkMatrix4x4);

namespace
{
// Starting value of the best error in RunIcp; the first usable step whose error is below it is
// applied.
constexpr double InitialBestError = 18446744073709551616.0; // 2^64
constexpr double StopError = 5e-6;
// Iterations 0 to 10 never stop early, so twelve iterations begin before the stop test can end the
// loop, when LoopLimit allows that many.
constexpr int FirstIterationThatMayStop = 11;

// Samples the cloud (mapped by its transform) into out; returns the sample size.
int sampleCloud(const CVPointCloud& cloud, std::vector<float>& out)
{
    // out must already hold 3 * MaximumSampleSize floats; nothing here resizes it.
    const int maximum = CVICPPairFilter::MaximumSampleSize;
    // A cloud smaller than the maximum is taken whole and in order. A cloud of exactly the maximum
    // size or more goes to the random branch. An empty cloud yields a sample of size zero.
    if (cloud.count < maximum)
    {
        for (int i = 0; i < cloud.count; ++i)
            cloud.TransformedPoint(i, &out[3 * static_cast<size_t>(i)]);
        return cloud.count;
    }
    // Re-seeded per call: two samplings in the same second draw the same indices.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // 64 bits: the running sum of draws must not wrap before the modulo.
    std::int64_t index = 0;
    for (int i = 0; i < maximum; ++i)
    {
        // Draws are added up and wrapped into the cloud, so the same point may be picked more than
        // once. Example: count 1000, index 900 and a draw of 300 give 1200, which wraps to 200.
        index += velaRand15();
        if (index >= cloud.count)
            index %= cloud.count;
        cloud.TransformedPoint(static_cast<int>(index), &out[3 * static_cast<size_t>(i)]);
    }
    return maximum;
}

// Sets m to the pure translation by v: the identity with v in the last column.
void translation(const float v[3], vtkMatrix4x4* m)
{
    m->Identity();
    for (int axis = 0; axis < 3; ++axis)
        m->SetElement(axis, 3, v[axis]);
}

// False when any element is NaN or infinite; ComputeRigidStep then reports the step as unusable
// and RunIcp skips it.
bool isFinite(vtkMatrix4x4* m)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (!std::isfinite(m->GetElement(r, c)))
                return false;
    return true;
}
} // namespace

// Pairs gets its full capacity of MaximumSampleSize entries up front; PairSamples only overwrites
// the first NumberOfPairs of them.
CVICPPairFilter::CVICPPairFilter()
    : Target(nullptr), loopNum(500), AlignMatrix(nullptr), Pairs(MaximumSampleSize),
      NumberOfPairs(0), LoopLimit(500)
{
    for (PointPair& pair : Pairs)
    {
        for (int axis = 0; axis < 3; ++axis)
            pair.target[axis] = pair.source[axis] = 0.0f;
    }
}

CVICPPairFilter::~CVICPPairFilter()
{
    // The set macros release the references held on Target and AlignMatrix.
    SetTarget(nullptr);
    SetAlignMatrix(nullptr);
}

void CVICPPairFilter::PrintSelf(ostream& os, vtkIndent indent)
{
    Superclass::PrintSelf(os, indent);
    os << indent << "Target: " << Target << "\n";
    os << indent << "loopNum: " << loopNum << "\n";
    os << indent << "AlignMatrix: " << AlignMatrix << "\n";
}

vtkMTimeType CVICPPairFilter::GetMTime()
{
    return withTargetTime(Superclass::GetMTime(), Target);
}

int CVICPPairFilter::RequestData(vtkInformation*, vtkInformationVector** inputVector,
                                 vtkInformationVector* outputVector)
{
    vtkPolyData* input = vtkPolyData::GetData(inputVector[0], 0);
    vtkPolyData* output = vtkPolyData::GetData(outputVector, 0);
    // Without a target, or with a target that has no points, nothing is written and AlignMatrix
    // keeps its previous value.
    if (!Target || !Target->GetPoints())
        return 1;
    // A missing input or points object is reported as a VTK error, yet the request still returns 1
    // with nothing written.
    if (!ShapeKernelInput::hasPoints(this, input))
    {
        return 1;
    }

    CVPointCloud moving;
    CVPointCloud reference;
    // Both copies start with the identity transform. RunIcp changes only moving's transform, so
    // reference samples stay at the target's stored positions.
    moving.BuildFrom(input);
    reference.BuildFrom(Target);

    // loopNum is copied into LoopLimit on every run, so a changed loopNum takes effect at the next
    // Update.
    LoopLimit = loopNum;
    RunIcp(reference, moving);

    // A result, not a setting: replaced without Modified(), which would make every
    // later Update run the whole alignment again.
    vtkMatrix4x4* result = vtkMatrix4x4::New();
    // The filter holds the reference from New; it is released in the destructor or when the next
    // run replaces it.
    result->DeepCopy(moving.transform);
    if (AlignMatrix)
        AlignMatrix->UnRegister(this);
    AlignMatrix = result;

    // The elements as stored: the input's points and normals, unmoved.
    vtkNew<vtkPoints> points;
    // The output sizes follow moving.count, which equals the input's point count.
    points->SetNumberOfPoints(moving.count);
    vtkNew<vtkFloatArray> normals;
    normals->SetName("Normals");
    normals->SetNumberOfComponents(3);
    normals->SetNumberOfTuples(moving.count);
    for (int i = 0; i < moving.count; ++i)
    {
        const CVPointCloud::Element& element = moving.elements[static_cast<size_t>(i)];
        points->SetPoint(i, element.point[0], element.point[1], element.point[2]);
        // Each normal is the input's when the normals matched the points, otherwise (0, 0, 1), as
        // BuildFrom filled them.
        normals->SetTypedTuple(i, element.normal);
    }
    output->SetPoints(points);
    output->GetPointData()->SetNormals(normals);
    return 1;
}

void CVICPPairFilter::RunIcp(CVPointCloud& reference, CVPointCloud& moving)
{
    double bestError = InitialBestError;
    // With LoopLimit below one, moving's transform stays the identity.
    if (LoopLimit < 1)
        return;
    // The sample buffers are sized for the largest sample and reused across iterations.
    std::vector<float> referenceSample(3 * MaximumSampleSize);
    std::vector<float> movingSample(3 * MaximumSampleSize);
    vtkNew<vtkMatrix4x4> step;
    for (int iter = 0; iter < LoopLimit; ++iter)
    {
        const int referenceSize = sampleCloud(reference, referenceSample);
        const int movingSize = sampleCloud(moving, movingSample);
        // Pairing reads reference's bounding box, which fits its sample because reference is never
        // transformed.
        PairSamples(reference, referenceSample, referenceSize, movingSample, movingSize);
        // Fewer than three pairs do not determine a rotation.
        if (NumberOfPairs < 3 || !ComputeRigidStep(step))
            continue;
        // The error is measured on the same pairs the step was fitted to, not after pairing again.
        const double error = MeanSquaredPairDistance(step);
        // The step that meets the stop threshold is not multiplied into the transform; the loop
        // ends with the transform of the last accepted step.
        if (iter >= FirstIterationThatMayStop && error < StopError)
            break;
        // A step that does not beat the best error is discarded, and the next iteration samples
        // again from the unchanged transform.
        if (error < bestError)
        {
            // Left-multiplying applies the step after the motion found so far, since the samples
            // were taken from points already transformed by it.
            vtkMatrix4x4::Multiply4x4(step, moving.transform, moving.transform);
            bestError = error;
        }
    }
}

void CVICPPairFilter::PairSamples(const CVPointCloud& reference,
                                  const std::vector<float>& referenceSample,
                                  int referenceSampleSize, const std::vector<float>& movingSample,
                                  int movingSampleSize)
{
    // The grid spans only reference's X and Y extent. Moving samples outside it reach at most the
    // border cells or find nothing.
    const CVSampleGrid grid(reference.minCorner[0], reference.minCorner[1], reference.maxCorner[0],
                            reference.maxCorner[1], referenceSample, referenceSampleSize);
    NumberOfPairs = 0;
    // The capacity check keeps NumberOfPairs within Pairs; sampleCloud returns at most
    // MaximumSampleSize, so movingSampleSize stays within it as well.
    for (int i = 0; i < movingSampleSize && NumberOfPairs < MaximumSampleSize; ++i)
    {
        const float* s = &movingSample[3 * static_cast<size_t>(i)];
        const int found = grid.FindClosest(s);
        // A moving sample with no near reference sample adds no pair. Several moving samples may
        // pair with the same reference sample.
        if (found < 0)
            continue;
        const float* t = &referenceSample[3 * static_cast<size_t>(found)];
        PointPair& pair = Pairs[static_cast<size_t>(NumberOfPairs++)];
        for (int axis = 0; axis < 3; ++axis)
        {
            pair.target[axis] = t[axis];
            pair.source[axis] = s[axis];
        }
    }
}

// RunIcp calls this only with at least three pairs, so n is never zero here.
bool CVICPPairFilter::ComputeRigidStep(vtkMatrix4x4* step) const
{
    const int n = NumberOfPairs;
    float sourceSum[3] = {0.0f, 0.0f, 0.0f};
    float targetSum[3] = {0.0f, 0.0f, 0.0f};
    for (int k = 0; k < n; ++k)
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            sourceSum[axis] += Pairs[k].source[axis];
            targetSum[axis] += Pairs[k].target[axis];
        }
    }
    const float inverseCount = 1.0f / static_cast<float>(n);
    float sourceCentroid[3], targetCentroid[3];
    for (int axis = 0; axis < 3; ++axis)
    {
        sourceCentroid[axis] = sourceSum[axis] * inverseCount;
        targetCentroid[axis] = targetSum[axis] * inverseCount;
    }

    // u is the cross-covariance of source and target: the mean of source_i * target_j over the
    // pairs minus the product of the centroids, which equals the mean of the centred products.
    double u[3][3];
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            double sum = 0.0;
            for (int k = 0; k < n; ++k)
            {
                const float product = Pairs[k].source[i] * Pairs[k].target[j];
                sum += product;
            }
            const float centroidProduct = sourceCentroid[i] * targetCentroid[j];
            u[i][j] = sum / n - centroidProduct;
        }
    }

    double w[3], v[3][3], scratch[3];
    // After the call, u holds U, w the singular values and v the matrix V of u = U diag(w) V^T.
    svdcmp(u, w, v, scratch);

    double rotation[3][3];
    // rotation = V U^T, the rotation that best maps the centred source points onto the centred
    // target points for this covariance.
    auto composeRotation = [&]()
    {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                rotation[i][j] = v[i][0] * u[j][0] + v[i][1] * u[j][1] + v[i][2] * u[j][2];
    };
    composeRotation();
    if (vtkMath::Determinant3x3(rotation) < 0.0)
    {
        // A reflection (planar or noisy pairs): flip the least significant direction.
        int smallest = 0;
        // w is not sorted, so the smallest singular value is searched for. Negating its V column
        // turns the determinant from -1 to +1 with the least change to the fit.
        for (int i = 1; i < 3; ++i)
            if (w[i] < w[smallest])
                smallest = i;
        for (int i = 0; i < 3; ++i)
            v[i][smallest] = -v[i][smallest];
        composeRotation();
    }

    vtkNew<vtkMatrix4x4> toTarget, fromSource, rotate;
    translation(targetCentroid, toTarget);
    const float negatedSource[3] = {-sourceCentroid[0], -sourceCentroid[1], -sourceCentroid[2]};
    translation(negatedSource, fromSource);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            rotate->SetElement(i, j, rotation[i][j]);
    // step = toTarget * rotate * fromSource: move the source centroid to the origin, rotate, then
    // move to the target centroid. Example: with the identity rotation, centroids (1,0,0) and
    // (3,0,0) give a translation by (2,0,0).
    vtkMatrix4x4::Multiply4x4(rotate, fromSource, step);
    vtkMatrix4x4::Multiply4x4(toTarget, step, step);
    // A non-finite step is refused, so it never reaches moving's transform.
    return isFinite(step);
}

// Mean of the squared distances from each source point, mapped by step, to its target; RunIcp
// calls this only with at least three pairs.
double CVICPPairFilter::MeanSquaredPairDistance(vtkMatrix4x4* step) const
{
    double sum = 0.0;
    for (int k = 0; k < NumberOfPairs; ++k)
    {
        const float* s = Pairs[k].source;
        const double in[4] = {s[0], s[1], s[2], 1.0};
        double mapped[4];
        step->MultiplyPoint(in, mapped);
        float distance2 = 0.0f;
        for (int axis = 0; axis < 3; ++axis)
        {
            // The differences and their squares are in float; only the sum over the pairs is
            // double.
            const float d = static_cast<float>(mapped[axis]) - Pairs[k].target[axis];
            distance2 += d * d;
        }
        sum += distance2;
    }
    return sum / NumberOfPairs;
}
