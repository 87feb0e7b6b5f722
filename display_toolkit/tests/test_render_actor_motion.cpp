#include "DisplayTestSupport.h"

#include "ModalAutoCloser.h"

#include "TDocumentSnapshotMananger.h"

#include <QApplication>
#include <QDir>
#include <QTest>

#include <vtkAssembly.h>
#include <vtkInteractorStyleJoystickActor.h>
#include <vtkInteractorStyleSwitch.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPNGWriter.h>
#include <vtkPolyData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkWindowToImageFilter.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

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

namespace
{
// Three spheres of radius 10 at x = 0, 100 and 200, green, blue and red, arranged side
// by side and fitted in the view; the document as saved.
struct Arranged
{
    Arranged() : f(900, 300)
    {
        ids = {f.addSphere("a", 0, 0, 0, 10, 0, 1, 0), f.addSphere("b", 100, 0, 0, 10, 0, 0, 1),
               f.addSphere("c", 200, 0, 0, 10, 1, 0, 0)};
        f.document()->setModified(false);
        for (const int id : ids)
            data.append(f.document()->getPdgeModelPolyData(id));
        f.activateInteractor("TPDArrangeRendererDecorator");
        f.invoke("TCameraInteractor", "handleActionResetViewTriggered");
        render();
    }
    void render() const { f.renderer(0)->GetRenderWindow()->Render(); }
    // For a look by eye: the view as a PNG in $DISPLAY_TEST_SCREENS, when set.
    void saveScreen(const std::string& stem) const
    {
        const char* folder = std::getenv("DISPLAY_TEST_SCREENS");
        if (!folder)
            return;
        QDir().mkpath(folder);
        render();
        vtkNew<vtkWindowToImageFilter> grab;
        grab->SetInput(f.renderer(0)->GetRenderWindow());
        grab->ReadFrontBufferOff();
        grab->Update();
        vtkNew<vtkPNGWriter> writer;
        writer->SetInputConnection(grab->GetOutputPort());
        writer->SetFileName((std::string(folder) + "/arranged_" + stem + ".png").c_str());
        writer->Write();
    }
    vtkMatrix4x4* shown(int i) const { return f.widget()->getAssemblyMatrix(ids[i]); }
    // Every model drawn, in the view too, just where its data are.
    void expectDrawnAtTheirData(const std::string& stem) const
    {
        f.invoke("TCameraInteractor", "handleActionResetViewTriggered");
        saveScreen(stem);
        render();
        const double colours[3][3] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
        for (int i = 0; i < 3; ++i)
        {
            vtkAssembly* assembly = f.widget()->getAssembly(ids[i]);
            EXPECT_TRUE(isIdentity(assembly->GetMatrix())) << i;
            const double* want = f.document()->getPdgeModelPolyData(ids[i])->GetBounds();
            const double* got = assembly->GetBounds();
            for (int k = 0; k < 6; ++k)
                EXPECT_NEAR(got[k], want[k], 1e-9) << i << ", " << k;
            const double centre[3] = {(want[0] + want[1]) / 2, (want[2] + want[3]) / 2,
                                      (want[4] + want[5]) / 2};
            const auto at = displayPosition(f.renderer(0), centre);
            const auto rgb = f.pixel(0, at[0], at[1]);
            for (int c = 0; c < 3; ++c)
                if (colours[i][c] > 0)
                    EXPECT_GT(rgb[c], 100) << i << ", " << c;
                else
                    EXPECT_LT(rgb[c], 60) << i << ", " << c;
        }
    }

    DisplayFixture f;
    QList<int> ids;
    QList<vtkPolyData*> data;
};

void copyOf(vtkMatrix4x4* m, vtkMatrix4x4* into)
{
    into->DeepCopy(m);
}

bool sameMatrix(vtkMatrix4x4* a, vtkMatrix4x4* b)
{
    for (int i = 0; i < 16; ++i)
        if (a->GetElement(i / 4, i % 4) != b->GetElement(i / 4, i % 4))
            return false;
    return true;
}
} // namespace

// Passing through the actor mode without a drag leaves data, the modified flag and the
// undo history alone, and the arrangement where it was.
TEST(ActorMotion, AnArrangementPassesThroughTheActorModeAsADisplayChange)
{
    Arranged t;
    std::array<vtkNew<vtkMatrix4x4>, 3> before;
    for (int i = 0; i < 3; ++i)
        copyOf(t.shown(i), before[i]);
    // W is about 60: placed at about -50, -10 and 30, each well left of its data.
    for (int i = 0; i < 3; ++i)
        EXPECT_LT(before[i]->GetElement(0, 3), -40) << i;
    t.f.activateInteractor("TActorInteractor");
    t.f.activateInteractor("TCameraInteractor");
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(t.f.document()->getPdgeModelPolyData(t.ids[i]), t.data[i]) << i;
        EXPECT_TRUE(sameMatrix(t.shown(i), before[i])) << i;
    }
    EXPECT_FALSE(t.f.document()->isModified());
    EXPECT_FALSE(TDocumentSnapshotMananger::getInst()->canUndo());
    // The actor mode's reset drops what the operator moved, not the arrangement.
    t.shown(0)->SetElement(1, 3, 3.0);
    t.f.invoke("TActorInteractor", "handleActionResetActorMatrixTriggered");
    EXPECT_TRUE(sameMatrix(t.shown(0), before[0]));
    t.f.activateInteractor("TPDArrangeRendererDecorator");
    t.expectDrawnAtTheirData("undragged_off");
}

