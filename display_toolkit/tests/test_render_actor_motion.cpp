#include "DisplayTestSupport.h"

#include <QApplication>
#include <QTest>

#include <vtkInteractorStyleJoystickActor.h>
#include <vtkInteractorStyleSwitch.h>
#include <vtkMatrix4x4.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <gtest/gtest.h>

namespace
{
// Flat green, and the dark green of its back faces: what a model cut open by a near
// plane shows of its inside.
const double front[3] = {0, 1, 0};
const double inside[3] = {0, 0.25, 0};

// A sphere seen from the front in view 0 and from its right side in view 1, both
// fitted to it; actor mode.
struct TwoViews
{
    TwoViews() : f(1000, 400)
    {
        id = f.addSphere("green", 0, 0, 0, 1, front[0], front[1], front[2]);
        f.widget()->splitSidebySide();
        f.invoke("TCameraInteractor", "handleActionViewRightTriggered");
        f.makeCurrent(0);
        f.invoke("TCameraInteractor", "handleActionViewFrontTriggered");
        f.activateInteractor("TActorInteractor");
        for (vtkRenderer* renderer : f.widget()->getRenderers())
            renderer->GetRenderWindow()->Render();
    }
    int frontPixels() const { return f.countPixels(1, front[0], front[1], front[2], 40); }
    int insidePixels() const { return f.countPixels(1, inside[0], inside[1], inside[2], 20); }
    std::array<int, 2> centreInView0() const
    {
        const double origin[3] = {0, 0, 0};
        return displayPosition(f.renderer(0), origin);
    }

    DisplayFixture f;
    int id = 0;
};
} // namespace

// Dragged in the front view toward the camera of the right view, the model comes
// nearer that camera than its near plane was: the right view must show it whole.
TEST(ActorMotion, AModelMovedTowardAnotherViewsCameraIsDrawnWholeThere)
{
    TwoViews v;
    const int before = v.frontPixels();
    ASSERT_GT(before, 1000);
    ASSERT_LT(v.insidePixels(), before / 50);
    const auto c = v.centreInView0();
    v.f.press(0, Qt::MiddleButton, c[0], c[1]);
    for (int step = 1; step <= 6; ++step)
    {
        v.f.move(0, Qt::MiddleButton, c[0] + 30 * step, c[1]);
        // Nearer the camera it grows; cut open, its front would give way to its inside.
        EXPECT_GE(v.frontPixels(), before * 9 / 10) << "step " << step;
        EXPECT_LT(v.insidePixels(), before / 50) << "step " << step;
    }
    // Far enough to have crossed the plane the right view was fitted with.
    EXPECT_GT(v.f.widget()->getAssemblyMatrix(v.id)->GetElement(0, 3), 1.3);
    v.f.release(0, Qt::MiddleButton, c[0] + 180, c[1]);
    EXPECT_GE(v.frontPixels(), before * 9 / 10);
    EXPECT_LT(v.insidePixels(), before / 50);
    // And it stays whole when the view draws again by itself.
    v.f.renderer(1)->GetRenderWindow()->Render();
    EXPECT_GE(v.frontPixels(), before * 9 / 10);
    EXPECT_LT(v.insidePixels(), before / 50);
}

// The joystick style moves the model on timer steps while the button is held: the
// other view follows each of them, not only the mouse moves.
TEST(ActorMotion, TheOtherViewFollowsAJoystickMotionBeforeTheRelease)
{
    TwoViews v;
    v.f.keyClick(0, Qt::Key_J);
    auto* style = vtkInteractorStyleSwitch::SafeDownCast(
        v.f.renderer(0)->GetRenderWindow()->GetInteractor()->GetInteractorStyle());
    ASSERT_TRUE(style);
    ASSERT_TRUE(vtkInteractorStyleJoystickActor::SafeDownCast(style->GetCurrentStyle()));
    const std::array<int, 4> start = v.f.colouredBox(1, front[0], front[1], front[2]);
    ASSERT_LT(start[0], start[2]);

    const auto c = v.centreInView0();
    v.f.press(0, Qt::MiddleButton, c[0], c[1]);
    v.f.move(0, Qt::MiddleButton, c[0], c[1] + 80);
    // The cursor rests; the timer steps go on.
    vtkMatrix4x4* m = v.f.widget()->getAssemblyMatrix(v.id);
    for (int wait = 0; wait < 100 && m->GetElement(1, 3) < 0.3; ++wait)
        QTest::qWait(50);
    const double rise = m->GetElement(1, 3);
    ASSERT_GT(rise, 0.3);
    // The right view shows the model where it is now: its centre, one unit of height up
    // or down, lies where that view projects the moved centre.
    const double moved[3] = {m->GetElement(0, 3), rise, m->GetElement(2, 3)};
    const auto expected = displayPosition(v.f.renderer(1), moved);
    const std::array<int, 4> now = v.f.colouredBox(1, front[0], front[1], front[2]);
    EXPECT_NEAR((now[1] + now[3]) / 2.0, expected[1], 4);
    EXPECT_GT(now[1], start[1] + 20);
    v.f.release(0, Qt::MiddleButton, c[0], c[1] + 80);
}
