/*
 * Exercises the camera interactor through DisplayFixture: each test sets up views and spheres,
 * then calls the interactor's slots by name or sends mouse and key events to a view. It then reads
 * back the camera, the document's selection, or the vtkVelaRangeSelectionStyle on that view's
 * interactor. The helpers reach the style through renderer, render window and interactor, and read
 * only the first node of a model's selection. Selection modes are switched by calling the toggled
 * slots with true, as a checked action would. Undo goes through the TDocumentSnapshotMananger
 * singleton, which one test deletes.
 */
#include "DisplayTestSupport.h"
#include "vtkVelaRangeSelectionStyle.h"

#include "ModalAutoCloser.h"
#include "TDocumentSnapshotMananger.h"

#include <QApplication>
#include <QVTKOpenGLNativeWidget.h>

#include <vtkCamera.h>
#include <vtkIdTypeArray.h>
#include <vtkInformation.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkSelection.h>
#include <vtkSelectionNode.h>

#include <gtest/gtest.h>

namespace
{
// Position indexes the fixture's renderers, so after a view closes the same position can name a
// different view.
vtkRenderWindowInteractor* interactorOf(DisplayFixture& f, int position)
{
    return f.renderer(position)->GetRenderWindow()->GetInteractor();
}

vtkVelaRangeSelectionStyle* styleOf(DisplayFixture& f, int position)
{
    // SafeDownCast yields null when the view carries some other style, so ASSERT_TRUE on the
    // result also checks the style's class.
    return vtkVelaRangeSelectionStyle::SafeDownCast(
        interactorOf(f, position)->GetInteractorStyle());
}

vtkIdTypeArray* selectedIds(TVelaDocument* doc, int id, int* fieldType = nullptr)
{
    // Returns null when the model has no selection or one with no nodes; fieldType is then left as
    // the caller set it, which is why callers start it at -1.
    vtkSelection* sel = doc->getPdgeModelSelection(id);
    if (!sel || sel->GetNumberOfNodes() == 0)
        return nullptr;
    if (fieldType)
        *fieldType = sel->GetNode(0)->GetFieldType();
    return vtkIdTypeArray::SafeDownCast(sel->GetNode(0)->GetSelectionList());
}

void setMode(DisplayFixture& f, const char* slot)
{
    QObject* camera = f.hosted("TCameraInteractor");
    // An ASSERT inside a void helper returns only from the helper, so a failed invoke is reported
    // but the calling test goes on.
    ASSERT_TRUE(QMetaObject::invokeMethod(camera, slot, Q_ARG(bool, true)));
}
} // namespace

TEST(CameraInteractor, IsTheActiveModeWithARangeStyleOnEveryView)
{
    DisplayFixture f;
    f.widget()->splitSidebySide();
    ASSERT_TRUE(styleOf(f, 0));
    ASSERT_TRUE(styleOf(f, 1));
    EXPECT_NE(styleOf(f, 0), styleOf(f, 1));
    f.makeCurrent(0);
    f.widget()->closeCurrentWindow();
    // Lets the events queued by the close run before the view ids are read.
    QApplication::processEvents();
    // Only id 1 remains, and it now sits at renderer position 0.
    ASSERT_EQ(f.widget()->getViewIds(), (QList<int>{1}));
    // The remaining view keeps its own style; a new split gets a new one.
    vtkVelaRangeSelectionStyle* kept = styleOf(f, 0);
    f.widget()->splitUpandDown();
    EXPECT_EQ(styleOf(f, 0), kept);
    ASSERT_TRUE(styleOf(f, 1));
    EXPECT_NE(styleOf(f, 1), kept);
}

