/*
 * Tests two kinds of decorator hosted by the display widget. Renderer decorators are found by
 * class name and switched through their checkable QAction. The tests then count the renderers in
 * the window or inspect the non-assembly props the decorators put into each view's renderer. Poly
 * data decorators are picked from actions rebuilt for the active model and matched by their data
 * string; their glyphs appear as extra parts of the model's assembly in every view, read back with
 * part. The helpers build boxes, planes with normals and bare models and add them to the document.
 */
#include "DisplayTestSupport.h"

#include "TVelaRendererDecorator.h"

#include <QAction>
#include <QApplication>

#include <vtkActor.h>
#include <vtkAssembly.h>
#include <vtkAxesActor.h>
#include <vtkCellArray.h>
#include <vtkCubeSource.h>
#include <vtkFloatArray.h>
#include <vtkMapper.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPlaneSource.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkPolyDataNormals.h>
#include <vtkProp3DCollection.h>
#include <vtkPropCollection.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRendererCollection.h>
#include <vtkRenderer.h>
#include <vtkUnsignedCharArray.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
QAction* decoratorAction(DisplayFixture& f, const char* className)
{
    // Null when the hosted object is not a TVelaRendererDecorator, so setDecorator's ASSERT also
    // catches a wrong class name.
    auto* decorator = qobject_cast<TVelaRendererDecorator*>(f.hosted(className));
    return decorator ? decorator->getAction() : nullptr;
}

void setDecorator(DisplayFixture& f, const char* className, bool on)
{
    QAction* a = decoratorAction(f, className);
    ASSERT_TRUE(a) << className;
    // QAction emits toggled only when the checked state changes, so switching on an action that is
    // already on does nothing.
    a->setChecked(on);
}

// Props of the renderer of that class, assemblies aside.
template <typename T> QList<T*> propsOf(vtkRenderer* renderer)
{
    QList<T*> found;
    vtkPropCollection* props = renderer->GetViewProps();
    props->InitTraversal();
    // Models are shown through assemblies, so skipping them leaves only decorator props: an empty
    // propsOf<vtkProp3D> means no decorator prop remains even while models are loaded.
    while (vtkProp* p = props->GetNextProp())
        if (T* t = T::SafeDownCast(p))
            if (!vtkAssembly::SafeDownCast(p))
                found.append(t);
    return found;
}

int addModel(DisplayFixture& f, vtkPolyData* pd, const QString& name)
{
    // Only name, data and property are set; the id returned is the one the document assigns.
    TVDPolyDataGroupElement e;
    e.name = name;
    e.modelPolyData = pd;
    vtkNew<vtkProperty> property;
    e.modelProperty = property;
    return f.document()->addPdge(e);
}

vtkSmartPointer<vtkPolyData> box(double xmin, double xmax)
{
    vtkNew<vtkCubeSource> cube;
    // The box spans the given x range with y and z in [-1, 1], so its width along x is xmax -
    // xmin; the deep copy keeps no link to the source.
    cube->SetBounds(xmin, xmax, -1, 1, -1, 1);
    cube->Update();
    auto pd = vtkSmartPointer<vtkPolyData>::New();
    pd->DeepCopy(cube->GetOutput());
    return pd;
}

// A plane of side size in z = 0 with point and cell normals along +Z.
vtkSmartPointer<vtkPolyData> normalPlane(double size, int resolution)
{
    vtkNew<vtkPlaneSource> plane;
    plane->SetOrigin(0, 0, 0);
    plane->SetPoint1(size, 0, 0);
    plane->SetPoint2(0, size, 0);
    plane->SetResolution(resolution, resolution);
    // Splitting is off so no points are duplicated at sharp edges, and cell normals are computed
    // alongside point normals, which the cell-normal decorator draws.
    vtkNew<vtkPolyDataNormals> normals;
    normals->SetInputConnection(plane->GetOutputPort());
    normals->ComputeCellNormalsOn();
    normals->SplittingOff();
    normals->Update();
    auto pd = vtkSmartPointer<vtkPolyData>::New();
    pd->DeepCopy(normals->GetOutput());
    return pd;
}

QAction* pdAction(DisplayFixture& f, const char* classId)
{
    // Matched on the action's data string, the decorator's class id; null when the active model
    // offers no such action.
    for (QAction* a : f.widget()->getPolyDataDecoratorActions())
        if (a->data().toString() == QLatin1String(classId))
            return a;
    return nullptr;
}

