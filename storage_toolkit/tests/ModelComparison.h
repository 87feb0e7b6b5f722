/*
 * Provides gtest checks that two poly data hold the same model. expectSameModel compares points
 * first and stops on a fatal failure there, then the four cell arrays through their legacy export,
 * then point and cell arrays pairwise by index. Value differences are counted rather than reported
 * one by one, so a mismatch gives a single failure with a count. Doubles are compared with same,
 * where NaN equals NaN. An ASSERT inside a helper returns only from that helper, so
 * expectSameModel checks HasFatalFailure before going on.
 */
#ifndef MODELCOMPARISON_H
#define MODELCOMPARISON_H

// Comparisons of poly data shared by the storage toolkit's tests: points, cells and
// arrays equal value for value, NaN equal to NaN.

#include <vtkAbstractArray.h>
#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkDataArray.h>
#include <vtkFieldData.h>
#include <vtkIdTypeArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <gtest/gtest.h>

#include <cmath>

// Equal as numbers, NaN equal to NaN.
inline bool same(double a, double b)
{
    // same(NaN, NaN) is true although NaN == NaN is false, and same(0.0, -0.0) is true because ==
    // already holds.
    return a == b || (std::isnan(a) && std::isnan(b));
}

inline void expectSameArray(vtkAbstractArray* expected, vtkAbstractArray* actual)
{
    ASSERT_TRUE(actual);
    SCOPED_TRACE(expected->GetName() ? expected->GetName() : "(unnamed)");
    EXPECT_STREQ(actual->GetName(), expected->GetName());
    EXPECT_EQ(actual->GetDataType(), expected->GetDataType());
    EXPECT_EQ(actual->GetNumberOfComponents(), expected->GetNumberOfComponents());
    // A differing value count is fatal, because the loops below index both arrays by the expected
    // array's size.
    ASSERT_EQ(actual->GetNumberOfValues(), expected->GetNumberOfValues());
    auto* e = vtkDataArray::SafeDownCast(expected);
    auto* a = vtkDataArray::SafeDownCast(actual);
    // Arrays that are not numeric, such as string arrays, are compared only by name, type,
    // component count and value count.
    if (!e || !a)
        return;
    vtkIdType differing = 0;
    for (vtkIdType t = 0; t < e->GetNumberOfTuples(); ++t)
        for (int c = 0; c < e->GetNumberOfComponents(); ++c)
            differing += same(e->GetComponent(t, c), a->GetComponent(t, c)) ? 0 : 1;
    EXPECT_EQ(differing, 0);
}

inline void expectSameAttributes(vtkFieldData* expected, vtkFieldData* actual)
{
    // Arrays are paired by position, so equal arrays added in a different order fail here.
    ASSERT_EQ(actual->GetNumberOfArrays(), expected->GetNumberOfArrays());
    for (int i = 0; i < expected->GetNumberOfArrays(); ++i)
        expectSameArray(expected->GetAbstractArray(i), actual->GetAbstractArray(i));
}

inline void expectSameCells(const char* kind, vtkCellArray* expected, vtkCellArray* actual)
{
    SCOPED_TRACE(kind);
    vtkNew<vtkIdTypeArray> e;
    vtkNew<vtkIdTypeArray> a;
    // The legacy export lays out each cell as its size followed by its ids, e.g. two triangles
    // give 8 values. Sizes and ids are compared together, whatever storage the two cell arrays use
    // internally.
    expected->ExportLegacyFormat(e);
    actual->ExportLegacyFormat(a);
    ASSERT_EQ(a->GetNumberOfValues(), e->GetNumberOfValues());
    vtkIdType differing = 0;
    for (vtkIdType i = 0; i < e->GetNumberOfValues(); ++i)
        differing += a->GetValue(i) == e->GetValue(i) ? 0 : 1;
    EXPECT_EQ(differing, 0);
}

inline void expectSamePoints(vtkPolyData* expected, vtkPolyData* actual)
{
    ASSERT_TRUE(actual);
    ASSERT_EQ(actual->GetNumberOfPoints(), expected->GetNumberOfPoints());
    // The storage type must match as well, e.g. float against double, even though the coordinates
    // are compared as doubles.
    EXPECT_EQ(actual->GetPoints()->GetDataType(), expected->GetPoints()->GetDataType());
    vtkIdType differing = 0;
    for (vtkIdType i = 0; i < expected->GetNumberOfPoints(); ++i)
    {
        double p[3];
        double q[3];
        expected->GetPoint(i, p);
        actual->GetPoint(i, q);
        for (int k = 0; k < 3; ++k)
            differing += same(p[k], q[k]) ? 0 : 1;
    }
    EXPECT_EQ(differing, 0);
}

// Equal points, cells of every kind, and point and cell arrays in the same order.
inline void expectSameModel(vtkPolyData* expected, vtkPolyData* actual)
{
    expectSamePoints(expected, actual);
    // A point count mismatch aborted expectSamePoints only, so the test stops here before
    // comparing cells over unequal points.
    if (::testing::Test::HasFatalFailure())
        return;
    expectSameCells("verts", expected->GetVerts(), actual->GetVerts());
    expectSameCells("lines", expected->GetLines(), actual->GetLines());
    expectSameCells("polys", expected->GetPolys(), actual->GetPolys());
    expectSameCells("strips", expected->GetStrips(), actual->GetStrips());
    {
        SCOPED_TRACE("point data");
        expectSameAttributes(expected->GetPointData(), actual->GetPointData());
    }
    {
        SCOPED_TRACE("cell data");
        expectSameAttributes(expected->GetCellData(), actual->GetCellData());
    }
}

#endif
