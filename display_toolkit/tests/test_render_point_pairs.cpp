#include "DisplayTestSupport.h"

#include "ModalAutoCloser.h"
#include "TDocumentSnapshotMananger.h"
#include "TPointPairSelectionInteractor.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include <vtkAssembly.h>
#include <vtkCamera.h>
#include <vtkPointHandleRepresentation3D.h>
#include <vtkInteractorStyleSwitch.h>
#include <vtkInteractorStyleTrackballActor.h>
#include <vtkInteractorStyleTrackballCamera.h>
#include <vtkLineRepresentation.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPNGWriter.h>
#include <vtkPointPicker.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkWindowToImageFilter.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace
{
const double original[3] = {0, 0.8, 0};
const double copied[3] = {0.9, 0.3, 1};

// A unit sphere of 5,954 vertices, tipped so that its grid lines up with no axis of
// the views, then placed.
vtkSmartPointer<vtkPolyData> denseSphere(vtkTransform* place)
{
    vtkNew<vtkSphereSource> sphere;
    sphere->SetThetaResolution(96);
    sphere->SetPhiResolution(64);
    vtkNew<vtkTransform> tip;
    tip->PostMultiply();
    tip->RotateX(37);
    tip->RotateY(21);
    tip->Concatenate(place);
    vtkNew<vtkTransformPolyDataFilter> moved;
    moved->SetInputConnection(sphere->GetOutputPort());
    moved->SetTransform(tip);
    moved->Update();
    auto out = vtkSmartPointer<vtkPolyData>::New();
    out->DeepCopy(moved->GetOutput());
    return out;
}

double distance(const double* p, const double* q)
{
    return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                     (p[2] - q[2]) * (p[2] - q[2]));
}

double largestDistance(vtkPolyData* a, vtkPolyData* b)
{
    double largest = 0;
    for (vtkIdType i = 0; i < a->GetNumberOfPoints(); ++i)
        largest = std::max(largest, distance(a->GetPoint(i), b->GetPoint(i)));
    return largest;
}

// The vertex of the data at exactly that world position; -1 when none is.
vtkIdType vertexAt(vtkPolyData* data, const double* world)
{
    for (vtkIdType i = 0; i < data->GetNumberOfPoints(); ++i)
        if (distance(data->GetPoint(i), world) == 0)
            return i;
    return -1;
}

enum class Layout
{
    One,
    SideBySide,
    UpAndDown,
    Both
};