void togglePd(DisplayFixture& f, int objId, const char* classId, bool on)
{
    f.document()->setActivePdge(objId);
    // The action list is rebuilt for the active model, so the model is made active and the list
    // refreshed before the lookup.
    f.widget()->updatePolyDataDecoratorActions();
    QAction* a = pdAction(f, classId);
    ASSERT_TRUE(a) << classId;
    a->setChecked(on);
}

vtkActor* part(DisplayFixture& f, int objId, int index, int view = -1)
{
    const TRWActorGroupElement age = f.widget()->getAge(objId);
    vtkAssembly* assembly = view < 0 ? age.assembly : age.assemblies.value(view);
    // A negative view reads the main assembly, otherwise that view's own copy; with no part at
    // index the result is null, so a glyph that was never added shows as a null actor.
    if (!assembly || index >= assembly->GetParts()->GetNumberOfItems())
        return nullptr;
    return vtkActor::SafeDownCast(assembly->GetParts()->GetItemAsObject(index));
}
} // namespace

TEST(RendererDecorators, OnlyTheCornerAxesStartOn)
{
    DisplayFixture f;
    // Only the corner axes start checked, and the actions come in the order listed below.
    EXPECT_TRUE(decoratorAction(f, "T3DAxisRendererDecorator")->isChecked());
    EXPECT_FALSE(decoratorAction(f, "TFloorGridRendererDecorator")->isChecked());
    EXPECT_FALSE(decoratorAction(f, "TCentral3DAxisRendererDecorator")->isChecked());
    EXPECT_FALSE(decoratorAction(f, "TPDArrangeRendererDecorator")->isChecked());
    QStringList order;
    for (QAction* a : f.widget()->getRendererDecoratorActions())
        order << a->data().value<QObject*>()->metaObject()->className();
    EXPECT_EQ(order,
              (QStringList{"T3DAxisRendererDecorator", "TFloorGridRendererDecorator",
                           "TCentral3DAxisRendererDecorator", "TPDArrangeRendererDecorator"}));
    // The marker draws in a renderer of its own in the main window.
    EXPECT_EQ(f.renderer(0)->GetRenderWindow()->GetRenderers()->GetNumberOfItems(), 2);
}

TEST(RendererDecorators, CentralAxesAndGridAreSizedFromTheVisibleProps)
{
    DisplayFixture f;
    setDecorator(f, "TCentral3DAxisRendererDecorator", true);
    setDecorator(f, "TFloorGridRendererDecorator", true);
    // An empty view: the smallest sizes.
    QList<vtkAxesActor*> axes = propsOf<vtkAxesActor>(f.renderer(0));
    ASSERT_EQ(axes.size(), 1);
    // With no model the central axes still get a total length of at least 0.1.
    EXPECT_GE(axes[0]->GetTotalLength()[0], 0.1);
    QList<vtkActor*> grids = propsOf<vtkActor>(f.renderer(0));
    ASSERT_EQ(grids.size(), 1);
    // The grid must be unpickable, reach at least -1 in x and 1 in z, and be symmetric about x =
    // 0.
    EXPECT_FALSE(grids[0]->GetPickable());
    const double* gb = grids[0]->GetMapper()->GetInput()->GetBounds();
    EXPECT_LE(gb[0], -1.0);
    EXPECT_GE(gb[5], 1.0);
    EXPECT_DOUBLE_EQ(gb[0], -gb[1]);
    setDecorator(f, "TCentral3DAxisRendererDecorator", false);
    setDecorator(f, "TFloorGridRendererDecorator", false);
    // With both off, no decorator prop may remain.
    EXPECT_TRUE(propsOf<vtkProp3D>(f.renderer(0)).isEmpty());

    addModel(f, box(10, 30), "box");
    setDecorator(f, "TCentral3DAxisRendererDecorator", true);
    setDecorator(f, "TFloorGridRendererDecorator", true);
    // The box spans 20 in x and 2 in y and z, so its diagonal is sqrt(400 + 4 + 4), about 20.2;
    // the axes get a tenth of it, about 2.02, placed at the box centre x = 20.
    const double d = std::sqrt(20.0 * 20 + 2 * 2 + 2 * 2);
    axes = propsOf<vtkAxesActor>(f.renderer(0));
    ASSERT_EQ(axes.size(), 1);
    EXPECT_NEAR(axes[0]->GetTotalLength()[1], d / 10, 1e-9);
    vtkNew<vtkMatrix4x4> m;
    axes[0]->GetMatrix(m);
    EXPECT_NEAR(m->GetElement(0, 3), 20.0, 1e-9);
    grids = propsOf<vtkActor>(f.renderer(0));
    ASSERT_EQ(grids.size(), 1);
    // The grid was made after the axes joined the view: its size includes them.
    EXPECT_GE(grids[0]->GetMapper()->GetInput()->GetBounds()[1], d - 1e-9);
    EXPECT_DOUBLE_EQ(grids[0]->GetMapper()->GetInput()->GetBounds()[2], 0.0);
}

