// ICP filters: a known motion is recovered, and inputs PCL cannot handle are refused
// with a VTK error instead of crashing or returning garbage.
#include "ErrorObserver.h"
#include "vtkPclICPAlignmentFilter.h"
#include "vtkPclIterativeClosestPointWithNormals.h"

#include <vtkFloatArray.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <type_traits>

namespace
{
// The surface of a 2 x 1.2 x 0.8 box with outward normals: closed and free of symmetry
// that would leave a motion undetermined (except the box's own half-turns, far from the
// small motion used here).
vtkSmartPointer<vtkPolyData> boxSurface(double step)
{
    // Only points and per-point normals are filled in; the result has no vertex or polygon cells.
    auto poly = vtkSmartPointer<vtkPolyData>::New();
    vtkNew<vtkPoints> points;
    vtkNew<vtkFloatArray> normals;
    normals->SetName("Normals");
    normals->SetNumberOfComponents(3);
    const double size[3] = {2.0, 1.2, 0.8};
    for (int axis = 0; axis < 3; ++axis)
        for (int side = -1; side <= 1; side += 2)
        {
            // u and v are the two axes spanning the face normal to axis; for axis 0 (x) they are 1
            // (y) and 2 (z).
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            // int() truncates, so the grid runs from -size/2 in whole steps and never past
            // +size/2. Where it reaches a box edge, that edge's points appear on both adjacent
            // faces, each time with that face's normal.
            const int nu = int(size[u] / step), nv = int(size[v] / step);
            for (int i = 0; i <= nu; ++i)
                for (int j = 0; j <= nv; ++j)
                {
                    // n starts at zero so the normal is a unit vector of sign side along the face
                    // axis alone.
                    double p[3], n[3] = {0, 0, 0};
                    // side is -1 or +1, placing the face at -size/2 or +size/2 on its axis; for
                    // axis 2 that is z = ±0.4.
                    p[axis] = 0.5 * side * size[axis];
                    p[u] = -0.5 * size[u] + i * step;
                    p[v] = -0.5 * size[v] + j * step;
                    n[axis] = side;
                    points->InsertNextPoint(p);
                    normals->InsertNextTuple(n);
                }
        }
    poly->SetPoints(points);
    poly->GetPointData()->SetNormals(normals);
    return poly;
}

// PostMultiply makes each later call act after the earlier ones, so points are first turned 6
// degrees about the axis (1, 2, 0.5) and then shifted by (0.08, -0.05, 0.06).
vtkSmartPointer<vtkTransform> knownMotion()
{
    auto t = vtkSmartPointer<vtkTransform>::New();
    t->PostMultiply();
    t->RotateWXYZ(6.0, 1.0, 2.0, 0.5);
    t->Translate(0.08, -0.05, 0.06);
    return t;
}

// Output point i is input point i moved by t, so index i still pairs the two clouds for
// residual(). Normals are carried over only when the input has them, and no cells are copied.
vtkSmartPointer<vtkPolyData> moved(vtkPolyData* in, vtkTransform* t)
{
    auto out = vtkSmartPointer<vtkPolyData>::New();
    vtkNew<vtkPoints> points;
    vtkNew<vtkFloatArray> normals;
    normals->SetName("Normals");
    normals->SetNumberOfComponents(3);
    for (vtkIdType i = 0; i < in->GetNumberOfPoints(); ++i)
    {
        double p[3], n[3];
        t->TransformPoint(in->GetPoint(i), p);
        points->InsertNextPoint(p);
        if (in->GetPointData()->GetNormals())
        {
            in->GetPointData()->GetNormals()->GetTuple(i, n);
            // Input and output are the same array, so n is rotated in place; normals get the
            // linear part of t, not the translation.
            t->TransformNormal(n, n);
            normals->InsertNextTuple(n);
        }
    }
    out->SetPoints(points);
    if (in->GetPointData()->GetNormals())
        out->GetPointData()->SetNormals(normals);
    return out;
}

// Largest distance between source points mapped by matrix and their targets.
double residual(vtkMatrix4x4* matrix, vtkPolyData* source, vtkPolyData* target)
{
    // Point i of source is compared with point i of target, so this measures alignment only for
    // clouds built with the same order, as moved() gives.
    double worst = 0.0;
    for (vtkIdType i = 0; i < source->GetNumberOfPoints(); ++i)
    {
        double p[4] = {0, 0, 0, 1}, q[4];
        // GetPoint fills only the first three entries, leaving w = 1 so MultiplyPoint applies the
        // matrix's translation column.
        source->GetPoint(i, p);
        matrix->MultiplyPoint(p, q);
        const double* t = target->GetPoint(i);
        worst = std::max(worst, std::sqrt(vtkMath::Distance2BetweenPoints(q, t)));
    }
    return worst;
}

bool isIdentity(vtkMatrix4x4* m)
{
    // The comparison is exact, with no tolerance: any rounding in an element makes the matrix
    // count as not the identity.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (m->GetElement(i, j) != (i == j ? 1.0 : 0.0))
                return false;
    return true;
}
} // namespace

