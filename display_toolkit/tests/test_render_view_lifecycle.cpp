/*
 * Checks what must still hold when views are split and closed: each remaining view keeps its
 * selection, its decorators and the single corner marker; point-pair ends keep their colours in
 * every view; a drag in one view moves the model in all views; and models follow their document
 * even after the widget is no longer associated with it. around() projects a model's bounds in one
 * view to a padded display rectangle. selectByDrag() clears the model's selection and right-drags
 * over that rectangle, and selectedCount() reads how many ids the single-node selection holds.
 */
#include "DisplayTestSupport.h"

#include <QApplication>

#include <vtkAssembly.h>
#include <vtkIdTypeArray.h>
#include <vtkLineRepresentation.h>
#include <vtkPolyData.h>
#include <vtkProp3D.h>
#include <vtkPropCollection.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSelection.h>
#include <vtkSelectionNode.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
// The display rectangle around a model as the view at that position shows it.
std::array<int, 4> around(DisplayFixture& f, int position, int objId)
{
    vtkRenderer* renderer = f.renderer(position);
    vtkAssembly* assembly = f.widget()->getAge(objId).assemblies.value(position);
    double b[6];
    assembly->GetBounds(b);
    // The box starts inverted and far outside any window, so the first projected corner sets all
    // four edges.
    std::array<int, 4> r = {1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
    // Bit 0 of the corner index picks the x minimum or maximum, bit 1 picks y and bit 2 picks z;
    // for example, corner 5 (binary 101) is (b[1], b[2], b[5]). Each projected corner widens the
    // box by 8 pixels on every side, and the result is clamped to one pixel inside the window.
    for (int corner = 0; corner < 8; ++corner)
    {
        renderer->SetWorldPoint(b[corner & 1], b[2 + ((corner >> 1) & 1)], b[4 + (corner >> 2)], 1);
        renderer->WorldToDisplay();
        const int x = int(renderer->GetDisplayPoint()[0]);
        const int y = int(renderer->GetDisplayPoint()[1]);
        r = {std::min(r[0], x - 8), std::min(r[1], y - 8), std::max(r[2], x + 8),
             std::max(r[3], y + 8)};
    }
    const int* size = renderer->GetRenderWindow()->GetSize();
    return {std::max(r[0], 1), std::max(r[1], 1), std::min(r[2], size[0] - 2),
            std::min(r[3], size[1] - 2)};
}

vtkIdType selectedCount(TVelaDocument* doc, int objId)
{
    vtkSelection* selection = doc->getPdgeModelSelection(objId);
    // No selection, a selection with more or fewer than one node, or a list that is not an id
    // array all count as nothing selected.
    if (!selection || selection->GetNumberOfNodes() != 1)
        return 0;
    auto* ids = vtkIdTypeArray::SafeDownCast(selection->GetNode(0)->GetSelectionList());
    return ids ? ids->GetNumberOfTuples() : 0;
}

vtkIdType selectByDrag(DisplayFixture& f, int position, int objId)
{
    // Clearing first means the count reflects only what this drag picks.
    f.document()->setPdgeModelSelection(objId, nullptr);
    const std::array<int, 4> r = around(f, position, objId);
    f.dragRight(position, r[0], r[1], r[2], r[3]);
    return selectedCount(f.document(), objId);
}

} // namespace

class ClosingAView : public testing::TestWithParam<int>
{
};