TEST(RendererDecorators, GridFollowsSplitsAndClosedViews)
{
    DisplayFixture f;
    addModel(f, box(-1, 1), "box");
    setDecorator(f, "TFloorGridRendererDecorator", true);
    setDecorator(f, "TCentral3DAxisRendererDecorator", true);
    f.widget()->splitSidebySide();
    // Two splits give three views, each needing its own axes and grid, one prop of each.
    f.widget()->splitSidebySide();
    for (int v = 0; v < 3; ++v)
    {
        EXPECT_EQ(propsOf<vtkAxesActor>(f.renderer(v)).size(), 1) << v;
        EXPECT_EQ(propsOf<vtkActor>(f.renderer(v)).size(), 1) << v;
    }
    f.makeCurrent(1);
    f.widget()->closeCurrentWindow();
    QApplication::processEvents();
    // Closing view 1 leaves ids 0 and 2, and the split after it makes a third view while both are
    // on; switching off must clear all three renderers.
    ASSERT_EQ(f.widget()->getViewIds(), (QList<int>{0, 2}));
    f.widget()->splitUpandDown();
    ASSERT_EQ(f.widget()->getRenderers().size(), 3);
    setDecorator(f, "TFloorGridRendererDecorator", false);
    setDecorator(f, "TCentral3DAxisRendererDecorator", false);
    for (int v = 0; v < 3; ++v)
        EXPECT_TRUE(propsOf<vtkProp3D>(f.renderer(v)).isEmpty()) << "view " << v;
}

TEST(RendererDecorators, ArrangementPlacesVisibleModelsSideBySide)
{
    DisplayFixture f;
    const int a = addModel(f, box(-5, 5), "a");
    const int hidden = addModel(f, box(0, 50), "hidden");
    f.document()->setPdgeVisibility(hidden, false);
    const int b = addModel(f, box(-10, 10), "b");
    // Off the origin, as most scans are: its centre lands where a centred one would.
    const int c = addModel(f, box(100, 110), "c");
    vtkNew<vtkPolyData> empty;
    const int none = addModel(f, empty, "empty");
    setDecorator(f, "TPDArrangeRendererDecorator", true);
    // Reads the x translation the arrangement wrote into a model's assembly matrix.
    auto tx = [&](int id) { return f.widget()->getAssemblyMatrix(id)->GetElement(0, 3); };
    // W = 10 + 20 + 10 = 40.
    EXPECT_DOUBLE_EQ(tx(a), -40 + 5);
    // Hidden and empty models are left out of W. As the expectations read, the row starts at -W,
    // each earlier model takes twice its width, and the model's own centre is subtracted: b gets
    // -40 + 20 + 10 - 0 = -10 and c gets -40 + 20 + 40 + 5 - 105 = -80, putting c's centre at 25.
    EXPECT_DOUBLE_EQ(tx(b), -40 + 20 + 10);
    EXPECT_DOUBLE_EQ(tx(c), -40 + 20 + 40 + 5 - 105);
    // The hidden and the empty model keep translation 0.
    EXPECT_DOUBLE_EQ(tx(hidden), 0.0);
    EXPECT_DOUBLE_EQ(tx(none), 0.0);
    double bounds[6];
    f.widget()->getAssembly(c)->GetBounds(bounds);
    EXPECT_DOUBLE_EQ((bounds[0] + bounds[1]) / 2, 25.0);

    // Switching off resets every model, also one moved by hand meanwhile.
    f.widget()->getAssemblyMatrix(hidden)->SetElement(1, 3, 7.0);
    // Switching off must set every matrix back to identity, including the y offset of 7 just put
    // on the hidden model.
    setDecorator(f, "TPDArrangeRendererDecorator", false);
    for (int id : {a, b, c, hidden})
    {
        vtkMatrix4x4* m = f.widget()->getAssemblyMatrix(id);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                EXPECT_DOUBLE_EQ(m->GetElement(i, j), i == j ? 1.0 : 0.0);
    }
}