// A real drag of one arranged model, a pan and a turn: leaving the mode moves that
// model's data by the drag alone, as it is shown, and no other model's.
TEST(ActorMotion, LeavingTheActorModeBakesTheDragAloneOfAnArrangedModel)
{
    Arranged t;
    t.saveScreen("on");
    const int b = 1;
    std::array<vtkNew<vtkMatrix4x4>, 3> arranged;
    for (int i = 0; i < 3; ++i)
        copyOf(t.shown(i), arranged[i]);
    t.f.activateInteractor("TActorInteractor");
    t.render();
    const double c4[4] = {100, 0, 0, 1};
    double shownCentre[4];
    arranged[b]->MultiplyPoint(c4, shownCentre);
    const auto c = displayPosition(t.f.renderer(0), shownCentre);
    t.f.press(0, Qt::MiddleButton, c[0], c[1]);
    t.f.move(0, Qt::MiddleButton, c[0] + 20, c[1]);
    t.f.move(0, Qt::MiddleButton, c[0] + 40, c[1] + 30);
    t.f.release(0, Qt::MiddleButton, c[0] + 40, c[1] + 30);
    t.f.press(0, Qt::LeftButton, c[0] + 40, c[1] + 30);
    t.f.move(0, Qt::LeftButton, c[0] + 50, c[1] + 40);
    t.f.move(0, Qt::LeftButton, c[0] + 70, c[1] + 40);
    t.f.release(0, Qt::LeftButton, c[0] + 70, c[1] + 40);
    t.saveScreen("dragged");
    vtkNew<vtkMatrix4x4> dragged;
    copyOf(t.shown(b), dragged);
    // Moved and turned; the other two not at all.
    EXPECT_GT(dragged->GetElement(0, 3) - arranged[b]->GetElement(0, 3), 1.0);
    EXPECT_LT(dragged->GetElement(0, 0), 1 - 1e-3);
    for (const int i : {0, 2})
        EXPECT_TRUE(sameMatrix(t.shown(i), arranged[i])) << i;
    vtkNew<vtkPolyData> original;
    original->DeepCopy(t.data[b]);

    t.f.activateInteractor("TCameraInteractor");
    t.saveScreen("dragged_baked");
    for (const int i : {0, 2})
    {
        EXPECT_EQ(t.f.document()->getPdgeModelPolyData(t.ids[i]), t.data[i]) << i;
        EXPECT_TRUE(sameMatrix(t.shown(i), arranged[i])) << i;
    }
    // Still arranged, b is shown where the drag left it; its data are the drag of the
    // old data, with no trace of the arrangement.
    EXPECT_TRUE(sameMatrix(t.shown(b), arranged[b]));
    vtkPolyData* baked = t.f.document()->getPdgeModelPolyData(t.ids[b]);
    ASSERT_NE(baked, t.data[b]);
    ASSERT_EQ(baked->GetNumberOfPoints(), original->GetNumberOfPoints());
    double worst = 0;
    for (vtkIdType p = 0; p < baked->GetNumberOfPoints(); ++p)
    {
        const double* old = original->GetPoint(p);
        const double o4[4] = {old[0], old[1], old[2], 1};
        double was[4], now[4];
        dragged->MultiplyPoint(o4, was);
        const double* n = baked->GetPoint(p);
        const double n4[4] = {n[0], n[1], n[2], 1};
        arranged[b]->MultiplyPoint(n4, now);
        for (int k = 0; k < 3; ++k)
            worst = std::max(worst, std::fabs(now[k] - was[k]));
    }
    EXPECT_LT(worst, 1e-4);
    EXPECT_TRUE(t.f.document()->isModified());

    t.f.activateInteractor("TPDArrangeRendererDecorator");
    t.expectDrawnAtTheirData("dragged_off");
    // One undo step, for b alone.
    TDocumentSnapshotMananger* snapshots = TDocumentSnapshotMananger::getInst();
    ASSERT_TRUE(snapshots->canUndo());
    snapshots->undo();
    EXPECT_FALSE(snapshots->canUndo());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(t.f.document()->getPdgeModelPolyData(t.ids[i]), t.data[i]) << i;
}

// The point-pair mode shows a model moved as the operator moves it; leaving the mode
// drops that movement and keeps the arrangement, as the actor mode's reset does.
TEST(ActorMotion, LeavingThePointPairModeKeepsTheArrangement)
{
    Arranged t;
    std::array<vtkNew<vtkMatrix4x4>, 3> before;
    for (int i = 0; i < 3; ++i)
        copyOf(t.shown(i), before[i]);
    {
        // Three models: the mode says it takes two, and still shows the movement.
        ModalAutoCloser closer;
        t.f.activateInteractor("TPointPairSelectionInteractor");
        EXPECT_EQ(closer.count(), 1);
    }
    t.shown(1)->SetElement(1, 3, t.shown(1)->GetElement(1, 3) + 3.0);
    t.f.activateInteractor("TCameraInteractor");
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(sameMatrix(t.shown(i), before[i])) << i;
        EXPECT_EQ(t.f.document()->getPdgeModelPolyData(t.ids[i]), t.data[i]) << i;
    }
    EXPECT_FALSE(t.f.document()->isModified());
    EXPECT_FALSE(TDocumentSnapshotMananger::getInst()->canUndo());
    t.f.activateInteractor("TPDArrangeRendererDecorator");
    t.expectDrawnAtTheirData("point_pair_mode_left_off");
}