TEST_P(ClosingAView, WithEveryDecoratorOnLeavesTheOthersWorking)
{
    // The position of the view to close: 0, 1 or 2, from the instantiation below.
    const int closed = GetParam();
    DisplayFixture f(900, 300);
    const int id = f.addSphere("green", 0, 0, 0, 1, 0, 1, 0);
    f.setEveryRendererDecorator(true);
    // Everything in sight, grid included; the new views take this camera.
    f.invoke("TCameraInteractor", "handleActionViewFrontTriggered");
    f.widget()->splitSidebySide();
    f.widget()->splitSidebySide();
    QApplication::processEvents();
    ASSERT_EQ(f.widget()->getViewIds(), (QList<int>{0, 1, 2}));
    QList<vtkIdType> before;
    for (int v = 0; v < 3; ++v)
    {
        // Each view's count is stored at its id, which equals its position before the close.
        before << selectByDrag(f, v, id);
        EXPECT_GT(before.last(), 0) << "view " << v;
    }

    // A press makes the view current, as the operator does before closing it.
    const std::array<int, 4> r = around(f, closed, id);
    f.press(closed, Qt::LeftButton, (r[0] + r[2]) / 2, (r[1] + r[3]) / 2);
    f.release(closed, Qt::LeftButton, (r[0] + r[2]) / 2, (r[1] + r[3]) / 2);
    ASSERT_EQ(f.widget()->getCurrentViewId(), closed);
    // Deferred deletions run again after events are processed, so objects queued during that
    // processing are also gone before the checks.
    f.widget()->closeCurrentWindow();
    f.runDeferredDeletions();
    f.widget()->updateWidget();
    QApplication::processEvents();
    f.runDeferredDeletions();
    f.widget()->updateWidget();

    QList<int> remaining = {0, 1, 2};
    remaining.removeAll(closed);
    ASSERT_EQ(f.widget()->getViewIds(), remaining);
    EXPECT_EQ(f.windowsWithMarker(), 1);
    for (int v = 0; v < 2; ++v)
    {
        // Position v now holds view id remaining[v]. For example, with view 1 closed, position 1
        // must select as many points as view 2 did before.
        EXPECT_EQ(selectByDrag(f, v, id), before[remaining[v]]) << "view id " << remaining[v];
        // Each remaining view still has its own grid and central axes, and the model
        // (the corner marker's outline is 2-D).
        EXPECT_EQ(countPropsOf<vtkAssembly>(f.renderer(v)), 1) << v;
        EXPECT_EQ(countPropsOf<vtkProp3D>(f.renderer(v)), 3) << v;
    }
    // Switching everything off takes each prop out of the view that shows it.
    f.setEveryRendererDecorator(false);
    for (int v = 0; v < 2; ++v)
        EXPECT_EQ(countPropsOf<vtkProp3D>(f.renderer(v)), 1) << v;
    EXPECT_EQ(f.windowsWithMarker(), 0);
}

INSTANTIATE_TEST_SUITE_P(FirstMiddleLast, ClosingAView, testing::Values(0, 1, 2));

TEST(ViewLifecycle, ClosingEveryViewInTurnWithTheAxesOnNeverLosesTheMarker)
{
    DisplayFixture f(600, 300);
    f.addSphere("green", 0, 0, 0, 1, 0, 1, 0);
    f.setEveryRendererDecorator(true);
    // Three splits give four views. Each round closes position 0, and the marker must still be in
    // exactly one window until a single view is left.
    f.widget()->splitUpandDown();
    f.widget()->splitSidebySide();
    f.widget()->splitSidebySide();
    // Close the first view each time, then the one the marker went to.
    for (int round = 0; round < 3; ++round)
    {
        f.makeCurrent(0);
        f.widget()->closeCurrentWindow();
        f.runDeferredDeletions();
        f.widget()->updateWidget();
        EXPECT_EQ(f.windowsWithMarker(), 1) << round;
    }
    ASSERT_EQ(f.widget()->getRenderers().size(), 1);
    QApplication::processEvents();
    f.widget()->updateWidget();
}

TEST(ViewLifecycle, PointPairEndsAreRedAndBlueInEveryView)
{
    DisplayFixture f(600, 300);
    f.addSphere("green", -2, 0, 0, 1, 0, 1, 0);
    f.addSphere("grey", 2, 0, 0, 1, 0.5, 0.5, 0.5);
    f.activateInteractor("TPointPairSelectionInteractor");
    f.widget()->splitSidebySide();
    f.widget()->splitUpandDown();
    ASSERT_EQ(f.widget()->getRenderers().size(), 3);
    for (int v = 0; v < 3; ++v)
    {
        const QList<vtkLineRepresentation*> reps = lines(f.renderer(v));
        // Each view has three lines, and each line has a red first end and a blue second end.
        ASSERT_EQ(reps.size(), 3) << v;
        for (vtkLineRepresentation* rep : reps)
        {
            const double* first = rep->GetEndPointProperty()->GetColor();
            const double* second = rep->GetEndPoint2Property()->GetColor();
            EXPECT_EQ(std::vector<double>(first, first + 3), (std::vector<double>{1, 0, 0})) << v;
            EXPECT_EQ(std::vector<double>(second, second + 3), (std::vector<double>{0, 0, 1})) << v;
        }
    }
    // Drawn: the ends of every view's lines show both colours.
    f.widget()->updateWidget();
    for (int v = 0; v < 3; ++v)
    {
        // Drawn ends are matched with a tolerance of 60, which is wider than the 12 used for the
        // line colours below.
        EXPECT_GT(f.countPixels(v, 1, 0, 0, 60), 0) << v;
        EXPECT_GT(f.countPixels(v, 0, 0, 1, 60), 0) << v;
    }
    // The lines keep their own colours, so the pairs can be told apart.
    const double slotColours[3][3] = {{255 / 255.0, 236 / 255.0, 148 / 255.0},
                                      {255 / 255.0, 174 / 255.0, 174 / 255.0},
                                      {86 / 255.0, 186 / 255.0, 238 / 255.0}};
    // Only views 1 and 2 are checked for the line colours, and each colour needs more than 20
    // matching pixels.
    for (int v = 1; v < 3; ++v)
        for (const double* colour : slotColours)
            EXPECT_GT(f.countPixels(v, colour[0], colour[1], colour[2], 12), 20)
                << "view " << v << ", colour " << colour[0] << " " << colour[1];
}

