/*
 * Drives the render widget's actor and point-pair interactors through simulated mouse and key
 * input on a DisplayFixture, then checks documents, assembly matrices, line widgets and the undo
 * history. Actor tests check that a drag moves a model in every view, and that leaving the mode
 * bakes the move into new poly data with one undo step per moved model. Point-pair tests check the
 * three line widgets: their starting ends, how they follow view splits and closes, and the
 * selections their pairs make on two visible, unlocked models. They also check that pairs drop any
 * end whose model is deleted, replaced, baked or moved to another document. The enabled line
 * widgets are found by scanning the view interactor's observers.
 */
#include "DisplayTestSupport.h"

#include "ModalAutoCloser.h"
#include "TDocumentSnapshotMananger.h"
#include "TPointPairSelectionInteractor.h"
#include "TVelaInteractor.h"
#include "TVelaRendererDecorator.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QVTKOpenGLNativeWidget.h>

#include <vtkAbstractWidget.h>
#include <vtkAssembly.h>
#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkCommand.h>
#include <vtkLineWidget2.h>
#include <vtkIdTypeArray.h>
#include <vtkInteractorStyleSwitch.h>
#include <vtkInteractorStyleTrackballActor.h>
#include <vtkInteractorStyleTrackballCamera.h>
#include <vtkLineRepresentation.h>
#include <vtkMatrix4x4.h>
#include <vtkPointHandleRepresentation3D.h>
#include <vtkPolyData.h>
#include <vtkPropCollection.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkSelection.h>
#include <vtkSelectionNode.h>

#include <gtest/gtest.h>

#include <string>

namespace
{
// The line widgets switched on in a view, found through the observers they put on
// the view's interactor (each widget's callback carries the widget).
struct WidgetHandler : vtkAbstractWidget
{
    // The subclass exists only to reach the address of vtkAbstractWidget's protected static event
    // handler. Observers carrying this callback are a widget's event observers.
    static auto handler() { return &vtkAbstractWidget::ProcessEventsHandler; }
};

// Only observer tags 1 to 4095 are looked up; tags with no command return null and are skipped. A
// widget can observe several events, so each widget is kept only once.
QList<vtkLineWidget2*> enabledLineWidgets(vtkRenderWindowInteractor* interactor)
{
    QList<vtkLineWidget2*> found;
    for (unsigned long tag = 1; tag < 4096; ++tag)
    {
        auto* command = vtkCallbackCommand::SafeDownCast(interactor->GetCommand(tag));
        if (!command || command->Callback != WidgetHandler::handler())
            continue;
        auto* w =
            vtkLineWidget2::SafeDownCast(static_cast<vtkObjectBase*>(command->GetClientData()));
        if (w && !found.contains(w))
            found.append(w);
    }
    return found;
}
} // namespace