TEST(RendererDecorators, CornerAxesSurviveTheirView)
{
    DisplayFixture f;
    f.widget()->splitSidebySide();
    f.makeCurrent(0);
    f.widget()->closeCurrentWindow();
    QApplication::processEvents();
    ASSERT_EQ(f.widget()->getViewIds(), (QList<int>{1}));
    // After view 0 closes, the remaining window still holds two renderers, its view's and the
    // corner marker's.
    vtkRenderWindow* window = f.renderer(0)->GetRenderWindow();
    EXPECT_EQ(window->GetRenderers()->GetNumberOfItems(), 2);
    setDecorator(f, "T3DAxisRendererDecorator", false);
    // Off removes the marker's renderer, on puts it back.
    EXPECT_EQ(window->GetRenderers()->GetNumberOfItems(), 1);
    setDecorator(f, "T3DAxisRendererDecorator", true);
    EXPECT_EQ(window->GetRenderers()->GetNumberOfItems(), 2);
    // Off while its view closes: it stays off in the view it moves to.
    f.widget()->splitSidebySide();
    setDecorator(f, "T3DAxisRendererDecorator", false);
    f.makeCurrent(0);
    f.widget()->closeCurrentWindow();
    QApplication::processEvents();
    // Switched off while its view closed, the marker stays off in the remaining window and returns
    // only when switched on again.
    EXPECT_EQ(f.renderer(0)->GetRenderWindow()->GetRenderers()->GetNumberOfItems(), 1);
    setDecorator(f, "T3DAxisRendererDecorator", true);
    EXPECT_EQ(f.renderer(0)->GetRenderWindow()->GetRenderers()->GetNumberOfItems(), 2);
}

TEST(PolyDataDecorators, ArrowsAreSizedFromTheModelDiagonal)
{
    DisplayFixture f;
    // Diagonal 100: arrows of about 2 units along +Z.
    const int plane = addModel(f, normalPlane(100 / std::sqrt(2.0), 10), "plane");
    togglePd(f, plane, "TShowCellNormalPDDecorator", true);
    // Part 0 is the model itself, so the first decorator's glyphs are part 1.
    vtkActor* glyphs = part(f, plane, 1);
    ASSERT_TRUE(glyphs);
    const double* b = glyphs->GetMapper()->GetInput()->GetBounds();
    EXPECT_NEAR(b[5] - b[4], 2.0, 0.05);
    // The glyph colour's green channel is expected at 0.79, and glyphs must not be pickable.
    EXPECT_NEAR(glyphs->GetProperty()->GetColor()[1], 0.79, 1e-9);
    EXPECT_FALSE(glyphs->GetPickable());

    // One point: diagonal 0 gives scale factor 0.5.
    vtkNew<vtkPolyData> point;
    vtkNew<vtkPoints> points;
    points->InsertNextPoint(0, 0, 0);
    point->SetPoints(points);
    vtkNew<vtkCellArray> verts;
    verts->InsertNextCell(1);
    verts->InsertCellPoint(0);
    point->SetVerts(verts);
    vtkNew<vtkFloatArray> normals;
    normals->SetName("Normals");
    normals->SetNumberOfComponents(3);
    normals->InsertNextTuple3(0, 0, 1);
    point->GetPointData()->SetNormals(normals);
    const int single = addModel(f, point, "point");
    // Seeds std::rand so any random choice the decorator makes is the same on every run.
    std::srand(7);
    togglePd(f, single, "TShowPointNormalPDDecorator", true);
    glyphs = part(f, single, 1);
    ASSERT_TRUE(glyphs);
    b = glyphs->GetMapper()->GetInput()->GetBounds();
    EXPECT_NEAR(b[5] - b[4], 0.5, 1e-6);
}