TEST(ViewLifecycle, EveryViewShowsAMovingModelAtTheSamePlaceDuringTheDrag)
{
    DisplayFixture f(601, 300);
    const int id = f.addSphere("green", 0, 0, 0, 1, 0, 1, 0);
    f.widget()->splitSidebySide();
    f.activateInteractor("TActorInteractor");
    f.widget()->updateWidget();
    // Both views must have the same width so that the two coloured boxes can be compared pixel for
    // pixel.
    ASSERT_EQ(f.renderer(0)->GetRenderWindow()->GetSize()[0],
              f.renderer(1)->GetRenderWindow()->GetSize()[0]);
    const std::array<int, 4> start = f.colouredBox(0, 0, 1, 0);
    ASSERT_EQ(f.colouredBox(1, 0, 1, 0), start);

    const std::array<int, 4> r = around(f, 1, id);
    const int cx = (r[0] + r[2]) / 2, cy = (r[1] + r[3]) / 2;
    // A middle-button drag starts at the model's centre in view 1 and moves by (10, 5) pixels per
    // step, so after four steps it ends at the release point (cx + 40, cy + 20).
    f.press(1, Qt::MiddleButton, cx, cy);
    for (int step = 1; step <= 4; ++step)
    {
        f.move(1, Qt::MiddleButton, cx + 10 * step, cy + 5 * step);
        // What each view shows now, before the release bakes the movement.
        const std::array<int, 4> moving = f.colouredBox(1, 0, 1, 0);
        const std::array<int, 4> other = f.colouredBox(0, 0, 1, 0);
        EXPECT_GT(moving[0], start[0]) << step;
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(other[k], moving[k], 2) << "step " << step << ", bound " << k;
    }
    f.release(1, Qt::MiddleButton, cx + 40, cy + 20);
}

TEST(ViewLifecycle, ModelsGoWithTheirDocumentAlsoWhenNoLongerAssociated)
{
    DisplayFixture f;
    const int id = f.addSphere("green", 0, 0, 0, 1, 0, 1, 0);
    f.widget()->splitSidebySide();
    f.widget()->associateDocument(nullptr);
    // Not associated, the widget still shows what it showed.
    EXPECT_EQ(countPropsOf<vtkAssembly>(f.renderer(0)), 1);
    // Deleting the document after detaching still drops the model's record and removes its
    // assembly from both views.
    f.deleteDocument();
    EXPECT_EQ(f.widget()->getAge(id).objId, 0);
    for (int v = 0; v < 2; ++v)
        EXPECT_EQ(countPropsOf<vtkAssembly>(f.renderer(v)), 0) << v;
    f.widget()->updateWidget();

    // A later document is shown and watched as before.
    TVelaDocument other;
    TVDPolyDataGroupElement e = sphereModel("blue", 0, 0, 0, 1, 0, 0, 1);
    other.addPdge(e);
    // The test gives up its own references to the sphere's data once the document holds the model.
    e.modelPolyData->Delete();
    e.modelProperty->Delete();
    f.widget()->associateDocument(&other);
    // Position 1 is checked, so the second view must also show the new document's model.
    EXPECT_EQ(countPropsOf<vtkAssembly>(f.renderer(1)), 1);
}