// A dense sphere and a copy of it turned by 25 degrees and moved, with the point
// order kept: the same id is the same point of the surface on both.
struct DensePair
{
    explicit DensePair(int width = 1000, int height = 640) : f(width, height)
    {
        vtkNew<vtkTransform> first;
        first->Translate(-1.4, 0, 0);
        vtkNew<vtkTransform> second;
        second->PostMultiply();
        second->RotateWXYZ(25, 0.3, 1, 0.2);
        second->Translate(1.5, 0.2, -0.3);
        originalId = add("original", denseSphere(first), original);
        copyId = add("copy", denseSphere(second), copied);
        f.invoke("TCameraInteractor", "handleActionViewFrontTriggered");
    }
    int add(const char* name, vtkPolyData* data, const double* colour)
    {
        TVDPolyDataGroupElement e;
        e.name = name;
        e.modelPolyData = data;
        e.modelProperty = vtkProperty::New();
        e.modelProperty->SetColor(colour[0], colour[1], colour[2]);
        e.modelProperty->SetAmbient(1.0);
        e.modelProperty->SetDiffuse(0.0);
        const int id = f.document()->addPdge(e);
        e.modelProperty->Delete();
        return id;
    }
    vtkPolyData* data(int objId) const { return f.document()->getPdgeModelPolyData(objId); }
    void arrange(Layout layout)
    {
        if (layout == Layout::SideBySide || layout == Layout::Both)
            f.widget()->splitSidebySide();
        if (layout == Layout::UpAndDown || layout == Layout::Both)
            f.widget()->splitUpandDown();
        QApplication::processEvents();
        for (vtkRenderer* renderer : f.widget()->getRenderers())
        {
            renderer->ResetCamera();
            renderer->GetRenderWindow()->Render();
        }
    }
    TPointPairSelectionInteractor* pairs() const
    {
        return static_cast<TPointPairSelectionInteractor*>(
            f.hosted("TPointPairSelectionInteractor"));
    }
    // Where the model is shown to have a point of its data: through the model-to-world
    // transform VTK composes for its assembly, any shown movement included.
    void shownAt(int objId, const double* local, double* world) const
    {
        const double in[4] = {local[0], local[1], local[2], 1};
        double out[4];
        f.widget()->getAssembly(objId)->GetMatrix()->MultiplyPoint(in, out);
        std::copy(out, out + 3, world);
    }
    void shownPoint(int objId, vtkIdType id, double* world) const
    {
        shownAt(objId, data(objId)->GetPoint(id), world);
    }
    // The vertex of the model shown at exactly that world position; -1 when none is.
    vtkIdType shownVertexAt(int objId, const double* world) const
    {
        double p[3];
        for (vtkIdType i = 0; i < data(objId)->GetNumberOfPoints(); ++i)
        {
            shownPoint(objId, i, p);
            if (distance(p, world) == 0)
                return i;
        }
        return -1;
    }
    // Whether the view shows the vertex of the model: facing its camera, well inside
    // the view, with the model under its pixel.
    bool shows(int position, int objId, vtkIdType id) const
    {
        vtkRenderer* renderer = f.renderer(position);
        vtkPolyData* pd = data(objId);
        const int* size = renderer->GetRenderWindow()->GetSize();
        const double* eye = renderer->GetActiveCamera()->GetPosition();
        double centre[3], p[3];
        pd->GetCenter(centre);
        shownAt(objId, centre, centre);
        shownPoint(objId, id, p);
        double out[3], look[3];
        for (int c = 0; c < 3; ++c)
        {
            out[c] = p[c] - centre[c];
            look[c] = eye[c] - p[c];
        }
        if (out[0] * look[0] + out[1] * look[1] + out[2] * look[2] <
            0.5 * distance(p, centre) * distance(p, eye))
            return false;
        const auto at = displayPosition(renderer, p);
        if (at[0] < 30 || at[1] < 30 || at[0] > size[0] - 30 || at[1] > size[1] - 30)
            return false;
        // A press there reaches the model; not always this vertex of it. VTK's point
        // picker shares the points out among threads and keeps the best of each share,
        // so of the vertices within its reach the one it names can change from one
        // pick to the next, more often the more threads run.
        vtkNew<vtkPointPicker> picker;
        picker->Pick(at[0], at[1], 0, renderer);
        return picker->GetDataSet() == pd;
    }
    // The first count of the vertices the view shows, apart from each other on the
    // screen and not among those given, in an order that spreads them over the model.
    std::vector<vtkIdType> visible(int position, int objId, int count,
                                   const std::vector<vtkIdType>& taken0 = {}) const
    {
        std::vector<vtkIdType> found;
        std::vector<std::array<int, 2>> taken;
        const vtkIdType n = data(objId)->GetNumberOfPoints();
        for (vtkIdType k = 0; k < n && int(found.size()) < count; ++k)
        {
            const vtkIdType id = (k * 7919) % n;
            if (std::find(taken0.begin(), taken0.end(), id) != taken0.end() ||
                !shows(position, objId, id))
                continue;
            double p[3];
            shownPoint(objId, id, p);
            const auto at = displayPosition(f.renderer(position), p);
            bool apart = true;
            for (const auto& t : taken)
                apart = apart && std::abs(t[0] - at[0]) + std::abs(t[1] - at[1]) > 12;
            if (!apart)
                continue;
            found.push_back(id);
            taken.push_back(at);
        }
        return found;
    }
    // Drags both ends of the view's line of the slot to the point id on the original
    // and on the copy, back and forth until both ends name one id (the picker may put
    // an end on a neighbour: the other end then follows that id); -1 when the ends do
    // not settle on one.
    vtkIdType pairSameIds(int v, int slot, vtkIdType id)
    {
        vtkLineRepresentation* line = lines(f.renderer(v)).value(slot);
        vtkIdType aim = id;
        double p[3];
        for (int round = 0; line && round < 6; ++round)
        {
            shownPoint(originalId, aim, p);
            f.dragLineEnd(v, line, 0, p);
            const vtkIdType landed = shownVertexAt(originalId, line->GetPoint1WorldPosition());
            if (landed < 0 || !shows(v, copyId, landed))
                return -1;
            shownPoint(copyId, landed, p);
            f.dragLineEnd(v, line, 1, p);
            aim = shownVertexAt(copyId, line->GetPoint2WorldPosition());
            if (aim == landed)
                return landed;
            if (aim < 0)
                return -1;
        }
        return -1;
    }
    // The k-th point id in an order that spreads them over the models.
    vtkIdType spread(vtkIdType k) const
    {
        return (k * 7919) % data(originalId)->GetNumberOfPoints();
    }
    // The first k from on whose point id both models show in the view, at least apart
    // from the points given; -1 when there is none.
    vtkIdType sharedVisible(int v, const QList<vtkIdType>& apartFrom, vtkIdType from = 0,
                            double apart = 0.4) const
    {
        const vtkIdType n = data(originalId)->GetNumberOfPoints();
        for (vtkIdType k = from; k < n; ++k)
        {
            const vtkIdType candidate = spread(k);
            if (!shows(v, originalId, candidate) || !shows(v, copyId, candidate))
                continue;
            double at[3], other[3];
            shownPoint(originalId, candidate, at);
            bool away = true;
            for (const vtkIdType c : apartFrom)
            {
                shownPoint(originalId, c, other);
                away = away && distance(other, at) > apart;
            }
            if (away)
                return k;
        }
        return -1;
    }
    // Three pairs of the same point ids in the view, apart from each other, in slot
    // order. Both models show only where their fronts overlap, and the ends may settle
    // on neighbours of the points aimed at: closer than the pairs made in views of
    // their own. A press on ends that meet on one vertex takes the lowest slot's, so
    // the slots are made from the last to the first: an end of the slot being made
    // that lands on a pair made before is still the one the next press moves.
    QList<vtkIdType> pairThreeSameIds(int v)
    {
        QList<vtkIdType> chosen;
        std::array<vtkIdType, 3> bySlot{};
        const double apart = 0.25;
        for (int slot = 2; slot >= 0; --slot)
        {
            vtkIdType id = -1;
            int tries = 0;
            for (vtkIdType k = sharedVisible(v, chosen, 0, apart); k >= 0 && id < 0 && tries < 60;
                 k = sharedVisible(v, chosen, k + 1, apart), ++tries)
            {
                id = pairSameIds(v, slot, spread(k));
                // Ends left on a vertex another pair names could not be told apart.
                if (chosen.contains(id))
                    id = -1;
            }
            if (id < 0)
                return {};
            chosen.append(id);
            bySlot[slot] = id;
        }
        return {bySlot[0], bySlot[1], bySlot[2]};
    }
    // The copy's end of the slot dragged onto the copy's point of that id, again while
    // the picker puts it on a neighbour.
    bool dragCopyEndOnto(int v, int slot, vtkIdType id)
    {
        vtkLineRepresentation* line = lines(f.renderer(v)).value(slot);
        double p[3];
        shownPoint(copyId, id, p);
        for (int round = 0; line && round < 8; ++round)
        {
            f.dragLineEnd(v, line, 1, p);
            if (shownVertexAt(copyId, line->GetPoint2WorldPosition()) == id)
                return true;
        }
        return false;
    }
    // Every view draws each slot's line on the vertices its pair names, where it
    // counts, as their models are shown: in the world and on the screen.
    void expectLinesOnPairs(const std::string& when) const
    {
        for (int v = 0; v < int(f.widget()->getRenderers().size()); ++v)
        {
            f.renderer(v)->GetRenderWindow()->Render();
            const QList<vtkLineRepresentation*> reps = lines(f.renderer(v));
            ASSERT_EQ(reps.size(), 3) << when << ", view " << v;
            for (int slot = 0; slot < 3; ++slot)
                for (int end = 0; end < 2; ++end)
                {
                    const int objId = pairs()->getPairObjId(slot, end);
                    if (!objId)
                        continue;
                    double vertex[3];
                    shownPoint(objId, pairs()->getPairPointId(slot, end), vertex);
                    const double* world = end == 0 ? reps[slot]->GetPoint1WorldPosition()
                                                   : reps[slot]->GetPoint2WorldPosition();
                    double shown[3];
                    if (end == 0)
                        reps[slot]->GetPoint1DisplayPosition(shown);
                    else
                        reps[slot]->GetPoint2DisplayPosition(shown);
                    const auto expected = displayPosition(f.renderer(v), vertex);
                    const std::string where = when + ", view " + std::to_string(v) + ", slot " +
                                              std::to_string(slot) + " end " + std::to_string(end);
                    EXPECT_EQ(distance(world, vertex), 0) << where;
                    EXPECT_NEAR(shown[0], expected[0], 1) << where;
                    EXPECT_NEAR(shown[1], expected[1], 1) << where;
                }
        }
    }
    // The model shown moved with the switch's actor keys: 'a' in the view, a middle
    // drag from a point of the model away from every line (a line would take the
    // press), steps of (dx, dy) pixels, each step then handed to stepped, the release,
    // 'c' back to the camera.
    bool moveShown(int v, int objId, int dx, int dy, const std::function<void(int)>& stepped = {})
    {
        vtkRenderer* renderer = f.renderer(v);
        renderer->GetRenderWindow()->Render();
        std::vector<std::array<double, 4>> segments;
        for (vtkLineRepresentation* rep : lines(renderer))
        {
            double a[3], b[3];
            rep->GetPoint1DisplayPosition(a);
            rep->GetPoint2DisplayPosition(b);
            segments.push_back({a[0], a[1], b[0], b[1]});
        }
        auto awayFromLines = [&](const std::array<int, 2>& at)
        {
            for (const auto& g : segments)
            {
                const double ux = g[2] - g[0], uy = g[3] - g[1];
                const double length2 = ux * ux + uy * uy;
                const double t =
                    length2 > 0 ? std::clamp(((at[0] - g[0]) * ux + (at[1] - g[1]) * uy) / length2,
                                             0.0, 1.0)
                                : 0.0;
                // Clear of the ends' handles, and of the line's own reach.
                if (std::hypot(g[0] - at[0], g[1] - at[1]) < 30 ||
                    std::hypot(g[2] - at[0], g[3] - at[1]) < 30 ||
                    std::hypot(g[0] + t * ux - at[0], g[1] + t * uy - at[1]) < 12)
                    return false;
            }
            return true;
        };
        std::array<int, 2> grip{-1, -1};
        for (const vtkIdType id : visible(v, objId, 400))
        {
            double p[3];
            shownPoint(objId, id, p);
            const auto at = displayPosition(renderer, p);
            if (awayFromLines(at))
            {
                grip = at;
                break;
            }
        }
        if (grip[0] < 0)
            return false;
        f.keyClick(v, Qt::Key_A);
        f.move(v, Qt::NoButton, grip[0], grip[1]);
        f.press(v, Qt::MiddleButton, grip[0], grip[1]);
        const int steps = 4;
        for (int step = 1; step <= steps; ++step)
        {
            f.move(v, Qt::MiddleButton, grip[0] + dx * step, grip[1] + dy * step);
            if (stepped)
                stepped(step);
        }
        f.release(v, Qt::MiddleButton, grip[0] + dx * steps, grip[1] + dy * steps);
        f.keyClick(v, Qt::Key_C);
        return true;
    }
    // How far the model is shown from where its data put it.
    double shownOffset(int objId) const
    {
        double p[3];
        shownPoint(objId, 0, p);
        return distance(p, data(objId)->GetPoint(0));
    }
    // Align Initially with the copy active; its settings dialog accepted.
    void alignInitially()
    {
        f.document()->setActivePdge(copyId);
        ModalAutoCloser closer;
        f.button("Align Initially")->click();
        EXPECT_EQ(closer.count(), 1);
        for (const ModalAutoCloser::Record& r : closer.records())
            EXPECT_NE(r.title, "Point Pair Selection") << r.text.toStdString();
    }
    // How far the copy's worst point lies from the original's, in the original's size.
    double misfit() const
    {
        return largestDistance(data(copyId), data(originalId)) / data(originalId)->GetLength();
    }