TEST(PolyDataDecorators, SurfaceNormalsAddAndRemoveOneGlyphPerView)
{
    DisplayFixture f;
    const int id = addModel(f, normalPlane(10, 10), "plane");
    f.widget()->splitUpandDown();
    // Two views exist before the decorator is switched on, and each assembly gets a glyph part
    // besides the model.
    togglePd(f, id, "TShowCellNormalPDDecorator", true);
    for (int v = 0; v < 2; ++v)
        EXPECT_EQ(f.widget()->getAge(id).assemblies[v]->GetParts()->GetNumberOfItems(), 2) << v;
    // A later view gets its own copy.
    f.widget()->splitSidebySide();
    const TRWActorGroupElement age = f.widget()->getAge(id);
    ASSERT_EQ(age.assemblies.size(), 3);
    EXPECT_EQ(age.assemblies[2]->GetParts()->GetNumberOfItems(), 2);
    // The later view's glyph is a separate actor from view 0's.
    EXPECT_NE(part(f, id, 1, 2), part(f, id, 1, 0));
    // Hiding the model hides its glyphs with it.
    f.document()->setPdgeVisibility(id, false);
    // Hidden, the model's assembly leaves the renderer, and its glyph part goes with it.
    EXPECT_FALSE(f.renderer(2)->HasViewProp(age.assemblies[2]));
    f.document()->setPdgeVisibility(id, true);

    // Switching off removes the glyph from all three views, the late one included.
    togglePd(f, id, "TShowCellNormalPDDecorator", false);
    for (int v = 0; v < 3; ++v)
        EXPECT_EQ(f.widget()->getAge(id).assemblies[v]->GetParts()->GetNumberOfItems(), 1) << v;
}

TEST(PolyDataDecorators, NothingIsDrawnWithoutNormalsOrMarkers)
{
    DisplayFixture f;
    const int id = f.addSphere("sphere", 0, 0, 0, 1, 0, 1, 0);
    // The sphere has point normals but no cell normals.
    togglePd(f, id, "TShowCellNormalPDDecorator", true);
    togglePd(f, id, "TShowMarkersPDDecorator", true);
    // Neither decorator adds a part: this sphere has no cell normals and no marker data.
    EXPECT_EQ(f.widget()->getAssembly(id)->GetParts()->GetNumberOfItems(), 1);
    const int bare = addModel(f, box(0, 1), "box");
    // vtkCubeSource gives point normals; clearing them on the document's own data leaves the
    // point-normal decorator nothing to draw.
    vtkSmartPointer<vtkPolyData> pd = f.document()->getPdgeModelPolyData(bare);
    pd->GetPointData()->SetNormals(nullptr);
    togglePd(f, bare, "TShowPointNormalPDDecorator", true);
    EXPECT_EQ(f.widget()->getAssembly(bare)->GetParts()->GetNumberOfItems(), 1);
}

TEST(PolyDataDecorators, MarkersGetTranslucentSpheresInOwnColours)
{
    DisplayFixture f;
    vtkNew<vtkPolyData> markers;
    vtkNew<vtkPoints> points;
    points->InsertNextPoint(0, 0, 0);
    points->InsertNextPoint(200, 0, 0);
    markers->SetPoints(points);
    const int a = f.addSphere("a", 0, 0, 0, 1, 0, 1, 0);
    const int b = f.addSphere("b", 5, 0, 0, 1, 0, 1, 0);
    // Both models share one marker set with points at x = 0 and 200, so its diagonal is 200.
    f.document()->setPdgeMarkerPolyData(a, markers);
    f.document()->setPdgeMarkerPolyData(b, markers);
    std::srand(1);
    // Seeded so that whatever colour choice the decorator draws from std::rand repeats between
    // runs; the test only needs the two colours to differ.
    togglePd(f, a, "TShowMarkersPDDecorator", true);
    togglePd(f, b, "TShowMarkersPDDecorator", true);
    vtkActor* ga = part(f, a, 1);
    vtkActor* gb = part(f, b, 1);
    ASSERT_TRUE(ga && gb);
    // Marker spheres are half transparent.
    EXPECT_DOUBLE_EQ(ga->GetProperty()->GetOpacity(), 0.5);
    const double* bounds = ga->GetMapper()->GetInput()->GetBounds();
    // Radius 200 / 200 = 1 around each marker.
    EXPECT_NEAR(bounds[5] - bounds[4], 2.0, 1e-6);
    bool differ = false;
    for (int i = 0; i < 3; ++i)
        differ = differ || ga->GetProperty()->GetColor()[i] != gb->GetProperty()->GetColor()[i];
    EXPECT_TRUE(differ);
    // New marker data drops the decorator and its glyphs.
    vtkNew<vtkPolyData> other;
    other->DeepCopy(markers);
    // New marker data on model a, even a copy of the same points, drops a's decorator and glyphs
    // while b keeps its own.
    f.document()->setPdgeMarkerPolyData(a, other);
    EXPECT_EQ(f.widget()->getAssembly(a)->GetParts()->GetNumberOfItems(), 1);
    EXPECT_EQ(f.widget()->getAssembly(b)->GetParts()->GetNumberOfItems(), 2);
}