TEST(CameraInteractor, StandardViewsAndZoomSteps)
{
    DisplayFixture f;
    f.addSphere("green", 0, 0, 0, 1, 0, 1, 0);
    vtkCamera* camera = f.widget()->getMainRenderer()->GetActiveCamera();
    struct Case
    {
        const char* slot;
        double direction[3];
        double up[3];
    };
    // Direction is the unit vector from focal point to camera position, so the front view puts the
    // camera on +Z looking toward -Z; top and bottom cannot keep +Y as view up, as it would be
    // parallel to that direction.
    const Case cases[] = {
        {"handleActionViewFrontTriggered", {0, 0, 1}, {0, 1, 0}},
        {"handleActionViewRearTriggered", {0, 0, -1}, {0, 1, 0}},
        {"handleActionViewLeftTriggered", {-1, 0, 0}, {0, 1, 0}},
        {"handleActionViewRightTriggered", {1, 0, 0}, {0, 1, 0}},
        {"handleActionViewTopTriggered", {0, 1, 0}, {0, 0, -1}},
        {"handleActionViewBottomTriggered", {0, -1, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases)
    {
        f.invoke("TCameraInteractor", c.slot);
        double position[3], focal[3];
        camera->GetPosition(position);
        camera->GetFocalPoint(focal);
        double d[3] = {position[0] - focal[0], position[1] - focal[1], position[2] - focal[2]};
        vtkMath::Normalize(d);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(d[i], c.direction[i], 1e-9) << c.slot;
            EXPECT_NEAR(camera->GetViewUp()[i], c.up[i], 1e-9) << c.slot;
        }
    }

    vtkVelaRangeSelectionStyle* style = styleOf(f, 0);
    // Reset gives view angle 30 and motion factor 10; zoom in divides both by 1.5 (angle 20,
    // factor about 6.67); zoom out multiplies the angle by 1.5 but the factor only by 1.1, so the
    // angle returns to 30 while the factor ends near 7.33, and a second zoom out gives 45.
    f.invoke("TCameraInteractor", "handleActionZoomResetTriggered");
    EXPECT_DOUBLE_EQ(camera->GetViewAngle(), 30.0);
    EXPECT_DOUBLE_EQ(style->GetMotionFactor(), 10.0);
    f.invoke("TCameraInteractor", "handleActionZoomInTriggered");
    EXPECT_NEAR(camera->GetViewAngle(), 20.0, 1e-9);
    EXPECT_NEAR(style->GetMotionFactor(), 10.0 / 1.5, 1e-9);
    f.invoke("TCameraInteractor", "handleActionZoomOutTriggered");
    EXPECT_NEAR(camera->GetViewAngle(), 30.0, 1e-9);
    EXPECT_NEAR(style->GetMotionFactor(), 10.0 / 1.5 * 1.1, 1e-9);
    f.invoke("TCameraInteractor", "handleActionZoomOutTriggered");
    EXPECT_NEAR(camera->GetViewAngle(), 45.0, 1e-9);
}

TEST(CameraInteractor, RightDragInvertsTheOutlineAndKeepsTheRectangle)
{
    DisplayFixture f;
    f.widget()->updateWidget();
    // Both pixels are read before the press, as the undisturbed background to compare with.
    const auto inside = f.pixel(0, 150, 150);
    const auto corner = f.pixel(0, 100, 80);
    f.press(0, Qt::RightButton, 100, 80);
    f.move(0, Qt::RightButton, 200, 220);
    const auto outline = f.pixel(0, 100, 80);
    const auto edge = f.pixel(0, 100, 150);
    for (int c = 0; c < 3; ++c)
    {
        // The rubber band is drawn by inverting colour: the corner becomes 255 minus its old value
        // while the inside at (150, 150) keeps its colour; (100, 150) on the left edge must change
        // too.
        EXPECT_EQ(outline[c], 255 - corner[c]);
        EXPECT_EQ(f.pixel(0, 150, 150)[c], inside[c]);
    }
    EXPECT_NE(edge[0], inside[0]);
    f.release(0, Qt::RightButton, 200, 220);
    vtkVelaRangeSelectionStyle* style = styleOf(f, 0);
    // After release the style still reports the corners in the coordinates given to press and
    // move, and is back in the no-interaction state.
    EXPECT_EQ(style->GetStartPosition()[0], 100);
    EXPECT_EQ(style->GetStartPosition()[1], 80);
    EXPECT_EQ(style->GetEndPosition()[0], 200);
    EXPECT_EQ(style->GetEndPosition()[1], 220);
    EXPECT_EQ(style->GetState(), VTKIS_NONE);
}

// The parameter moves the model 3 units along x through its assembly matrix, so the selection has
// to follow the actor's transform, not just the raw points.
class SelectionModes : public ::testing::TestWithParam<bool>
{
};

// Each mode over the right half of a sphere seen from the front, in place or moved.
TEST_P(SelectionModes, SelectWhatTheRectangleCovers)
{
    const bool moved = GetParam();
    DisplayFixture f(400, 400);
    const int id = f.addSphere("green", 0, 0, 0, 1, 0, 1, 0);
    const double shift = moved ? 3.0 : 0.0;
    f.widget()->getAssemblyMatrix(id)->SetElement(0, 3, shift);
    f.invoke("TCameraInteractor", "handleActionViewFrontTriggered");
    vtkRenderer* renderer = f.widget()->getMainRenderer();
    // The rectangle in display coordinates around the model's right half as shown.
    double centre[3] = {shift, 0, 0}, right[3] = {shift + 1.2, 1.2, 0};
    renderer->SetWorldPoint(centre[0], centre[1], centre[2], 1);
    renderer->WorldToDisplay();
    const double* c = renderer->GetDisplayPoint();
    // The left edge sits 3 pixels right of the projected centre and the bottom edge on the
    // centre's row; the opposite corner is the projection of (shift + 1.2, 1.2), beyond the unit
    // sphere.
    const int x0 = int(c[0]) + 3, y0 = int(c[1]);
    renderer->SetWorldPoint(right[0], right[1], right[2], 1);
    renderer->WorldToDisplay();
    const int x1 = int(renderer->GetDisplayPoint()[0]), y1 = int(renderer->GetDisplayPoint()[1]);
    // The document's points stay untransformed, so the checks below compare against x near 0 even
    // when the model is shifted.
    vtkPolyData* pd = f.document()->getPdgeModelPolyData(id);

    struct Mode
    {
        const char* slot;
        int fieldType;
        bool visibleOnly;
    };
    // All-modes select through the whole depth, visible-only modes just the facing surface; the
    // point checks tell them apart by whether any point with z below -0.3, on the sphere's back,
    // is picked.
    const Mode modes[] = {
        {"handleActionAllPointSelectionModeToggled", vtkSelectionNode::POINT, false},
        {"handleActionAllCellSelectionModeToggled", vtkSelectionNode::CELL, false},
        {"handleActionOnlyVisiblePointSelectionModeToggled", vtkSelectionNode::POINT, true},
        {"handleActionOnlyVisibleCellSelectionModeToggled", vtkSelectionNode::CELL, true},
    };
    for (const Mode& m : modes)
    {
        f.document()->setPdgeModelSelection(id, nullptr);
        // The active model is set to 0 before each drag and the sphere's id is expected after it,
        // so the drag itself must make the picked model active.
        f.document()->setActivePdge(0);
        setMode(f, m.slot);
        f.dragRight(0, x0, y0, x1, y1);
        int fieldType = -1;
        vtkIdTypeArray* ids = selectedIds(f.document(), id, &fieldType);
        ASSERT_TRUE(ids) << m.slot;
        EXPECT_EQ(fieldType, m.fieldType) << m.slot;
        EXPECT_GT(ids->GetNumberOfTuples(), 3) << m.slot;
        EXPECT_EQ(f.document()->getActivePdgeObjId(), id) << m.slot;
        // Cell ids index cells, not points, so only point selections are checked by coordinate.
        if (m.fieldType == vtkSelectionNode::POINT)
        {
            bool back = false;
            for (vtkIdType i = 0; i < ids->GetNumberOfTuples(); ++i)
            {
                const double* p = pd->GetPoint(ids->GetValue(i));
                EXPECT_GT(p[0], -0.01) << m.slot;
                EXPECT_GT(p[1], -0.2) << m.slot;
                back = back || p[2] < -0.3;
            }
            EXPECT_EQ(back, !m.visibleOnly) << m.slot;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(InPlaceAndMoved, SelectionModes, ::testing::Values(false, true));

TEST(CameraInteractor, RectangleOverNothingChangesNoSelection)
{
    DisplayFixture f;
    const int id = f.addSphere("green", 0, 0, 0, 1, 0, 1, 0);
    // The same slot runs before and after the sphere is made active; the selection after the
    // second call is the reference.
    f.invoke("TCameraInteractor", "handleActionInvertSelectionTriggered");
    f.document()->setActivePdge(id);
    f.invoke("TCameraInteractor", "handleActionInvertSelectionTriggered");
    vtkSelection* before = f.document()->getPdgeModelSelection(id);
    ASSERT_TRUE(before);
    // A rectangle in the view's corner over no model must leave the existing selection object in
    // place, the very same pointer.
    f.dragRight(0, 2, 2, 20, 20);
    EXPECT_EQ(f.document()->getPdgeModelSelection(id), before);
}

TEST(CameraInteractor, InvertTwiceRestoresTheInverseFlags)
{
    DisplayFixture f;
    const int id = f.addSphere("green", 0, 0, 0, 1, 0, 1, 0);
    f.document()->setActivePdge(id);
    f.invoke("TCameraInteractor", "handleActionInvertSelectionTriggered");
    vtkSelection* all = f.document()->getPdgeModelSelection(id);
    ASSERT_TRUE(all);
    ASSERT_EQ(all->GetNumberOfNodes(), 1u);
    EXPECT_EQ(all->GetNode(0)->GetFieldType(), vtkSelectionNode::POINT);
    // Inverting an empty selection gives a point node flagged INVERSE with an empty list, standing
    // for every point.
    EXPECT_EQ(all->GetNode(0)->GetProperties()->Get(vtkSelectionNode::INVERSE()), 1);
    EXPECT_EQ(all->GetNode(0)->GetSelectionList()->GetNumberOfTuples(), 0);
    // Everything selected is drawn as the selection.
    EXPECT_EQ(f.widget()->getAge(id).selectionPolyData->GetNumberOfPoints(),
              f.document()->getPdgeModelPolyData(id)->GetNumberOfPoints());
    f.invoke("TCameraInteractor", "handleActionInvertSelectionTriggered");
    vtkSelection* none = f.document()->getPdgeModelSelection(id);
    // The second invert installs a new selection object with the flag cleared rather than editing
    // the first.
    ASSERT_NE(none, all);
    EXPECT_EQ(none->GetNode(0)->GetProperties()->Get(vtkSelectionNode::INVERSE()), 0);
}

TEST(CameraInteractor, DeleteRemovesTheSelectionAndOneUndoRestoresIt)
{
    DisplayFixture f(400, 400);
    const int id = f.addSphere("green", 0, 0, 0, 1, 0, 1, 0);
    f.invoke("TCameraInteractor", "handleActionViewFrontTriggered");
    const vtkIdType before = f.document()->getPdgeModelPolyData(id)->GetNumberOfPoints();
    setMode(f, "handleActionAllCellSelectionModeToggled");
    // A cell selection over part of the sphere; Delete must cut those cells, keep some points, and
    // clear both the selection and its actor; one undo restores both.
    f.dragRight(0, 200, 100, 399, 399);
    ASSERT_TRUE(selectedIds(f.document(), id));
    f.makeCurrent(0);
    f.keyClick(0, Qt::Key_Delete);
    vtkPolyData* after = f.document()->getPdgeModelPolyData(id);
    EXPECT_LT(after->GetNumberOfPoints(), before);
    EXPECT_GT(after->GetNumberOfPoints(), 0);
    EXPECT_EQ(f.document()->getPdgeModelSelection(id), nullptr);
    EXPECT_EQ(f.widget()->getAge(id).modelSelActor, nullptr);

    TDocumentSnapshotMananger::getInst()->undo();
    EXPECT_EQ(f.document()->getPdgeModelPolyData(id)->GetNumberOfPoints(), before);
    EXPECT_TRUE(f.document()->getPdgeModelSelection(id));
}

TEST(CameraInteractor, DeleteWithoutSnapshotManagerStillDeletes)
{
    DisplayFixture f(400, 400);
    // With the singleton gone there is no snapshot to take, yet Delete must still act; the
    // inverted selection covers all points, so none remain.
    TDocumentSnapshotMananger::deleteInst();
    const int id = f.addSphere("green", 0, 0, 0, 1, 0, 1, 0);
    f.document()->setActivePdge(id);
    f.invoke("TCameraInteractor", "handleActionInvertSelectionTriggered");
    f.makeCurrent(0);
    f.keyClick(0, Qt::Key_Delete);
    EXPECT_EQ(f.document()->getPdgeModelPolyData(id)->GetNumberOfPoints(), 0);
}

TEST(CameraInteractor, LockedModelIsRefusedWithAMessageInAllPointsMode)
{
    DisplayFixture f(400, 400);
    const int id = f.addSphere("green", 0, 0, 0, 1, 0, 1, 0);
    // No mode is set here, so the drag runs in the interactor's starting mode; ModalAutoCloser
    // closes, counts and records each message box.
    f.document()->setPdgeLockFlag(id, true);
    f.invoke("TCameraInteractor", "handleActionViewFrontTriggered");
    ModalAutoCloser closer;
    f.dragRight(0, 150, 150, 250, 250);
    ASSERT_EQ(closer.count(), 1);
    EXPECT_EQ(closer.records()[0].title, "Camera Motion Interactor");
    EXPECT_EQ(closer.records()[0].text, "The current mesh is locked.");
    EXPECT_EQ(f.document()->getPdgeModelSelection(id), nullptr);
    // The visible-points mode only logs.
    setMode(f, "handleActionOnlyVisiblePointSelectionModeToggled");
    f.dragRight(0, 150, 150, 250, 250);
    EXPECT_EQ(closer.count(), 1);
    EXPECT_EQ(f.document()->getPdgeModelSelection(id), nullptr);
}

// A split makes the new view current and gives it the keyboard; a right-drag in the old
// view still selects there, with that view's rectangle and camera.
TEST(CameraInteractor, RightDragInTheOldViewAfterASplitSelectsAsBefore)
{
    DisplayFixture f(800, 400);
    const int id = f.addSphere("green", 0, 0, 0, 1, 0, 1, 0);
    f.invoke("TCameraInteractor", "handleActionViewFrontTriggered");
    // Qt gives keyboard focus only inside the active window, so the hasFocus check below needs
    // this.
    QApplication::setActiveWindow(f.widget()->window());
    // The rectangle around the model as the old view shows it.
    auto around = [&f]()
    {
        // Projects the world corners (-1.3, -1.3) and (1.3, 1.3), just outside the unit sphere,
        // through view 0's renderer; r holds bottom-left x, y then top-right x, y.
        vtkRenderer* renderer = f.renderer(0);
        std::array<int, 4> r;
        for (int corner = 0; corner < 2; ++corner)
        {
            const double s = corner == 0 ? -1.3 : 1.3;
            renderer->SetWorldPoint(s, s, 0, 1);
            renderer->WorldToDisplay();
            r[2 * corner] = int(renderer->GetDisplayPoint()[0]);
            r[2 * corner + 1] = int(renderer->GetDisplayPoint()[1]);
        }
        return r;
    };
    auto selected = [&f, id]()
    {
        vtkIdTypeArray* ids = selectedIds(f.document(), id);
        return ids ? ids->GetNumberOfTuples() : 0;
    };
    std::array<int, 4> r = around();
    f.dragRight(0, r[0], r[1], r[2], r[3]);
    const vtkIdType before = selected();
    ASSERT_GT(before, 0);

    f.widget()->splitSidebySide();
    QApplication::processEvents();
    EXPECT_EQ(f.widget()->getCurrentViewId(), 1);
    EXPECT_TRUE(f.view(1)->hasFocus());
    // Recomputed because the split narrows view 0 and moves where the sphere appears in it.
    r = around();
    // Two rounds check that the first drag after the split and a repeat both pick as many ids as
    // before it.
    for (int round = 0; round < 2; ++round)
    {
        f.document()->setPdgeModelSelection(id, nullptr);
        f.dragRight(0, r[0], r[1], r[2], r[3]);
        EXPECT_EQ(selected(), before) << round;
        // The press made the old view current.
        EXPECT_EQ(f.widget()->getCurrentViewId(), 0) << round;
    }
    // Visible points: picked through the old view's camera as well.
    setMode(f, "handleActionOnlyVisiblePointSelectionModeToggled");
    // View 1 is made current first, so the drag has to switch back to view 0 and pick through that
    // view's camera.
    f.makeCurrent(1);
    f.document()->setPdgeModelSelection(id, nullptr);
    f.dragRight(0, r[0], r[1], r[2], r[3]);
    EXPECT_GT(selected(), 3);
}