// A middle-button drag in actor mode in view 0 must translate the model, give both views'
// assemblies the same matrix, and show the model's colour at the moved spot in view 1.
TEST(ActorInteractor, DragInOneViewMovesTheModelInBoth)
{
    DisplayFixture f(600, 300);
    const int id = f.addSphere("green", 0, 0, 0, 1, 0, 1, 0);
    f.widget()->splitSidebySide();
    f.makeCurrent(0);
    f.activateInteractor("TActorInteractor");
    f.invoke("TCameraInteractor", "handleActionResetViewTriggered");
    vtkRenderer* renderer = f.renderer(0);
    const double centre[3] = {0, 0, 0};
    // The press starts on the sphere's centre as projected into view 0.
    const auto c = displayPosition(renderer, centre);
    const int before = f.countPixels(1, 0, 1, 0);
    f.press(0, Qt::MiddleButton, c[0], c[1]);
    f.move(0, Qt::MiddleButton, c[0] + 10, c[1]);
    f.move(0, Qt::MiddleButton, c[0] + 40, c[1] + 30);
    f.release(0, Qt::MiddleButton, c[0] + 40, c[1] + 30);
    vtkMatrix4x4* m = f.widget()->getAssemblyMatrix(id);
    EXPECT_GT(m->GetElement(0, 3), 0.1);
    EXPECT_GT(m->GetElement(1, 3), 0.1);
    const TRWActorGroupElement age = f.widget()->getAge(id);
    vtkNew<vtkMatrix4x4> m0, m1;
    age.assemblies[0]->GetMatrix(m0);
    age.assemblies[1]->GetMatrix(m1);
    // i/4 and i%4 walk the 4×4 matrix row by row; for example, i = 6 is row 1, column 2.
    for (int i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ(m0->GetElement(i / 4, i % 4), m1->GetElement(i / 4, i % 4));
    // The other view shows the model where it moved to.
    f.widget()->updateWidget();
    // Only the x and y translation is used; the projected point in view 1 should then fall on the
    // green sphere (G > 200, R < 60).
    double moved[3] = {m->GetElement(0, 3), m->GetElement(1, 3), 0};
    const auto p = displayPosition(f.renderer(1), moved);
    const auto pixel = f.pixel(1, p[0], p[1]);
    EXPECT_GT(pixel[1], 200);
    EXPECT_LT(pixel[0], 60);
    Q_UNUSED(before);
}

// Setting the assembly matrix directly stands in for a drag. Switching back to the camera
// interactor must replace the moved model's data with data shifted by 2 in x and reset its matrix
// to identity.
TEST(ActorInteractor, LeavingTheModeBakesMovedModelsWithOneUndoStepEach)
{
    DisplayFixture f;
    const int moved = f.addSphere("moved", 0, 0, 0, 1, 0, 1, 0);
    const int still = f.addSphere("still", 5, 0, 0, 1, 0, 0, 1);
    f.document()->setModified(false);
    vtkPolyData* stillData = f.document()->getPdgeModelPolyData(still);
    vtkPolyData* original = f.document()->getPdgeModelPolyData(moved);
    f.activateInteractor("TActorInteractor");
    f.widget()->getAssemblyMatrix(moved)->SetElement(0, 3, 2.0);
    f.activateInteractor("TCameraInteractor");

    vtkPolyData* baked = f.document()->getPdgeModelPolyData(moved);
    ASSERT_NE(baked, original);
    // The baked data's minimum x is the original's plus the 2.0 translation.
    EXPECT_NEAR(baked->GetBounds()[0], original->GetBounds()[0] + 2.0, 1e-6);
    EXPECT_TRUE(isIdentity(f.widget()->getAssemblyMatrix(moved)));
    // The unmoved model keeps its data and takes no undo step.
    EXPECT_EQ(f.document()->getPdgeModelPolyData(still), stillData);
    TDocumentSnapshotMananger* snapshots = TDocumentSnapshotMananger::getInst();
    ASSERT_TRUE(snapshots->canUndo());
    snapshots->undo();
    EXPECT_EQ(f.document()->getPdgeModelPolyData(moved), original);
    // Exactly one undo step was made: the unmoved model added none.
    EXPECT_FALSE(snapshots->canUndo());

    // Nothing moved: leaving the mode changes nothing.
    f.activateInteractor("TActorInteractor");
    f.activateInteractor("TCameraInteractor");
    EXPECT_FALSE(snapshots->canUndo());
    EXPECT_EQ(f.document()->getPdgeModelPolyData(moved), original);
}

// Only W is checked as a non-switch key: it must leave the surface representation as it was. C and
// A must switch between the camera and actor trackball styles.
TEST(ActorInteractor, KeepsOnlyTheStyleSwitchKeys)
{
    DisplayFixture f;
    const int id = f.addSphere("green", 0, 0, 0, 1, 0, 1, 0);
    f.activateInteractor("TActorInteractor");
    f.makeCurrent(0);
    auto* style = vtkInteractorStyleSwitch::SafeDownCast(
        f.renderer(0)->GetRenderWindow()->GetInteractor()->GetInteractorStyle());
    ASSERT_TRUE(style);
    EXPECT_TRUE(vtkInteractorStyleTrackballActor::SafeDownCast(style->GetCurrentStyle()));
    QTest::keyClick(f.view(0), Qt::Key_W, Qt::NoModifier);
    EXPECT_EQ(f.document()->getPdgeModelProperty(id)->GetRepresentation(), VTK_SURFACE);
    QTest::keyClick(f.view(0), Qt::Key_C, Qt::NoModifier);
    EXPECT_TRUE(vtkInteractorStyleTrackballCamera::SafeDownCast(style->GetCurrentStyle()));
    QTest::keyClick(f.view(0), Qt::Key_A, Qt::NoModifier);
    EXPECT_TRUE(vtkInteractorStyleTrackballActor::SafeDownCast(style->GetCurrentStyle()));
}

// With one visible model, activation shows one warning, closed by ModalAutoCloser, but still adds
// the three lines. Switching to the camera interactor removes them.
TEST(PointPairInteractor, WarnsUnlessTwoModelsAreVisibleAndStillShowsTheLines)
{
    DisplayFixture f;
    f.addSphere("one", 0, 0, 0, 1, 0, 1, 0);
    ModalAutoCloser closer;
    f.activateInteractor("TPointPairSelectionInteractor");
    ASSERT_EQ(closer.count(), 1);
    EXPECT_EQ(closer.records()[0].text, "Only 2 visible models are allowed.");
    EXPECT_EQ(closer.records()[0].title, "Point Pair Selection");
    EXPECT_EQ(lines(f.renderer(0)).size(), 3);
    f.activateInteractor("TCameraInteractor");
    EXPECT_EQ(lines(f.renderer(0)).size(), 0);
}

// The two unit spheres at x = ±2 span x from -3 to 3, which is where the lines start. The three
// lines sit at y -0.5, 0 and 0.5.
TEST(PointPairInteractor, LinesStartAcrossTheViewAndFollowSplits)
{
    DisplayFixture f;
    f.addSphere("a", -2, 0, 0, 1, 0, 1, 0);
    f.addSphere("b", 2, 0, 0, 1, 0, 0, 1);
    f.activateInteractor("TPointPairSelectionInteractor");
    QList<vtkLineRepresentation*> reps = lines(f.renderer(0));
    ASSERT_EQ(reps.size(), 3);
    QList<double> ys;
    for (vtkLineRepresentation* rep : reps)
    {
        EXPECT_NEAR(rep->GetPoint1WorldPosition()[0], -3.0, 0.01);
        EXPECT_NEAR(rep->GetPoint2WorldPosition()[0], 3.0, 0.01);
        ys.append(rep->GetPoint1WorldPosition()[1]);
    }
    EXPECT_NEAR(ys[0], -0.5, 0.01);
    EXPECT_NEAR(ys[1], 0.0, 1e-6);
    EXPECT_NEAR(ys[2], 0.5, 0.01);
    // A new view's lines take the ends of the same slots.
    f.widget()->splitSidebySide();
    QList<vtkLineRepresentation*> added = lines(f.renderer(1));
    ASSERT_EQ(added.size(), 3);
    for (int j = 0; j < 3; ++j)
        EXPECT_DOUBLE_EQ(added[j]->GetPoint1WorldPosition()[1], ys[j]);
    f.makeCurrent(0);
    // Closing view 0 leaves one view, which renderer(0) then reaches, and that view still has its
    // three lines.
    f.widget()->closeCurrentWindow();
    QApplication::processEvents();
    EXPECT_EQ(lines(f.renderer(0)).size(), 3);
    // Later activations keep the ends.
    reps = lines(f.renderer(0));
    // An end moved by hand must survive leaving and reactivating the mode.
    double moved[3] = {-2, 0.7, 1};
    reps[0]->SetPoint1WorldPosition(moved);
    f.activateInteractor("TCameraInteractor");
    f.activateInteractor("TPointPairSelectionInteractor");
    EXPECT_DOUBLE_EQ(lines(f.renderer(0))[0]->GetPoint1WorldPosition()[1], 0.7);
}

// Slot 1's first end goes on B and its second on A. The selection still pairs it as A to B. No
// selection exists until the third pair is complete.
TEST(PointPairInteractor, ThreePairsOneReversedSelectCorrespondingPoints)
{
    DisplayFixture f(500, 400);
    const int a = f.addSphere("a", -2, 0, 0, 1, 0, 1, 0);
    const int b = f.addSphere("b", 2, 0, 0, 1, 0, 0, 1);
    f.invoke("TCameraInteractor", "handleActionViewFrontTriggered");
    f.activateInteractor("TPointPairSelectionInteractor");
    QList<vtkLineRepresentation*> reps = lines(f.renderer(0));
    ASSERT_EQ(reps.size(), 3);
    vtkPolyData* pdA = f.document()->getPdgeModelPolyData(a);
    vtkPolyData* pdB = f.document()->getPdgeModelPolyData(b);
    // Targets on the front of each sphere; slot 1 is drawn from B to A.
    const double targetsA[3][2] = {{-2.3, 0.4}, {-1.7, -0.3}, {-2.0, 0.0}};
    const double targetsB[3][2] = {{2.4, 0.2}, {1.8, 0.5}, {2.0, -0.5}};
    QList<vtkIdType> wantA, wantB;
    for (int slot = 0; slot < 3; ++slot)
    {
        const vtkIdType ia = frontPoint(pdA, targetsA[slot][0], targetsA[slot][1]);
        const vtkIdType ib = frontPoint(pdB, targetsB[slot][0], targetsB[slot][1]);
        wantA.append(ia);
        wantB.append(ib);
        const bool reversed = slot == 1;
        f.dragLineEnd(0, reps[slot], 0, reversed ? pdB->GetPoint(ib) : pdA->GetPoint(ia));
        f.dragLineEnd(0, reps[slot], 1, reversed ? pdA->GetPoint(ia) : pdB->GetPoint(ib));
        if (slot < 2)
            EXPECT_EQ(f.document()->getPdgeModelSelection(a), nullptr);
    }
    EXPECT_EQ(selectionIds(f.document(), a), wantA);
    EXPECT_EQ(selectionIds(f.document(), b), wantB);
}

TEST(PointPairInteractor, DraggedEndSticksToTheSurfaceUnderTheCursor)
{
    DisplayFixture f(500, 400);
    const int a = f.addSphere("a", -2, 0, 0, 1, 0, 1, 0);
    f.addSphere("b", 2, 0, 0, 1, 0, 0, 1);
    f.invoke("TCameraInteractor", "handleActionViewFrontTriggered");
    f.activateInteractor("TPointPairSelectionInteractor");
    vtkLineRepresentation* rep = lines(f.renderer(0)).value(1);
    ASSERT_TRUE(rep);
    f.widget()->updateWidget();
    double end[3];
    rep->GetPoint1DisplayPosition(end);
    const int x0 = int(end[0] + 0.5), y0 = int(end[1] + 0.5);
    const double target[3] = {-2.2, 0.3, 0.9};
    const auto t = displayPosition(f.renderer(0), target);
    // Hovering first, as a hand does before it presses.
    f.move(0, Qt::NoButton, x0 + 20, y0 + 20);
    f.move(0, Qt::NoButton, x0, y0);
    f.press(0, Qt::LeftButton, x0, y0);
    f.move(0, Qt::LeftButton, (x0 + t[0]) / 2, (y0 + t[1]) / 2);
    f.move(0, Qt::LeftButton, t[0], t[1]);
    f.release(0, Qt::LeftButton, t[0], t[1]);
    // The grabbed end now lies on the front of sphere a, under the cursor.
    int onSurface = 0;
    for (vtkLineRepresentation* line : lines(f.renderer(0)))
        for (const double* p : {line->GetPoint1WorldPosition(), line->GetPoint2WorldPosition()})
        {
            const double r = std::sqrt((p[0] + 2) * (p[0] + 2) + p[1] * p[1] + p[2] * p[2]);
            if (std::abs(r - 1.0) < 0.02 && p[2] > 0.5 && std::abs(p[0] - target[0]) < 0.1 &&
                std::abs(p[1] - target[1]) < 0.1)
                ++onSurface;
        }
    EXPECT_EQ(onSurface, 1);
    // Only one end moved, so no pair is complete and no selection exists.
    EXPECT_EQ(f.document()->getPdgeModelSelection(a), nullptr);
}

TEST(PointPairInteractor, LockedModelsAreRefused)
{
    DisplayFixture f(500, 400);
    const int a = f.addSphere("a", -2, 0, 0, 1, 0, 1, 0);
    const int b = f.addSphere("b", 2, 0, 0, 1, 0, 0, 1);
    // Locking b makes the completed pairs raise one warning and leave both models without a
    // selection.
    f.document()->setPdgeLockFlag(b, true);
    f.invoke("TCameraInteractor", "handleActionViewFrontTriggered");
    f.activateInteractor("TPointPairSelectionInteractor");
    ModalAutoCloser closer;
    f.dragFrontPairs(a, b);
    ASSERT_EQ(closer.count(), 1);
    EXPECT_EQ(closer.records()[0].text, "Selected meshes are locked.");
    EXPECT_EQ(f.document()->getPdgeModelSelection(a), nullptr);
    EXPECT_EQ(f.document()->getPdgeModelSelection(b), nullptr);
}

// After the first view closes, the remaining view's line widgets sit at new list
// positions: their own end-of-interaction events still make the pairs.
TEST(PointPairInteractor, LinesOfARemainingViewStillPairAfterAnEarlierViewCloses)
{
    // After view 0 closes, the remaining view's widgets are found through its interactor's
    // observers rather than through lines(). Each is dragged to its own pair of front points.
    DisplayFixture f(500, 400);
    const int a = f.addSphere("a", -2, 0, 0, 1, 0, 1, 0);
    const int b = f.addSphere("b", 2, 0, 0, 1, 0, 0, 1);
    f.invoke("TCameraInteractor", "handleActionViewFrontTriggered");
    f.activateInteractor("TPointPairSelectionInteractor");
    f.widget()->splitSidebySide();
    f.makeCurrent(0);
    ASSERT_EQ(f.widget()->getCurrentViewId(), 0);
    f.widget()->closeCurrentWindow();
    QApplication::processEvents();
    ASSERT_EQ(f.widget()->getViewIds(), (QList<int>{1}));
    f.widget()->resize(500, 400);
    QApplication::processEvents();
    f.invoke("TCameraInteractor", "handleActionViewFrontTriggered");
    vtkRenderWindowInteractor* interactor = f.renderer(0)->GetRenderWindow()->GetInteractor();
    const QList<vtkLineWidget2*> widgets = enabledLineWidgets(interactor);
    ASSERT_EQ(widgets.size(), 3);
    vtkPolyData* pdA = f.document()->getPdgeModelPolyData(a);
    vtkPolyData* pdB = f.document()->getPdgeModelPolyData(b);
    QList<vtkIdType> wantA, wantB;
    for (int j = 0; j < 3; ++j)
    {
        // For j = 0, 1, 2, the ends on A are at x -2.3, -2.0, -1.7 and y -0.3, 0, 0.3. The ends on
        // B are at x 2.3, 2.0, 1.7 and y 0.4, 0.1, -0.2.
        const vtkIdType ia = frontPoint(pdA, -2.0 + 0.3 * (j - 1), 0.3 * j - 0.3);
        const vtkIdType ib = frontPoint(pdB, 2.0 - 0.3 * (j - 1), 0.4 - 0.3 * j);
        auto* rep = vtkLineRepresentation::SafeDownCast(widgets[j]->GetRepresentation());
        f.dragLineEnd(0, rep, 0, pdA->GetPoint(ia));
        f.dragLineEnd(0, rep, 1, pdB->GetPoint(ib));
        wantA.append(ia);
        wantB.append(ib);
    }
    // Pair order follows the slots, which the widgets found here need not follow.
    QList<vtkIdType> gotA = selectionIds(f.document(), a);
    QList<vtkIdType> gotB = selectionIds(f.document(), b);
    ASSERT_EQ(gotA.size(), 3);
    ASSERT_EQ(gotB.size(), 3);
    for (int j = 0; j < 3; ++j)
    {
        // Each wanted A point is looked up in the selection, and the B point at the same position
        // must be its partner.
        const int at = gotA.indexOf(wantA[j]);
        ASSERT_GE(at, 0) << j;
        EXPECT_EQ(gotB[at], wantB[j]) << j;
    }
}

// After a split the new view is current; the old view's lines still pick through the
// old view's camera.
TEST(PointPairInteractor, LineEndInTheOldViewAfterASplitPicksInThatView)
{
    // The split makes view 1 current. Its camera is then aimed at (0, 50, 0), so any pick made
    // through it would find no model.
    DisplayFixture f(600, 400);
    const int a = f.addSphere("a", -2, 0, 0, 1, 0, 1, 0);
    const int b = f.addSphere("b", 2, 0, 0, 1, 0, 0, 1);
    f.invoke("TCameraInteractor", "handleActionViewFrontTriggered");
    f.activateInteractor("TPointPairSelectionInteractor");
    f.widget()->splitSidebySide();
    ASSERT_EQ(f.widget()->getCurrentViewId(), 1);
    // The new view looks at empty space: a pick through its camera finds nothing.
    vtkCamera* elsewhere = f.renderer(1)->GetActiveCamera();
    elsewhere->SetFocalPoint(0, 50, 0);
    elsewhere->SetPosition(0, 50, 10);
    f.widget()->updateWidget();

    QList<vtkLineRepresentation*> old = lines(f.renderer(0));
    QList<vtkLineRepresentation*> added = lines(f.renderer(1));
    ASSERT_EQ(old.size(), 3);
    ASSERT_EQ(added.size(), 3);
    vtkPolyData* pdA = f.document()->getPdgeModelPolyData(a);
    vtkPolyData* pdB = f.document()->getPdgeModelPolyData(b);
    for (int slot = 0; slot < 3; ++slot)
    {
        f.dragLineEnd(0, old[slot], 0, pdA->GetPoint(frontPoint(pdA, -2, 0.3 * slot - 0.3)));
        f.dragLineEnd(0, old[slot], 1, pdB->GetPoint(frontPoint(pdB, 2, 0.3 * slot - 0.3)));
        // Both ends lie on a model in the old view, so the new view's line of the slot
        // follows.
        for (int c = 0; c < 3; ++c)
        {
            // Because the old view's picks landed on models, each end of the new view's line in
            // the same slot copies the old line's world position exactly.
            EXPECT_DOUBLE_EQ(added[slot]->GetPoint1WorldPosition()[c],
                             old[slot]->GetPoint1WorldPosition()[c]);
            EXPECT_DOUBLE_EQ(added[slot]->GetPoint2WorldPosition()[c],
                             old[slot]->GetPoint2WorldPosition()[c]);
        }
    }
    EXPECT_EQ(selectionIds(f.document(), a).size(), 3);
    EXPECT_EQ(selectionIds(f.document(), b).size(), 3);
}

// VTK's own key for its widgets ('i') must not switch what the actions switch.
TEST(PointPairInteractor, KeyIKeepsTheCornerAxesAndTheLinesAsTheirActionsSay)
{
    DisplayFixture f(600, 300);
    f.addSphere("a", -2, 0, 0, 1, 0, 1, 0);
    f.addSphere("b", 2, 0, 0, 1, 0, 0, 1);
    f.activateInteractor("TPointPairSelectionInteractor");
    f.widget()->splitSidebySide();
    QAction* axes =
        qobject_cast<TVelaRendererDecorator*>(f.hosted("T3DAxisRendererDecorator"))->getAction();
    QAction* pairs =
        qobject_cast<TVelaInteractor*>(f.hosted("TPointPairSelectionInteractor"))->getAction();
    // State as a list: views showing the corner marker, the axes action's checked state, the pairs
    // action's checked state, then for each of the two views its line count and its enabled line
    // widget count.
    auto state = [&]
    {
        QList<int> s = {f.windowsWithMarker(), axes->isChecked(), pairs->isChecked()};
        for (int v = 0; v < 2; ++v)
        {
            s << lines(f.renderer(v)).size();
            s << enabledLineWidgets(f.renderer(v)->GetRenderWindow()->GetInteractor()).size();
        }
        return s;
    };
    const QList<int> before = state();
    // Expected before any key: the marker in one view, both actions checked, and three lines with
    // three enabled widgets in each view.
    ASSERT_EQ(before, (QList<int>{1, 1, 1, 3, 3, 3, 3}));
    // The marker's view and the new one, each twice.
    for (int v : {0, 1, 0, 1})
    {
        f.makeCurrent(v);
        f.keyClick(v, Qt::Key_I);
        f.widget()->updateWidget();
        QApplication::processEvents();
        EXPECT_EQ(state(), before) << "view " << v;
    }
}

// Pairs name their models by object id; an end whose model is gone, has new data or
// belongs to a released document names nothing there, and a model taking a freed id
// starts with none.
enum class PairModelChange
{
    // The model at b's id is deleted and a new sphere is added, taking the freed id.
    Deleted,
    // b gets new poly data through the document.
    Replaced,
    // A tiny z move in actor mode, baked on leaving the mode, gives b new data.
    Baked,
    // The widget switches to another document holding spheres with the same names.
    DocumentReleased
};

// Runs once for each way a pair's model can change.
class PairsFollowTheirModels : public testing::TestWithParam<PairModelChange>
{
};

// Slots 0 and 1 are paired from a to b before the change. Afterwards, every end on b must read as
// object id 0 and point id -1. The ends on a stay unless the document was switched.
TEST_P(PairsFollowTheirModels, NoPairOutlivesItsModel)
{
    DisplayFixture f(500, 400);
    const int a = f.addSphere("a", -2, 0, 0, 1, 0, 1, 0);
    int b = f.addSphere("b", 2, 0, 0, 1, 0, 0, 1);
    f.invoke("TCameraInteractor", "handleActionViewFrontTriggered");
    f.activateInteractor("TPointPairSelectionInteractor");
    auto* pairs =
        static_cast<TPointPairSelectionInteractor*>(f.hosted("TPointPairSelectionInteractor"));
    TVelaDocument other;
    TVelaDocument* doc = f.document();
    // Two of three pairs from a to b.
    auto pick = [&](int slot, int first, int second)
    {
        vtkPolyData* pd1 = doc->getPdgeModelPolyData(first);
        vtkPolyData* pd2 = doc->getPdgeModelPolyData(second);
        vtkLineRepresentation* rep = lines(f.renderer(0)).value(slot);
        // The end on a is searched near x = -2 and the end on b near x = 2; the sign flips when
        // the first model is b.
        const double dx = first == a ? -2 : 2;
        f.dragLineEnd(0, rep, 0, pd1->GetPoint(frontPoint(pd1, dx, 0.3 * slot - 0.3)));
        f.dragLineEnd(0, rep, 1, pd2->GetPoint(frontPoint(pd2, -dx, 0.3 * slot - 0.3)));
    };
    pick(0, a, b);
    pick(1, a, b);
    ASSERT_EQ(pairs->getPairObjId(1, 0), a);
    ASSERT_EQ(pairs->getPairObjId(1, 1), b);

    switch (GetParam())
    {
    case PairModelChange::Deleted:
    {
        const int freed = b;
        f.document()->deletePdge(b);
        b = f.addSphere("new", 2, 0, 0, 1, 0, 0, 1);
        ASSERT_EQ(b, freed);
        break;
    }
    case PairModelChange::Replaced:
    {
        vtkNew<vtkPolyData> copy;
        copy->DeepCopy(f.document()->getPdgeModelPolyData(b));
        f.document()->setPdgeModelPolyData(b, copy);
        break;
    }
    case PairModelChange::Baked:
        f.activateInteractor("TActorInteractor");
        f.widget()->getAssemblyMatrix(b)->SetElement(2, 3, 0.001);
        f.activateInteractor("TPointPairSelectionInteractor");
        break;
    case PairModelChange::DocumentReleased:
        for (const char* name : {"a", "b"})
        {
            TVDPolyDataGroupElement e =
                sphereModel(name, name[0] == 'a' ? -2 : 2, 0, 0, 1, 0, 1, 0);
            other.addPdge(e);
            e.modelPolyData->Delete();
            e.modelProperty->Delete();
        }
        f.widget()->associateDocument(&other);
        // Later picks read models from the new document, so the final check looks there.
        doc = &other;
        break;
    }
    // The ends on a still count while a keeps its data and its document.
    const bool released = GetParam() == PairModelChange::DocumentReleased;
    for (int slot = 0; slot < 3; ++slot)
    {
        // Slot 2 has not been picked yet, so both of its ends read 0.
        EXPECT_EQ(pairs->getPairObjId(slot, 0), slot < 2 && !released ? a : 0) << slot;
        EXPECT_EQ(pairs->getPairObjId(slot, 1), 0) << slot;
        EXPECT_EQ(pairs->getPairPointId(slot, 1), -1) << slot;
    }
    // A third pair alone makes no selection from what was left behind.
    QApplication::processEvents();
    pick(2, a, b);
    // Only slot 2 is now a complete pair, so neither model gets a selection.
    EXPECT_EQ(doc->getPdgeModelSelection(a), nullptr);
    EXPECT_EQ(doc->getPdgeModelSelection(b), nullptr);
}

std::string changeName(const testing::TestParamInfo<PairModelChange>& info)
{
    // The names are indexed by the enum's value, so their order must match the enum's declaration
    // order.
    const char* const names[] = {"Deleted", "Replaced", "Baked", "DocumentReleased"};
    return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(EveryWay, PairsFollowTheirModels,
                         testing::Values(PairModelChange::Deleted, PairModelChange::Replaced,
                                         PairModelChange::Baked, PairModelChange::DocumentReleased),
                         changeName);