    void saveScreens(const std::string& stem) const
    {
        const char* folder = std::getenv("DISPLAY_TEST_SCREENS");
        if (!folder)
            return;
        QDir().mkpath(folder);
        for (int v = 0; v < int(f.widget()->getRenderers().size()); ++v)
        {
            vtkRenderWindow* window = f.renderer(v)->GetRenderWindow();
            window->Render();
            vtkNew<vtkWindowToImageFilter> grab;
            grab->SetInput(window);
            grab->ReadFrontBufferOff();
            grab->Update();
            vtkNew<vtkPNGWriter> writer;
            writer->SetInputConnection(grab->GetOutputPort());
            writer->SetFileName(
                (std::string(folder) + "/" + stem + "_view" + std::to_string(v) + ".png").c_str());
            writer->Write();
        }
    }

    DisplayFixture f;
    int originalId = 0;
    int copyId = 0;
};

class PairsOnADenseMesh : public testing::TestWithParam<Layout>
{
};

std::string layoutName(const testing::TestParamInfo<Layout>& info)
{
    const char* const names[] = {"OneView", "SideBySide", "UpAndDown", "SplitBothWays"};
    return names[int(info.param)];
}
} // namespace

// Ends dragged onto 50 vertices of the two models, in every view of the layout in
// turn: each pair names the vertices its ends are drawn on, in every view.
TEST_P(PairsOnADenseMesh, EveryPairNamesTheVerticesItsEndsAreDrawnOn)
{
    DensePair m;
    ASSERT_GE(m.data(m.originalId)->GetNumberOfPoints(), 5000);
    m.f.activateInteractor("TPointPairSelectionInteractor");
    m.arrange(GetParam());
    const int viewCount = m.f.widget()->getRenderers().size();
    const int pairCount = 25;
    // No two ends on one vertex: a press there could not tell them apart.
    std::vector<std::vector<vtkIdType>> onOriginal, onCopy;
    std::vector<vtkIdType> usedOriginal, usedCopy;
    for (int v = 0; v < viewCount; ++v)
    {
        const int inView = (pairCount + viewCount - 1) / viewCount;
        onOriginal.push_back(m.visible(v, m.originalId, inView, usedOriginal));
        onCopy.push_back(m.visible(v, m.copyId, inView, usedCopy));
        usedOriginal.insert(usedOriginal.end(), onOriginal[v].begin(), onOriginal[v].end());
        usedCopy.insert(usedCopy.end(), onCopy[v].begin(), onCopy[v].end());
        ASSERT_EQ(int(onOriginal[v].size()), inView) << "view " << v;
        ASSERT_EQ(int(onCopy[v].size()), inView) << "view " << v;
    }
    int dragged = 0;
    int landed = 0;
    for (int p = 0; p < pairCount; ++p)
    {
        const int v = p % viewCount;
        const int slot = p % 3;
        // Every fourth pair is drawn from the copy to the original.
        const bool reversed = p % 4 == 3;
        const int models[2] = {reversed ? m.copyId : m.originalId,
                               reversed ? m.originalId : m.copyId};
        const int k = p / viewCount;
        const vtkIdType ids[2] = {reversed ? onCopy[v][k] : onOriginal[v][k],
                                  reversed ? onOriginal[v][k] : onCopy[v][k]};
        vtkLineRepresentation* line = lines(m.f.renderer(v)).value(slot);
        ASSERT_TRUE(line);
        for (int end = 0; end < 2; ++end)
        {
            const double* target = m.data(models[end])->GetPoint(ids[end]);
            m.f.dragLineEnd(v, line, end, target);
            ++dragged;
        }
        for (int end = 0; end < 2; ++end)
        {
            const double* shown =
                end == 0 ? line->GetPoint1WorldPosition() : line->GetPoint2WorldPosition();
            const std::string where = "pair " + std::to_string(p) + " end " + std::to_string(end);
            // The end lies on a vertex of the model it was dropped on: the one VTK's
            // point picker finds from the drop point, which within its tolerance prefers
            // points nearer the camera; mostly the chosen one.
            const vtkIdType drawnOn = vtkIdType(vertexAt(m.data(models[end]), shown));
            ASSERT_GE(drawnOn, 0) << where;
            landed += drawnOn == ids[end] ? 1 : 0;
            EXPECT_EQ(m.pairs()->getPairObjId(slot, end), models[end]) << where;
            EXPECT_EQ(m.pairs()->getPairPointId(slot, end), drawnOn) << where;
            // The same slot's line in every other view is drawn on the same vertex.
            for (int other = 0; other < viewCount; ++other)
            {
                vtkLineRepresentation* sibling = lines(m.f.renderer(other)).value(slot);
                ASSERT_TRUE(sibling);
                const double* at = end == 0 ? sibling->GetPoint1WorldPosition()
                                            : sibling->GetPoint2WorldPosition();
                EXPECT_EQ(distance(at, shown), 0) << where << " view " << other;
            }
        }
    }
    EXPECT_EQ(dragged, 50);
    std::printf("%d of %d ends on the chosen vertex\n", landed, dragged);
    // The last three pairs are the selections, in slot order.
    QList<vtkIdType> wantOriginal, wantCopy;
    for (int slot = 0; slot < 3; ++slot)
        for (int end = 0; end < 2; ++end)
            (m.pairs()->getPairObjId(slot, end) == m.originalId ? wantOriginal : wantCopy)
                .append(m.pairs()->getPairPointId(slot, end));
    EXPECT_EQ(selectionIds(m.f.document(), m.originalId), wantOriginal);
    EXPECT_EQ(selectionIds(m.f.document(), m.copyId), wantCopy);
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, PairsOnADenseMesh,
                         testing::Values(Layout::One, Layout::SideBySide, Layout::UpAndDown,
                                         Layout::Both),
                         layoutName);