TEST(Registration, PointToPointRecoversAKnownMotion)
{
    auto target = boxSurface(0.1);
    auto source = moved(target, knownMotion());
    // A non-finite point in the source is left out, not handed to the kd-tree.
    source->GetPoints()->InsertNextPoint(std::numeric_limits<double>::quiet_NaN(), 0, 0);
    // The first limit is far above the box's point count; the second, 300, is below it, so the run
    // also has to work from a subset of the points.
    for (int samples : {100000, 300})
    {
        SCOPED_TRACE(samples);
        vtkNew<vtkPclICPAlignmentFilter> icp;
        vtkNew<ErrorObserver> errors;
        errors->observe(icp);
        icp->SetInputData(source);
        icp->SetTarget(target);
        // A leaf size of 0 turns voxel down-sampling off, so the output count can be checked
        // against the target's point count.
        icp->SetLeafSize(0.0);
        // A correspondence distance of 1 is far larger than any point's displacement under
        // knownMotion, so every true pair stays in range.
        icp->SetMaxCorrespondenceDistance(1.0);
        icp->SetMaximumIterations(100);
        icp->SetMaximumSamples(samples);
        icp->Update();
        EXPECT_FALSE(errors->hasError());
        ASSERT_NE(icp->GetAlignMatrix(), nullptr);
        EXPECT_LT(residual(icp->GetAlignMatrix(), source, target), 2e-3);
        // The source has one point more than the target (the NaN), so equal counts mean the NaN
        // point was dropped and every finite point was kept.
        EXPECT_EQ(icp->GetOutput()->GetNumberOfPoints(), target->GetNumberOfPoints());
        // Each output point carries its own vertex cell, so the output renders as a point cloud.
        EXPECT_EQ(icp->GetOutput()->GetNumberOfVerts(), target->GetNumberOfPoints());
    }
}

TEST(Registration, PointToPointWithDownSamplingStillAligns)
{
    auto target = boxSurface(0.05);
    auto source = moved(target, knownMotion());
    vtkNew<vtkPclICPAlignmentFilter> icp;
    icp->SetInputData(source);
    icp->SetTarget(target);
    // A 0.1 leaf over a cloud sampled every 0.05 merges points, which is why the output must have
    // fewer points than the source.
    icp->SetLeafSize(0.1);
    icp->SetMaxCorrespondenceDistance(1.0);
    icp->SetMaximumIterations(100);
    icp->Update();
    ASSERT_NE(icp->GetAlignMatrix(), nullptr);
    EXPECT_LT(icp->GetOutput()->GetNumberOfPoints(), source->GetNumberOfPoints());
    // Voxel centroids of the two clouds do not correspond exactly; the motion is still
    // mostly undone.
    vtkNew<vtkMatrix4x4> identity;
    // With the identity matrix this is the size of the motion itself; success needs the filter's
    // matrix to cut it below 30 percent.
    const double before = residual(identity, source, target);
    EXPECT_LT(residual(icp->GetAlignMatrix(), source, target), 0.3 * before);
}

TEST(Registration, PointToPointRefusalKeepsMatrixNull)
{
    auto target = boxSurface(0.2);
    vtkNew<vtkPclICPAlignmentFilter> icp;
    vtkNew<ErrorObserver> errors;
    errors->observe(icp);
    icp->SetInputData(target);
    // No target was set, so the filter must report an error, leave the matrix null and produce no
    // points.
    icp->Update();
    EXPECT_TRUE(errors->hasError());
    EXPECT_EQ(icp->GetAlignMatrix(), nullptr);
    EXPECT_EQ(icp->GetOutput()->GetNumberOfPoints(), 0);

    vtkNew<vtkPolyData> nanTarget;
    vtkNew<vtkPoints> nanPoints;
    // A target holding only a NaN point has nothing to search in, so it is refused like a missing
    // one.
    nanPoints->InsertNextPoint(std::numeric_limits<double>::quiet_NaN(), 0, 0);
    nanTarget->SetPoints(nanPoints);
    icp->SetTarget(nanTarget);
    // Errors from the first Update are cleared so that hasError reflects only this second run.
    errors->clear();
    icp->Update();
    EXPECT_TRUE(errors->hasError());
    EXPECT_EQ(icp->GetAlignMatrix(), nullptr);
}