// Markers from archives and laser folders may carry scalars, colours or vectors: each
// sphere still has the radius of the marker set's diagonal / 200, never scaled by them.
TEST(PolyDataDecorators, MarkerSpheresKeepTheirRadiusWhateverArraysTheMarkersCarry)
{
    const double at[3][3] = {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}};
    // Fills tuple by tuple: value i goes to tuple i / components, component i % components, so the
    // vectors case gives (5, 0, 0), (0, 7, 0) and (0, 0, 40).
    auto floats = [](int components, std::initializer_list<double> values)
    {
        vtkSmartPointer<vtkDataArray> a = vtkSmartPointer<vtkFloatArray>::New();
        a->SetNumberOfComponents(components);
        a->SetNumberOfTuples(3);
        int i = 0;
        for (double v : values)
        {
            a->SetComponent(i / components, i % components, v);
            ++i;
        }
        return a;
    };
    // Colours as unsigned chars, one tuple per marker.
    vtkNew<vtkUnsignedCharArray> rgb;
    rgb->SetName("Colors");
    rgb->SetNumberOfComponents(3);
    rgb->InsertNextTuple3(200, 10, 10);
    rgb->InsertNextTuple3(0, 0, 255);
    rgb->InsertNextTuple3(255, 255, 255);
    const struct
    {
        const char* name;
        vtkSmartPointer<vtkDataArray> scalars;
        vtkSmartPointer<vtkDataArray> vectors;
    } cases[] = {
        {"no array", nullptr, nullptr},
        {"float scalar", floats(1, {40, 3, 0.5}), nullptr},
        {"rgb colours", rgb.GetPointer(), nullptr},
        {"vectors", nullptr, floats(3, {5, 0, 0, 0, 7, 0, 0, 0, 40})},
    };
    for (const auto& c : cases)
    {
        // Each case starts from a new fixture, so decorator state from one case does not carry
        // into the next.
        DisplayFixture f;
        vtkNew<vtkPolyData> markers;
        vtkNew<vtkPoints> points;
        for (const auto& p : at)
            points->InsertNextPoint(p);
        markers->SetPoints(points);
        // The case's arrays become the markers' active scalars and vectors; a null pointer leaves
        // that slot empty.
        markers->GetPointData()->SetScalars(c.scalars);
        markers->GetPointData()->SetVectors(c.vectors);
        const int id = f.addSphere("model", 0, 0, 0, 1, 0, 1, 0);
        f.document()->setPdgeMarkerPolyData(id, markers);
        togglePd(f, id, "TShowMarkersPDDecorator", true);
        vtkActor* glyphs = part(f, id, 1);
        ASSERT_TRUE(glyphs) << c.name;
        vtkDataSet* spheres = glyphs->GetMapper()->GetInput();
        // One copy of the sphere per marker, in marker order.
        const vtkIdType perSphere = spheres->GetNumberOfPoints() / 3;
        // Dividing by 3 and then checking the product requires the point count to be an exact
        // multiple of three, one equal block per marker.
        ASSERT_GT(perSphere, 0) << c.name;
        ASSERT_EQ(spheres->GetNumberOfPoints(), 3 * perSphere) << c.name;
        for (int m = 0; m < 3; ++m)
        {
            double radius = 0;
            // Each block's radius is its farthest point from its own marker, expected at 200 / 200
            // = 1 whatever arrays the markers carry.
            for (vtkIdType i = m * perSphere; i < (m + 1) * perSphere; ++i)
            {
                const double* p = spheres->GetPoint(i);
                radius = std::max(radius, std::sqrt(vtkMath::Distance2BetweenPoints(p, at[m])));
            }
            // The markers' diagonal is 200.
            EXPECT_NEAR(radius, 1.0, 1e-5) << c.name << ", marker " << m;
        }
    }
}