// Three pairs of the same surface points, each made in a view of its own after splits
// both ways: Align Initially puts the copy on the original.
TEST(PointPairAlignment, PairsMadeInSplitViewsAlignTheDenseCopyOnItsOriginal)
{
    DensePair m;
    m.f.activateInteractor("TPointPairSelectionInteractor");
    m.arrange(Layout::Both);
    ASSERT_EQ(m.f.widget()->getRenderers().size(), 3);
    vtkPolyData* first = m.data(m.originalId);
    vtkPolyData* second = m.data(m.copyId);
    vtkNew<vtkPolyData> before;
    before->DeepCopy(second);
    QList<vtkIdType> chosen;
    // From the last slot to the first, as a press on ends that meet takes the lowest
    // slot's: an end of the slot being made that lands on a pair made before is still
    // the one the next press moves.
    for (int slot = 2; slot >= 0; --slot)
    {
        // A point both models show in this view, away from those chosen before; a
        // point whose ends do not settle, or settle on another pair's, is given up.
        const int v = slot;
        vtkIdType id = -1;
        int tries = 0;
        for (vtkIdType k = m.sharedVisible(v, chosen); k >= 0 && id < 0 && tries < 60;
             k = m.sharedVisible(v, chosen, k + 1), ++tries)
        {
            id = m.pairSameIds(v, slot, m.spread(k));
            if (chosen.contains(id))
                id = -1;
        }
        ASSERT_GE(id, 0) << "slot " << slot;
        chosen.prepend(id);
        EXPECT_EQ(m.pairs()->getPairPointId(slot, 0), id);
        EXPECT_EQ(m.pairs()->getPairPointId(slot, 1), id);
    }
    m.saveScreens("pairs_in_split_views");
    ASSERT_EQ(selectionIds(m.f.document(), m.originalId), chosen);
    ASSERT_EQ(selectionIds(m.f.document(), m.copyId), chosen);

    m.f.document()->setActivePdge(m.copyId);
    QPushButton* alignInitially = m.f.button("Align Initially");
    ASSERT_TRUE(alignInitially);
    ModalAutoCloser closer;
    alignInitially->click();
    EXPECT_EQ(closer.count(), 1);
    vtkPolyData* aligned = m.data(m.copyId);
    ASSERT_EQ(aligned->GetNumberOfPoints(), first->GetNumberOfPoints());
    const double size = first->GetLength();
    EXPECT_GT(largestDistance(before, first), 0.5 * size);
    EXPECT_LT(largestDistance(aligned, first), 1e-4 * size);
    m.saveScreens("alignment_from_split_view_pairs");
}

namespace
{
// How the operator comes back to the data the slipped pair was made on.
enum class BackToTheSlip
{
    Undo,
    UndoRedoUndo,
    UndoInTheNewViewOfASplit
};

class SlippedPairMendedAfterUndo : public testing::TestWithParam<BackToTheSlip>
{
};

std::string backName(const testing::TestParamInfo<BackToTheSlip>& info)
{
    const char* const names[] = {"Undo", "UndoRedoUndo", "UndoInTheNewViewOfASplit"};
    return names[int(info.param)];
}

// The copy's end of the slot put on a point of the copy far from the pairs' points.
vtkIdType slip(DensePair& m, int v, int slot, const QList<vtkIdType>& ids)
{
    // The visible point of the copy farthest from the right one and away from the
    // other pairs' points, so that the slipped end meets no other end.
    vtkLineRepresentation* line = lines(m.f.renderer(v)).value(slot);
    double right[3], paired[3], at[3], far[3];
    m.data(m.copyId)->GetPoint(ids[slot], right);
    double farthest = 0;
    for (const vtkIdType id : m.visible(v, m.copyId, 200))
    {
        m.data(m.copyId)->GetPoint(id, at);
        bool away = true;
        for (const vtkIdType pairId : ids)
        {
            m.data(m.copyId)->GetPoint(pairId, paired);
            away = away && (pairId == ids[slot] || distance(at, paired) > 0.25);
        }
        if (away && distance(at, right) > farthest)
        {
            farthest = distance(at, right);
            std::copy(at, at + 3, far);
        }
    }
    if (!line || farthest < 0.5)
        return -1;
    m.f.dragLineEnd(v, line, 1, far);
    return m.pairs()->getPairPointId(slot, 1);
}
} // namespace