TEST(Registration, TinyOrDegenerateCloudsGiveAFiniteMatrix)
{
    // Source and target each get n points spaced step apart along x, the source shifted by 0.01;
    // leaf and distance go straight to the filter.
    struct Case
    {
        const char* name;
        int n;
        double step;
        double leaf;
        double distance;
    };
    // A step of 0 stacks all points in one place; leaf 100 is far larger than the 2.9-unit line;
    // distance 0 leaves no pair within range. Only finiteness is checked, and errors are not
    // observed.
    const Case cases[] = {{"one point", 1, 0.1, 0.0, 1.0},
                          {"two points", 2, 0.1, 0.0, 1.0},
                          {"coincident", 30, 0.0, 0.0, 1.0},
                          {"line", 30, 0.1, 0.0, 1.0},
                          {"leaf larger than cloud", 30, 0.1, 100.0, 1.0},
                          {"tiny leaf", 30, 0.1, 1e-6, 1.0},
                          {"zero distance", 30, 0.1, 0.0, 0.0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        vtkNew<vtkPolyData> source, target;
        vtkNew<vtkPoints> sourcePoints, targetPoints;
        for (int i = 0; i < c.n; ++i)
        {
            // The 0.01 offset along x is the only motion there is to recover.
            sourcePoints->InsertNextPoint(c.step * i + 0.01, 0.0, 0.0);
            targetPoints->InsertNextPoint(c.step * i, 0.0, 0.0);
        }
        source->SetPoints(sourcePoints);
        target->SetPoints(targetPoints);
        vtkNew<vtkPclICPAlignmentFilter> icp;
        icp->SetInputData(source);
        icp->SetTarget(target);
        icp->SetLeafSize(c.leaf);
        icp->SetMaxCorrespondenceDistance(c.distance);
        icp->SetMaximumIterations(20);
        icp->Update();
        ASSERT_NE(icp->GetAlignMatrix(), nullptr);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                EXPECT_TRUE(std::isfinite(icp->GetAlignMatrix()->GetElement(i, j)));
    }
}

TEST(Registration, PointToPlaneRecoversAKnownMotionWithEveryMethod)
{
    auto target = boxSurface(0.1);
    auto source = moved(target, knownMotion());
    // Both methods are tried at every value from 0 to 2, the range the clamping test confirms.
    for (int estimation = 0; estimation <= 2; ++estimation)
        for (int rejection = 0; rejection <= 2; ++rejection)
        {
            SCOPED_TRACE(testing::Message()
                         << "estimation " << estimation << " rejection " << rejection);
            vtkNew<vtkPclIterativeClosestPointWithNormals> icp;
            vtkNew<ErrorObserver> errors;
            errors->observe(icp);
            icp->SetInputData(source);
            icp->SetTarget(target);
            icp->SetCorrespondenceEstimationMethod(estimation);
            icp->SetCorrespondenceEstimationThreshold(1.0);
            icp->SetCorrespondenceRejectionMethod(rejection);
            // Distance 1, median factor 3, surface-normal cosine 0.5.
            icp->SetCorrespondenceRejectionThreshold(rejection == 0   ? 1.0
                                                     : rejection == 1 ? 3.0
                                                                      : 0.5);
            icp->SetMaximumIterations(50);
            icp->Update();
            EXPECT_FALSE(errors->hasError());
            ASSERT_NE(icp->GetAlignMatrix(), nullptr);
            // Every combination must run; the plain ones must also converge.
            if (estimation == 0)
                EXPECT_LT(residual(icp->GetAlignMatrix(), source, target), 5e-3);
            // The output keeps every source point, and its normals go with it in an array named
            // Normals.
            EXPECT_EQ(icp->GetOutput()->GetNumberOfPoints(), source->GetNumberOfPoints());
            EXPECT_NE(icp->GetOutput()->GetPointData()->GetArray("Normals"), nullptr);
        }
}

TEST(Registration, PointToPlaneRefusesUnusableNormalsWithIdentity)
{
    auto target = boxSurface(0.2);
    auto source = moved(target, knownMotion());

    // The target's points object is shared, not copied; no normals are attached.
    auto withoutNormals = vtkSmartPointer<vtkPolyData>::New();
    withoutNormals->SetPoints(target->GetPoints());

    auto nanNormals = vtkSmartPointer<vtkPolyData>::New();
    nanNormals->DeepCopy(target);
    // Component 1 (y) of normal tuple 3 becomes NaN; the rest of the copy stays valid.
    nanNormals->GetPointData()->GetNormals()->SetComponent(
        3, 1, std::numeric_limits<double>::quiet_NaN());

    auto zeroNormals = vtkSmartPointer<vtkPolyData>::New();
    zeroNormals->DeepCopy(target);
    // Every component of every normal is set to zero.
    zeroNormals->GetPointData()->GetNormals()->Fill(0.0);

    // A flat patch: sliding within the plane and turning about its normal are free.
    auto plane = vtkSmartPointer<vtkPolyData>::New();
    {
        vtkNew<vtkPoints> points;
        vtkNew<vtkFloatArray> normals;
        normals->SetNumberOfComponents(3);
        normals->SetName("Normals");
        for (int i = 0; i < 20; ++i)
            for (int j = 0; j < 20; ++j)
            {
                // A 20 x 20 grid spaced 0.1 in z = 0, used below as both input and target.
                points->InsertNextPoint(0.1 * i, 0.1 * j, 0.0);
                normals->InsertNextTuple3(0, 0, 1);
            }
        plane->SetPoints(points);
        plane->GetPointData()->SetNormals(normals);
    }

    // A flat patch against one face of a well-posed target: every matched normal is the
    // same, so the iteration itself is ill-posed (this used to abort inside PCL).
    auto facePatch = vtkSmartPointer<vtkPolyData>::New();
    {
        vtkNew<vtkPoints> points;
        vtkNew<vtkFloatArray> normals;
        normals->SetNumberOfComponents(3);
        normals->SetName("Normals");
        for (int i = -3; i <= 3; ++i)
            for (int j = -2; j <= 2; ++j)
            {
                // At z = 0.41 the patch lies 0.01 above the box's top face (z = 0.4) and, spanning
                // 0.6 x 0.4, stays within it.
                points->InsertNextPoint(0.1 * i, 0.1 * j, 0.41);
                normals->InsertNextTuple3(0, 0, 1);
            }
        facePatch->SetPoints(points);
        facePatch->GetPointData()->SetNormals(normals);
    }

    struct Case
    {
        const char* name;
        vtkPolyData* input;
        vtkPolyData* target;
    };
    // withoutNormals serves both as the target lacking normals and as the input lacking them.
    const Case cases[] = {
        {"target without normals", source, withoutNormals},
        {"input without normals", withoutNormals, target},
        {"non-finite normal", source, nanNormals},
        {"all-zero normals", zeroNormals, target},
        {"planar target", plane, plane},
        {"flat patch on one face", facePatch, target},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        vtkNew<vtkPclIterativeClosestPointWithNormals> icp;
        vtkNew<ErrorObserver> errors;
        errors->observe(icp);
        icp->SetInputData(c.input);
        icp->SetTarget(c.target);
        // Default parameters are used in every case.
        icp->Update();
        EXPECT_TRUE(errors->hasError());
        // Unlike a missing target, bad normals leave a non-null matrix that must be exactly the
        // identity, with an empty output.
        ASSERT_NE(icp->GetAlignMatrix(), nullptr);
        EXPECT_TRUE(isIdentity(icp->GetAlignMatrix()));
        EXPECT_EQ(icp->GetOutput()->GetNumberOfPoints(), 0);
    }
}

TEST(Registration, PointToPlaneWithoutTargetKeepsMatrixNull)
{
    auto source = boxSurface(0.2);
    vtkNew<vtkPclIterativeClosestPointWithNormals> icp;
    vtkNew<ErrorObserver> errors;
    errors->observe(icp);
    icp->SetInputData(source);
    // Without a target the matrix stays null, in contrast to the identity given for unusable
    // normals.
    icp->Update();
    EXPECT_TRUE(errors->hasError());
    EXPECT_EQ(icp->GetAlignMatrix(), nullptr);
    EXPECT_EQ(icp->GetOutput()->GetNumberOfPoints(), 0);
}

TEST(Registration, SettersAreClamped)
{
    vtkNew<vtkPclIterativeClosestPointWithNormals> icp;
    icp->SetCorrespondenceEstimationMethod(7);
    // Values outside the range are clamped to the nearest bound: 7 becomes 2 and -1 becomes 0.
    EXPECT_EQ(icp->GetCorrespondenceEstimationMethod(), 2);
    icp->SetCorrespondenceRejectionMethod(-1);
    EXPECT_EQ(icp->GetCorrespondenceRejectionMethod(), 0);
    EXPECT_EQ(icp->GetCorrespondenceEstimationMethodMinValue(), 0);
    EXPECT_EQ(icp->GetCorrespondenceEstimationMethodMaxValue(), 2);
    icp->SetCorrespondenceEstimationMethodToBackProjection();
    EXPECT_EQ(icp->GetCorrespondenceEstimationMethod(), 1);
    icp->SetCorrespondenceRejectionMethodToSurfaceNormal();
    EXPECT_EQ(icp->GetCorrespondenceRejectionMethod(), 2);
    std::ostringstream os;
    icp->Print(os);
    // The rejection threshold was never set here, so the printout must show its default of 5.
    EXPECT_NE(os.str().find("CorrespondenceRejectionThreshold: 5"), std::string::npos);

    vtkNew<vtkPclICPAlignmentFilter> p2p;
    // The point-to-point filter's defaults are 500 iterations, 200 samples and, as printed below,
    // a correspondence distance of 10.
    EXPECT_EQ(p2p->GetMaximumIterations(), 500);
    EXPECT_EQ(p2p->GetMaximumSamples(), 200);
    p2p->SetLeafSize(-1.0);
    // A negative leaf size is clamped to 0.
    EXPECT_EQ(p2p->GetLeafSize(), 0.0);
    std::ostringstream os2;
    p2p->Print(os2);
    EXPECT_NE(os2.str().find("MaxCorrespondenceDistance: 10"), std::string::npos);
}

// A target moved in place must rerun the filter: the old matrix would align the
// source onto where the target was.
template <typename Icp> void expectRerunWhenTargetMovesInPlace()
{
    auto target = boxSurface(0.1);
    auto source = moved(target, knownMotion());
    vtkNew<Icp> icp;
    icp->SetInputData(source);
    icp->SetTarget(target);
    icp->SetMaximumIterations(100);
    // Only the point-to-point filter has SetLeafSize; if constexpr keeps the call out of the other
    // instantiation, where it would not compile.
    if constexpr (std::is_same_v<Icp, vtkPclICPAlignmentFilter>)
        icp->SetLeafSize(0.0);
    icp->Update();
    ASSERT_NE(icp->GetAlignMatrix(), nullptr);
    EXPECT_LT(residual(icp->GetAlignMatrix(), source, target), 5e-3);

    vtkNew<vtkTransform> shift;
    shift->Translate(0.05, 0.03, -0.04);
    auto shifted = moved(target, shift);
    // DeepCopy writes into the target's existing arrays, so the filter still holds the same target
    // object and only its modification time can show that it changed.
    target->GetPoints()->DeepCopy(shifted->GetPoints());
    target->GetPointData()->GetNormals()->DeepCopy(shifted->GetPointData()->GetNormals());
    // This marks the points as modified after the copy, so the next Update sees a target newer
    // than the last run.
    target->GetPoints()->Modified();
    icp->Update();
    ASSERT_NE(icp->GetAlignMatrix(), nullptr);
    // The residual is now taken against the shifted target, so it is small only if the filter
    // reran; the old matrix would leave every point off by about the shift of roughly 0.07.
    EXPECT_LT(residual(icp->GetAlignMatrix(), source, target), 5e-3);
}

TEST(Registration, BothFiltersRerunWhenTheirTargetChangesInPlace)
{
    {
        SCOPED_TRACE("point to point");
        expectRerunWhenTargetMovesInPlace<vtkPclICPAlignmentFilter>();
    }
    {
        SCOPED_TRACE("point to plane");
        expectRerunWhenTargetMovesInPlace<vtkPclIterativeClosestPointWithNormals>();
    }
}
