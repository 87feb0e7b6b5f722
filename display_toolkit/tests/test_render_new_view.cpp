/*
 * Checks that splitting a front view of two spheres, side by side or up and down, leaves the new
 * view picking the model under the cursor. SetUp adds the spheres and turns to the front view.
 * Each test calls split first, then aims at the left sphere's front through renderer 1, turning
 * world points into pixels with displayPosition. The tests cover point and prop picks, a rectangle
 * selection and a dragged line end.
 */
#include "DisplayTestSupport.h"

#include <QApplication>

#include <vtkAssembly.h>
#include <vtkLineRepresentation.h>
#include <vtkNew.h>
#include <vtkPointPicker.h>
#include <vtkPolyData.h>
#include <vtkPropPicker.h>
#include <vtkRenderer.h>

#include <gtest/gtest.h>

#include <cmath>

// Two spheres apart, seen from the front, then the view split: the new view's
// camera shows both whole, and every pick in it must find the sphere under the cursor
// before anything touched that camera.
class NewView : public testing::TestWithParam<Qt::Orientation>
{
protected:
    void SetUp() override
    {
        left = f.addSphere("left", -2, 0, 0, 1, 0, 1, 0);
        right = f.addSphere("right", 2, 0, 0, 1, 0, 0, 1);
        f.invoke("TCameraInteractor", "handleActionViewFrontTriggered");
    }
    void split()
    {
        if (GetParam() == Qt::Horizontal)
            f.widget()->splitSidebySide();
        else
            f.widget()->splitUpandDown();
        // Events are processed on both sides of updateWidget; the assertion pins every test to
        // view 1, the view the split made.
        QApplication::processEvents();
        f.widget()->updateWidget();
        QApplication::processEvents();
        ASSERT_EQ(f.widget()->getCurrentViewId(), 1);
    }
    vtkPolyData* leftData() const { return f.document()->getPdgeModelPolyData(left); }

    DisplayFixture f{1000, 500};
    int left = 0;
    int right = 0;
};

TEST_P(NewView, PointAndActorPicksFindTheModelUnderTheCursor)
{
    split();
    vtkRenderer* renderer = f.renderer(1);
    int aimed = 0;
    // Points across the front of the left sphere, edges included.
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
        {
            // x runs from -2.6 (i=0) to -1.4 (i=4) and y from -0.6 to 0.6 in steps of 0.3, a 5 by
            // 5 grid of aims around the left sphere's centre at x=-2, edges included.
            const vtkIdType target = frontPoint(leftData(), -2.6 + 0.3 * i, -0.6 + 0.3 * j);
            const auto at = displayPosition(renderer, leftData()->GetPoint(target));
            vtkNew<vtkPointPicker> points;
            points->Pick(at[0], at[1], 0, renderer);
            EXPECT_EQ(points->GetDataSet(), leftData()) << "point " << i << ", " << j;
            vtkNew<vtkPropPicker> props;
            props->Pick(at[0], at[1], 0, renderer);
            // SafeDownCast gives null when the picked prop is not an assembly; getObjId maps the
            // assembly back to the document id.
            EXPECT_EQ(f.widget()->getObjId(vtkAssembly::SafeDownCast(props->GetViewProp())), left)
                << "prop " << i << ", " << j;
            ++aimed;
        }
    // Guards that every one of the 25 aims ran.
    EXPECT_EQ(aimed, 25);
}

TEST_P(NewView, RectangleSelectsOnTheModelUnderIt)
{
    split();
    vtkRenderer* renderer = f.renderer(1);
    // Corners of a 0.8-wide square around x=-2 at z=0.8, near the left sphere's front, projected
    // to pixels in view 1 for the right-button drag.
    const double lower[3] = {-2.4, -0.4, 0.8}, upper[3] = {-1.6, 0.4, 0.8};
    const auto a = displayPosition(renderer, lower);
    const auto b = displayPosition(renderer, upper);
    f.dragRight(1, a[0], a[1], b[0], b[1]);
    EXPECT_GT(selectionIds(f.document(), left).size(), 0);
    // The right sphere must hold no selection at all.
    EXPECT_EQ(f.document()->getPdgeModelSelection(right), nullptr);
}

TEST_P(NewView, DraggedLineEndLandsOnTheModelUnderTheCursor)
{
    f.activateInteractor("TPointPairSelectionInteractor");
    split();
    vtkRenderer* renderer = f.renderer(1);
    // QList::value gives null when there are fewer than two lines, which the assertion catches.
    vtkLineRepresentation* rep = lines(renderer).value(1);
    ASSERT_TRUE(rep);
    double from[3];
    rep->GetPoint1DisplayPosition(from);
    // Rounds the handle's display position to the nearest pixel.
    const int x0 = int(from[0] + 0.5), y0 = int(from[1] + 0.5);
    const vtkIdType id = frontPoint(leftData(), -2.6, 0.3);
    const double* target = leftData()->GetPoint(id);
    const auto t = displayPosition(renderer, target);
    // Hovering first, as a hand does before it presses.
    f.move(1, Qt::NoButton, x0 + 20, y0 + 20);
    f.move(1, Qt::NoButton, x0, y0);
    f.press(1, Qt::LeftButton, x0, y0);
    f.move(1, Qt::LeftButton, (x0 + t[0]) / 2, (y0 + t[1]) / 2);
    f.move(1, Qt::LeftButton, t[0], t[1]);
    f.release(1, Qt::LeftButton, t[0], t[1]);
    // The grabbed end lies on the front of the left sphere, under the cursor.
    int onTarget = 0;
    for (vtkLineRepresentation* line : lines(renderer))
        for (const double* p : {line->GetPoint1WorldPosition(), line->GetPoint2WorldPosition()})
        {
            // r is the distance from (-2,0,0). Within 0.02 of 1 puts the end on the unit sphere
            // there, p[2] > 0.5 puts it on the front, and the 0.1 bounds put it at the aimed
            // vertex.
            const double r = std::sqrt((p[0] + 2) * (p[0] + 2) + p[1] * p[1] + p[2] * p[2]);
            if (std::abs(r - 1.0) < 0.02 && p[2] > 0.5 && std::abs(p[0] - target[0]) < 0.1 &&
                std::abs(p[1] - target[1]) < 0.1)
                ++onTarget;
        }
    // Exactly one end of all the lines may pass these checks: the grabbed one.
    EXPECT_EQ(onTarget, 1);
}

INSTANTIATE_TEST_SUITE_P(SideBySideAndUpAndDown, NewView,
                         testing::Values(Qt::Horizontal, Qt::Vertical),
                         [](const testing::TestParamInfo<Qt::Orientation>& info)
                         { return info.param == Qt::Horizontal ? "SideBySide" : "UpAndDown"; });