// Two right pairs and one slipped, Align Initially, back to the copy's old data, the
// slip mended: every pair undo brought back counts with the mended one, and Align
// Initially puts the copy on the original.
TEST_P(SlippedPairMendedAfterUndo, AlignsOnThePairsTheLinesShow)
{
    const bool split = GetParam() == BackToTheSlip::UndoInTheNewViewOfASplit;
    // Split up and down, each view as tall as the unsplit one.
    DensePair m(1000, split ? 1000 : 640);
    m.f.activateInteractor("TPointPairSelectionInteractor");
    m.arrange(split ? Layout::UpAndDown : Layout::One);
    const int v = split ? 1 : 0;
    const QList<vtkIdType> ids = m.pairThreeSameIds(v);
    ASSERT_EQ(ids.size(), 3);
    const vtkIdType slipped = slip(m, v, 2, ids);
    ASSERT_GE(slipped, 0);
    ASSERT_NE(slipped, ids[2]);
    vtkPolyData* placed = m.data(m.copyId);
    m.alignInitially();
    ASSERT_NE(m.data(m.copyId), placed);
    EXPECT_GT(m.misfit(), 1e-2);
    // The copy's ends name points of data the copy no longer holds.
    for (int slot = 0; slot < 3; ++slot)
    {
        EXPECT_EQ(m.pairs()->getPairObjId(slot, 0), m.originalId) << slot;
        EXPECT_EQ(m.pairs()->getPairObjId(slot, 1), 0) << slot;
    }

    TDocumentSnapshotMananger* snapshots = TDocumentSnapshotMananger::getInst();
    snapshots->undo();
    if (GetParam() == BackToTheSlip::UndoRedoUndo)
    {
        snapshots->redo();
        EXPECT_NE(m.data(m.copyId), placed);
        EXPECT_EQ(m.pairs()->getPairObjId(0, 1), 0);
        EXPECT_EQ(m.pairs()->getPairPointId(0, 0), ids[0]);
        m.expectLinesOnPairs("after the redo");
        m.saveScreens("slip_after_redo");
        snapshots->undo();
    }
    ASSERT_EQ(m.data(m.copyId), placed);
    for (int slot = 0; slot < 3; ++slot)
    {
        EXPECT_EQ(m.pairs()->getPairObjId(slot, 1), m.copyId) << slot;
        EXPECT_EQ(m.pairs()->getPairPointId(slot, 0), ids[slot]) << slot;
        EXPECT_EQ(m.pairs()->getPairPointId(slot, 1), slot == 2 ? slipped : ids[slot]) << slot;
    }
    m.expectLinesOnPairs("after the undo");
    m.saveScreens(std::string("slip_after_undo_") + backName({GetParam(), 0}));

    ASSERT_TRUE(m.dragCopyEndOnto(v, 2, ids[2]));
    for (int slot = 0; slot < 3; ++slot)
        for (int end = 0; end < 2; ++end)
            EXPECT_EQ(m.pairs()->getPairPointId(slot, end), ids[slot]) << slot << " " << end;
    EXPECT_EQ(selectionIds(m.f.document(), m.originalId), ids);
    EXPECT_EQ(selectionIds(m.f.document(), m.copyId), ids);
    m.alignInitially();
    EXPECT_LT(m.misfit(), 1e-4);
}

INSTANTIATE_TEST_SUITE_P(EveryWayBack, SlippedPairMendedAfterUndo,
                         testing::Values(BackToTheSlip::Undo, BackToTheSlip::UndoRedoUndo,
                                         BackToTheSlip::UndoInTheNewViewOfASplit),
                         backName);

// The copy shown moved with the actor keys, three pairs made on it as it is shown,
// then Align Initially, its undo, the mode left and entered: after each step every end
// that counts is drawn on its vertex as its model is shown, and the alignment lands.
TEST(PointPairPlaces, PairsMadeOnACopyShownMovedStayOnTheirVerticesOnceItIsReset)
{
    DensePair m;
    m.f.activateInteractor("TPointPairSelectionInteractor");
    m.arrange(Layout::SideBySide);
    ASSERT_TRUE(m.moveShown(0, m.copyId, 8, 12));
    ASSERT_GT(m.shownOffset(m.copyId), 0.2);
    ASSERT_EQ(m.shownOffset(m.originalId), 0);
    const QList<vtkIdType> ids = m.pairThreeSameIds(0);
    ASSERT_EQ(ids.size(), 3);
    m.expectLinesOnPairs("pairs made on the copy shown moved");
    m.saveScreens("pairs_on_the_copy_shown_moved");

    vtkPolyData* placed = m.data(m.copyId);
    m.alignInitially();
    EXPECT_EQ(m.shownOffset(m.copyId), 0);
    EXPECT_LT(m.misfit(), 1e-4);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(m.pairs()->getPairPointId(slot, 0), ids[slot]) << slot;
    m.expectLinesOnPairs("after Align Initially");
    m.saveScreens("pairs_after_the_movement_reset");

    TDocumentSnapshotMananger::getInst()->undo();
    ASSERT_EQ(m.data(m.copyId), placed);
    auto expectThePairs = [&](const std::string& when)
    {
        for (int slot = 0; slot < 3; ++slot)
            for (int end = 0; end < 2; ++end)
            {
                EXPECT_EQ(m.pairs()->getPairObjId(slot, end), end == 0 ? m.originalId : m.copyId)
                    << when << ", slot " << slot << " end " << end;
                EXPECT_EQ(m.pairs()->getPairPointId(slot, end), ids[slot])
                    << when << ", slot " << slot << " end " << end;
            }
        m.expectLinesOnPairs(when);
    };
    expectThePairs("after the undo of Align Initially");
    m.saveScreens("pairs_after_the_undone_alignment");

    m.f.activateInteractor("TCameraInteractor");
    m.f.activateInteractor("TPointPairSelectionInteractor");
    expectThePairs("after leaving and entering the mode");
    m.alignInitially();
    EXPECT_LT(m.misfit(), 1e-4);
}

// Pairs made, then the copy shown moved in another view: on every step and after the
// release its ends are drawn on its vertices as they are shown, in every view; leaving
// the mode puts them back where the data have them.
TEST(PointPairPlaces, PairsMadeBeforeAShownMovementGoWithTheirModel)
{
    DensePair m;
    m.f.activateInteractor("TPointPairSelectionInteractor");
    m.arrange(Layout::SideBySide);
    const QList<vtkIdType> ids = m.pairThreeSameIds(0);
    ASSERT_EQ(ids.size(), 3);
    ASSERT_TRUE(m.moveShown(1, m.copyId, 12, -8,
                            [&](int step)
                            { m.expectLinesOnPairs("step " + std::to_string(step)); }));
    ASSERT_GT(m.shownOffset(m.copyId), 0.2);
    for (int slot = 0; slot < 3; ++slot)
    {
        EXPECT_EQ(m.pairs()->getPairObjId(slot, 1), m.copyId) << slot;
        EXPECT_EQ(m.pairs()->getPairPointId(slot, 1), ids[slot]) << slot;
    }
    m.expectLinesOnPairs("after the release");
    m.saveScreens("pairs_on_the_copy_moved_after_them");

    m.f.activateInteractor("TCameraInteractor");
    EXPECT_EQ(m.shownOffset(m.copyId), 0);
    m.f.activateInteractor("TPointPairSelectionInteractor");
    m.expectLinesOnPairs("back in the mode");
    m.alignInitially();
    EXPECT_LT(m.misfit(), 1e-4);
}

// A model's display transform changed by another part of the display, not by a style
// of this mode: the next time the views draw, the ends on that model are on its
// vertices as it is shown, and those on the original stay on its vertices.
TEST(PointPairPlaces, ADisplayTransformChangedElsewhereIsFollowedWhenTheViewsDraw)
{
    DensePair m;
    m.f.activateInteractor("TPointPairSelectionInteractor");
    m.arrange(Layout::UpAndDown);
    const QList<vtkIdType> ids = m.pairThreeSameIds(0);
    ASSERT_EQ(ids.size(), 3);
    vtkMatrix4x4* shown = m.f.widget()->getAssemblyMatrix(m.copyId);
    ASSERT_TRUE(shown);
    vtkNew<vtkTransform> moved;
    moved->Translate(0.2, -0.3, 0.1);
    moved->RotateZ(10);
    shown->DeepCopy(moved->GetMatrix());
    m.f.widget()->updateWidget();
    ASSERT_GT(m.shownOffset(m.copyId), 0.2);
    m.expectLinesOnPairs("after the copy's display transform changed");
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(m.pairs()->getPairPointId(slot, 1), ids[slot]) << slot;
}

// A drag of a pair's line by its middle, over no model: the end the drag snapped names
// nothing now, and the other keeps its record and is drawn on its vertex again; the
// other pairs keep theirs.
TEST(PointPairPlaces, ADragOfALineByItsMiddleNamesOnlyTheEndItMoved)
{
    DensePair m;
    m.f.activateInteractor("TPointPairSelectionInteractor");
    m.arrange(Layout::One);
    const QList<vtkIdType> ids = m.pairThreeSameIds(0);
    ASSERT_EQ(ids.size(), 3);
    vtkRenderer* renderer = m.f.renderer(0);
    renderer->GetRenderWindow()->Render();
    const QList<vtkLineRepresentation*> reps = lines(renderer);
    ASSERT_EQ(reps.size(), 3);
    auto display = [&](int slot, int end)
    {
        double d[3];
        if (end == 0)
            reps[slot]->GetPoint1DisplayPosition(d);
        else
            reps[slot]->GetPoint2DisplayPosition(d);
        return std::array<double, 2>{d[0], d[1]};
    };
    // How far a display point lies from the segment of that slot's line.
    auto fromLine = [&](int slot, double x, double y)
    {
        const auto a = display(slot, 0), b = display(slot, 1);
        const double ux = b[0] - a[0], uy = b[1] - a[1];
        const double t =
            std::clamp(((x - a[0]) * ux + (y - a[1]) * uy) / (ux * ux + uy * uy), 0.0, 1.0);
        return std::hypot(a[0] + t * ux - x, a[1] + t * uy - y);
    };
    // A point of a line's middle part clear of the other lines and of the models.
    int slot = -1;
    std::array<int, 2> grip{};
    for (int j = 0; j < 3 && slot < 0; ++j)
        for (double t = 0.35; t <= 0.65 && slot < 0; t += 0.05)
        {
            const auto a = display(j, 0), b = display(j, 1);
            const double x = a[0] + t * (b[0] - a[0]), y = a[1] + t * (b[1] - a[1]);
            bool clear = true;
            for (int other = 0; other < 3; ++other)
                clear = clear && (other == j || fromLine(other, x, y) > 20);
            vtkNew<vtkPointPicker> picker;
            picker->Pick(x, y, 0, renderer);
            if (clear && !picker->GetDataSet())
            {
                slot = j;
                grip = {int(x + 0.5), int(y + 0.5)};
            }
        }
    ASSERT_GE(slot, 0);
    m.f.move(0, Qt::NoButton, grip[0] + 6, grip[1]);
    m.f.move(0, Qt::NoButton, grip[0], grip[1]);
    m.f.press(0, Qt::LeftButton, grip[0], grip[1]);
    for (int step = 1; step <= 3; ++step)
        m.f.move(0, Qt::LeftButton, grip[0], grip[1] + 8 * step);
    m.f.release(0, Qt::LeftButton, grip[0], grip[1] + 24);

    const int models[2] = {m.originalId, m.copyId};
    int kept = 0;
    for (int end = 0; end < 2; ++end)
    {
        const int objId = m.pairs()->getPairObjId(slot, end);
        EXPECT_TRUE(objId == 0 || objId == models[end]) << end;
        if (objId)
        {
            ++kept;
            EXPECT_EQ(m.pairs()->getPairPointId(slot, end), ids[slot]) << end;
        }
    }
    EXPECT_EQ(kept, 1);
    for (int other = 0; other < 3; ++other)
        for (int end = 0; other != slot && end < 2; ++end)
        {
            EXPECT_EQ(m.pairs()->getPairObjId(other, end), models[end]) << other << " " << end;
            EXPECT_EQ(m.pairs()->getPairPointId(other, end), ids[other]) << other << " " << end;
        }
    m.expectLinesOnPairs("after the line was dragged by its middle");
}

namespace
{
// How the deleted copy comes back, and the model that takes its id afterwards.
struct DeletionCase
{
    bool redoFirst;
    bool imported;
};

class DeletionUndone : public testing::TestWithParam<DeletionCase>
{
};

std::string deletionName(const testing::TestParamInfo<DeletionCase>& info)
{
    return std::string(info.param.redoFirst ? "UndoRedoUndo" : "Undo") +
           (info.param.imported ? "ThenAnImport" : "ThenAModelWithItsData");
}
} // namespace

// Three pairs, the copy deleted and the deletion undone: the pairs count again, on
// their vertices, and align. A model that takes the copy's id later inherits none of
// them, imported or added with the very data the pairs were picked in.
TEST_P(DeletionUndone, BringsThePairsBackAndANewModelUnderTheIdInheritsNone)
{
    DensePair m;
    m.f.activateInteractor("TPointPairSelectionInteractor");
    m.arrange(Layout::One);
    const QList<vtkIdType> ids = m.pairThreeSameIds(0);
    ASSERT_EQ(ids.size(), 3);
    TVelaDocument* doc = m.f.document();
    TDocumentSnapshotMananger* snapshots = TDocumentSnapshotMananger::getInst();
    vtkSmartPointer<vtkPolyData> placed = m.data(m.copyId);
    snapshots->takeSnapshot("delete");
    doc->deletePdge(m.copyId);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(m.pairs()->getPairObjId(slot, 1), 0) << slot;
    snapshots->undo();
    if (GetParam().redoFirst)
    {
        snapshots->redo();
        ASSERT_EQ(doc->getPdge(m.copyId), nullptr);
        snapshots->undo();
    }
    ASSERT_EQ(m.data(m.copyId), placed);
    for (int slot = 0; slot < 3; ++slot)
        for (int end = 0; end < 2; ++end)
        {
            EXPECT_EQ(m.pairs()->getPairObjId(slot, end), end == 0 ? m.originalId : m.copyId)
                << slot << " " << end;
            EXPECT_EQ(m.pairs()->getPairPointId(slot, end), ids[slot]) << slot << " " << end;
        }
    m.expectLinesOnPairs("after the undone deletion");
    m.saveScreens(std::string("pairs_after_the_undone_deletion_") + deletionName({GetParam(), 0}));
    m.alignInitially();
    EXPECT_LT(m.misfit(), 1e-4);

    snapshots->undo();
    ASSERT_EQ(m.data(m.copyId), placed);
    ASSERT_EQ(m.pairs()->getPairObjId(0, 1), m.copyId);
    const int freed = m.copyId;
    snapshots->takeSnapshot("delete");
    doc->deletePdge(freed);
    if (GetParam().imported)
    {
        TVelaDocument other;
        TVDPolyDataGroupElement e = sphereModel("imported", 1.5, 0, 0, 1, 0, 0, 1, 64);
        other.addPdge(e);
        e.modelPolyData->Delete();
        e.modelProperty->Delete();
        doc->import(other);
        ASSERT_NE(doc->getPdge(freed), nullptr);
    }
    else
    {
        TVDPolyDataGroupElement e;
        e.objId = freed;
        e.name = "same data";
        e.modelPolyData = placed;
        ASSERT_EQ(doc->addPdge(e), freed);
    }
    for (int slot = 0; slot < 3; ++slot)
    {
        EXPECT_EQ(m.pairs()->getPairObjId(slot, 0), m.originalId) << slot;
        EXPECT_EQ(m.pairs()->getPairObjId(slot, 1), 0) << slot;
        EXPECT_EQ(m.pairs()->getPairPointId(slot, 1), -1) << slot;
    }
    ModalAutoCloser closer;
    m.f.button("Align Initially")->click();
    ASSERT_EQ(closer.count(), 1);
    EXPECT_NE(closer.records().front().text.indexOf("0 of the 3"), -1)
        << closer.records().front().text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryWayBack, DeletionUndone,
                         testing::Values(DeletionCase{false, true}, DeletionCase{true, false}),
                         deletionName);

// Pairs made in the only view, the mode left, the view split both ways, the mode back:
// every view draws the pairs where they are, and a slip mended in the newest view
// moves that end in every view and keeps every other end counting.
TEST(PointPairRecords, ViewsSplitWhileTheModeWasOffDrawAndMendTheSamePairs)
{
    DensePair m;
    m.f.activateInteractor("TPointPairSelectionInteractor");
    m.arrange(Layout::One);
    const QList<vtkIdType> ids = m.pairThreeSameIds(0);
    ASSERT_EQ(ids.size(), 3);
    const vtkIdType slipped = slip(m, 0, 1, ids);
    ASSERT_GE(slipped, 0);
    ASSERT_NE(slipped, ids[1]);

    m.f.activateInteractor("TCameraInteractor");
    m.arrange(Layout::Both);
    m.f.activateInteractor("TPointPairSelectionInteractor");
    ASSERT_EQ(m.f.widget()->getRenderers().size(), 3);
    for (int slot = 0; slot < 3; ++slot)
        for (int end = 0; end < 2; ++end)
            EXPECT_EQ(m.pairs()->getPairPointId(slot, end),
                      slot == 1 && end == 1 ? slipped : ids[slot])
                << slot << " " << end;
    m.expectLinesOnPairs("after the splits");
    m.saveScreens("pairs_after_splits_with_the_mode_off");

    const int newest = 2;
    ASSERT_TRUE(m.dragCopyEndOnto(newest, 1, ids[1]));
    for (int slot = 0; slot < 3; ++slot)
        for (int end = 0; end < 2; ++end)
        {
            EXPECT_EQ(m.pairs()->getPairObjId(slot, end), end == 0 ? m.originalId : m.copyId)
                << slot << " " << end;
            EXPECT_EQ(m.pairs()->getPairPointId(slot, end), ids[slot]) << slot << " " << end;
        }
    m.expectLinesOnPairs("after the mend in the newest view");
    m.saveScreens("pairs_mended_in_the_newest_view");
    EXPECT_EQ(selectionIds(m.f.document(), m.originalId), ids);
    EXPECT_EQ(selectionIds(m.f.document(), m.copyId), ids);

    // Closing the view the pairs were made in leaves every pair and every other line.
    m.f.makeCurrent(0);
    m.f.widget()->closeCurrentWindow();
    DisplayFixture::runDeferredDeletions();
    ASSERT_EQ(m.f.widget()->getRenderers().size(), 2);
    for (int slot = 0; slot < 3; ++slot)
        for (int end = 0; end < 2; ++end)
            EXPECT_EQ(m.pairs()->getPairPointId(slot, end), ids[slot]) << slot << " " << end;
    m.expectLinesOnPairs("after closing the first view");
    m.alignInitially();
    EXPECT_LT(m.misfit(), 1e-4);
}

namespace
{
// Splits down to a quarter of the widget each way.
using Splits = std::vector<Qt::Orientation>;
class PressOnAnEnd : public testing::TestWithParam<Splits>
{
};

std::string splitsName(const testing::TestParamInfo<Splits>& info)
{
    std::string name = "Unsplit";
    if (!info.param.empty())
        name.clear();
    for (const Qt::Orientation o : info.param)
        name += o == Qt::Horizontal ? "Side" : "Up";
    return name;
}

std::array<std::array<double, 3>, 6> endPositions(const QList<vtkLineRepresentation*>& reps)
{
    std::array<std::array<double, 3>, 6> ends{};
    for (int j = 0; j < 3; ++j)
    {
        reps[j]->GetPoint1WorldPosition(ends[2 * j].data());
        reps[j]->GetPoint2WorldPosition(ends[2 * j + 1].data());
    }
    return ends;
}
} // namespace

// A press exactly on one of the six ends of a view drags that end and none of the
// others, however small the view.
TEST_P(PressOnAnEnd, DragsThatEndAndNoOther)
{
    DisplayFixture f(1000, 640);
    f.addSphere("a", -2, 0, 0, 1, 0, 1, 0);
    f.addSphere("b", 2, 0, 0, 1, 0, 0, 1);
    f.invoke("TCameraInteractor", "handleActionViewFrontTriggered");
    f.activateInteractor("TPointPairSelectionInteractor");
    for (const Qt::Orientation o : GetParam())
        if (o == Qt::Horizontal)
            f.widget()->splitSidebySide();
        else
            f.widget()->splitUpandDown();
    QApplication::processEvents();
    for (vtkRenderer* renderer : f.widget()->getRenderers())
    {
        renderer->ResetCamera();
        renderer->GetRenderWindow()->Render();
    }
    const int viewCount = f.widget()->getRenderers().size();
    for (int v = 0; v < viewCount; ++v)
    {
        const QList<vtkLineRepresentation*> reps = lines(f.renderer(v));
        ASSERT_EQ(reps.size(), 3);
        const int* size = f.renderer(v)->GetRenderWindow()->GetSize();
        for (int e = 0; e < 6; ++e)
        {
            const auto before = endPositions(reps);
            const auto at = displayPosition(f.renderer(v), before[e].data());
            // A few pixels toward the middle of the view.
            const int x = at[0] + (at[0] < size[0] / 2 ? 9 : -9);
            const int y = at[1] + (at[1] < size[1] / 2 ? 5 : -5);
            f.dragLineEnd(v, reps[e / 2], e % 2, x, y);
            const auto after = endPositions(reps);
            const std::string where = "view " + std::to_string(v) + " of " +
                                      std::to_string(viewCount) + " (" + std::to_string(size[0]) +
                                      "x" + std::to_string(size[1]) + "), end " + std::to_string(e);
            EXPECT_GT(distance(after[e].data(), before[e].data()), 0) << where;
            for (int other = 0; other < 6; ++other)
                if (other != e)
                    EXPECT_EQ(distance(after[other].data(), before[other].data()), 0)
                        << where << ", moved " << other;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SplitSizes, PressOnAnEnd,
                         testing::Values(Splits{}, Splits{Qt::Vertical}, Splits{Qt::Horizontal},
                                         Splits{Qt::Horizontal, Qt::Vertical},
                                         Splits{Qt::Vertical, Qt::Vertical, Qt::Horizontal,
                                                Qt::Horizontal}),
                         splitsName);

namespace
{
// Three views of one green sphere, the point-pair mode on.
struct ThreeViews
{
    ThreeViews() : f(900, 600)
    {
        id = f.addSphere("green", 0, 0, 0, 1, 0, 1, 0);
        f.addSphere("blue", 0, 0, -8, 0.5, 0, 0, 1);
        f.invoke("TCameraInteractor", "handleActionViewFrontTriggered");
        f.widget()->splitSidebySide();
        f.widget()->splitUpandDown();
        QApplication::processEvents();
        f.makeCurrent(0);
        f.activateInteractor("TPointPairSelectionInteractor");
        for (vtkRenderer* renderer : f.widget()->getRenderers())
            renderer->GetRenderWindow()->Render();
    }
    vtkInteractorStyleSwitch* style(int position) const
    {
        return vtkInteractorStyleSwitch::SafeDownCast(
            f.renderer(position)->GetRenderWindow()->GetInteractor()->GetInteractorStyle());
    }
    // Where view v shows the green sphere's centre, and where its pixels are centred.
    void expectShownWhereItIs(int v, const std::string& when) const
    {
        vtkMatrix4x4* m = f.widget()->getAssemblyMatrix(id);
        const double centre[3] = {m->GetElement(0, 3), m->GetElement(1, 3), m->GetElement(2, 3)};
        const auto expected = displayPosition(f.renderer(v), centre);
        const std::array<int, 4> box = f.colouredBox(v, 0, 1, 0);
        ASSERT_LT(box[0], box[2]) << when << ", view " << v;
        EXPECT_NEAR((box[0] + box[2]) / 2.0, expected[0], 4) << when << ", view " << v;
        EXPECT_NEAR((box[1] + box[3]) / 2.0, expected[1], 4) << when << ", view " << v;
    }

    DisplayFixture f;
    int id = 0;
};
} // namespace

// 'a' turns a view to moving models: a middle-drag there moves the sphere in every
// view, on each step and after the release. Leaving the mode discards the movement and
// coming back starts every view moving its camera.
TEST(PointPairStyles, AModelMovedWithTheSwitchKeysIsShownWhereItIsInEveryView)
{
    ThreeViews t;
    t.f.keyClick(0, Qt::Key_A);
    ASSERT_TRUE(vtkInteractorStyleTrackballActor::SafeDownCast(t.style(0)->GetCurrentStyle()));
    // Below the middle line, on the sphere.
    const double grip[3] = {0, -0.25, 1};
    const auto c = displayPosition(t.f.renderer(0), grip);
    t.f.move(0, Qt::NoButton, c[0], c[1]);
    t.f.press(0, Qt::MiddleButton, c[0], c[1]);
    for (int step = 1; step <= 4; ++step)
    {
        t.f.move(0, Qt::MiddleButton, c[0] + 12 * step, c[1] + 8 * step);
        for (int v = 1; v < 3; ++v)
            t.expectShownWhereItIs(v, "step " + std::to_string(step));
    }
    vtkMatrix4x4* m = t.f.widget()->getAssemblyMatrix(t.id);
    ASSERT_GT(std::abs(m->GetElement(0, 3)), 0.2);
    t.f.release(0, Qt::MiddleButton, c[0] + 48, c[1] + 32);
    for (int v = 1; v < 3; ++v)
        t.expectShownWhereItIs(v, "released");
    QTest::qWait(200);
    for (int v = 1; v < 3; ++v)
        t.expectShownWhereItIs(v, "later");

    t.f.keyClick(1, Qt::Key_J);
    t.f.activateInteractor("TCameraInteractor");
    EXPECT_TRUE(isIdentity(m));
    t.f.activateInteractor("TPointPairSelectionInteractor");
    for (int v = 0; v < 3; ++v)
        EXPECT_TRUE(vtkInteractorStyleTrackballCamera::SafeDownCast(t.style(v)->GetCurrentStyle()))
            << "view " << v;
}

// VTK's 'i' toggles a widget, and the handles inside a line are widgets of their own:
// a handle under the cursor must stay where it is drawn.
TEST(PointPairStyles, KeyILeavesEveryHandleInItsRenderer)
{
    ThreeViews t;
    for (int v = 0; v < 3; ++v)
    {
        const QList<vtkLineRepresentation*> reps = lines(t.f.renderer(v));
        ASSERT_EQ(reps.size(), 3);
        for (int j = 0; j < 3; ++j)
            for (int end = 0; end < 2; ++end)
            {
                vtkHandleRepresentation* handle = end == 0 ? reps[j]->GetPoint1Representation()
                                                           : reps[j]->GetPoint2Representation();
                double d[3];
                handle->GetDisplayPosition(d);
                // Hovered, the line switches that handle's widget on.
                t.f.move(v, Qt::NoButton, int(d[0] + 0.5) + 20, int(d[1] + 0.5));
                t.f.move(v, Qt::NoButton, int(d[0] + 0.5), int(d[1] + 0.5));
                const std::string where = "view " + std::to_string(v) + " line " +
                                          std::to_string(j) + " end " + std::to_string(end);
                ASSERT_TRUE(t.f.renderer(v)->HasViewProp(handle)) << where;
                t.f.makeCurrent(v);
                t.f.keyClick(v, Qt::Key_I);
                EXPECT_TRUE(t.f.renderer(v)->HasViewProp(handle)) << where;
                EXPECT_EQ(lines(t.f.renderer(v)).size(), 3) << where;
            }
    }
}
