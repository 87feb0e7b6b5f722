/*
 * Helpers for GoogleTest display tests that drive a real TPolyDataRenderWidget from the toolkit.
 * The fixture creates the document and its snapshot manager, builds the widget's decorators and
 * interactors, associates the document, shows the widget and makes it the active window; models
 * are added as flat-coloured spheres. Tests reach hosted interactors and decorators through the
 * widget's actions, send synthetic Qt mouse and key events given in VTK display pixels (origin
 * bottom left), and read window pixels back to count a colour or find its bounding box. Teardown
 * deletes the widget before the snapshot manager and the document.
 */
#include "DisplayTestSupport.h"

#include "TDocumentSnapshotMananger.h"
#include "TVelaInteractor.h"
#include "TVelaRendererDecorator.h"
#include "TVelaToolkitMananger.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <QVTKOpenGLNativeWidget.h>
#include <vtkIdTypeArray.h>
#include <vtkLineRepresentation.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPropCollection.h>
#include <vtkSelection.h>
#include <vtkSelectionNode.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>
#include <vtkSphereSource.h>
#include <vtkUnsignedCharArray.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

// The element holds new references to its polydata and property; the caller deletes them, as
// addSphere does.
TVDPolyDataGroupElement sphereModel(const QString& name, double cx, double cy, double cz,
                                    double radius, double r, double g, double b, int resolution)
{
    vtkNew<vtkSphereSource> sphere;
    sphere->SetCenter(cx, cy, cz);
    sphere->SetRadius(radius);
    sphere->SetThetaResolution(resolution);
    sphere->SetPhiResolution(resolution);
    sphere->Update();
    TVDPolyDataGroupElement e;
    e.name = name;
    e.modelPolyData = vtkPolyData::New();
    // A deep copy, so the model outlives the sphere source freed at return.
    e.modelPolyData->DeepCopy(sphere->GetOutput());
    e.modelProperty = vtkProperty::New();
    e.modelProperty->SetColor(r, g, b);
    // Flat, unlit colour: pixels read back equal the model's colour.
    e.modelProperty->SetAmbient(1.0);
    e.modelProperty->SetDiffuse(0.0);
    return e;
}

// Exact comparison: any rounding away from 0 or 1 counts as not identity.
bool isIdentity(vtkMatrix4x4* m)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (m->GetElement(i, j) != (i == j ? 1.0 : 0.0))
                return false;
    return true;
}

QList<vtkIdType> selectionIds(TVelaDocument* doc, int objId)
{
    QList<vtkIdType> ids;
    vtkSelection* sel = doc->getPdgeModelSelection(objId);
    // An empty list when there is no selection, when it has more than one node, or when its list
    // holds no ids.
    if (!sel || sel->GetNumberOfNodes() != 1)
        return ids;
    auto* list = vtkIdTypeArray::SafeDownCast(sel->GetNode(0)->GetSelectionList());
    for (vtkIdType i = 0; list && i < list->GetNumberOfTuples(); ++i)
        ids.append(list->GetValue(i));
    return ids;
}

// The id of the point with positive z nearest to (x, y) in the xy plane; larger z lowers the score
// slightly, so of two points equally near, z 0.9 beats z 0.5 by 0.0004. Returns -1 when no point
// has positive z.
vtkIdType frontPoint(vtkPolyData* pd, double x, double y)
{
    vtkIdType best = -1;
    double bestScore = 1e300;
    for (vtkIdType i = 0; i < pd->GetNumberOfPoints(); ++i)
    {
        const double* p = pd->GetPoint(i);
        const double score = (p[0] - x) * (p[0] - x) + (p[1] - y) * (p[1] - y) - 1e-3 * p[2];
        if (p[2] > 0 && score < bestScore)
        {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

// Visible line representations in the renderer's prop order; dragFrontPairs pairs its slots with
// lines in this order.
QList<vtkLineRepresentation*> lines(vtkRenderer* renderer)
{
    QList<vtkLineRepresentation*> found;
    vtkPropCollection* props = renderer->GetViewProps();
    props->InitTraversal();
    while (vtkProp* p = props->GetNextProp())
        if (auto* line = vtkLineRepresentation::SafeDownCast(p))
            if (line->GetVisibility())
                found.append(line);
    return found;
}

std::array<int, 2> displayPosition(vtkRenderer* renderer, const double* world)
{
    renderer->SetWorldPoint(world[0], world[1], world[2], 1);
    renderer->WorldToDisplay();
    return {int(renderer->GetDisplayPoint()[0] + 0.5), int(renderer->GetDisplayPoint()[1] + 0.5)};
}

DisplayFixture::DisplayFixture(int width, int height) : doc(new TVelaDocument)
{
    // The snapshot manager is made for this document before the widget exists and removed in the
    // destructor after the widget.
    TDocumentSnapshotMananger::createInst(doc.get(), 10, nullptr);
    QObject* created =
        TVelaToolkitMananger::getInst()->createObject("TPolyDataRenderWidget", nullptr);
    renderWidget = qobject_cast<TPolyDataRenderWidget*>(created);
    if (!renderWidget)
    {
        ADD_FAILURE() << "no render widget from the toolkit";
        // Every later step would go through a null widget, so the run stops here.
        std::abort();
    }
    renderWidget->buildRendererDecorators();
    renderWidget->buildInteractors();
    renderWidget->buildPolyDataDecoratorAG();
    renderWidget->associateDocument(doc.get());
    renderWidget->resize(width, height);
    renderWidget->show();
    // A window that never shows records a failure but the fixture carries on.
    if (!QTest::qWaitForWindowExposed(renderWidget))
        ADD_FAILURE() << "render widget not exposed";
    // Programs running side by side on one X server take the activation from each
    // other: the application's own notion of the active window is what focus needs.
    QApplication::setActiveWindow(renderWidget);
    renderWidget->updateWidget();
}

DisplayFixture::~DisplayFixture()
{
    // The widget goes first, while the document it is associated with still exists.
    delete renderWidget;
    TDocumentSnapshotMananger::deleteInst();
    doc.reset();
    QApplication::processEvents();
}

void DisplayFixture::deleteDocument()
{
    // Leaves the widget alive with its document gone; the destructor's reset then has nothing to
    // free.
    doc.reset();
}

int DisplayFixture::addSphere(const QString& name, double cx, double cy, double cz, double radius,
                              double r, double g, double b)
{
    TVDPolyDataGroupElement e = sphereModel(name, cx, cy, cz, radius, r, g, b);
    const int id = doc->addPdge(e);
    // The references sphereModel made are dropped once the document has the element.
    e.modelPolyData->Delete();
    e.modelProperty->Delete();
    return id;
}

QPushButton* DisplayFixture::button(const QString& text) const
{
    // The first child button whose text matches exactly; null when none does.
    for (QPushButton* b : renderWidget->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

QObject* DisplayFixture::hosted(const char* className) const
{
    // Each action's data carries the hosted object; interactors are searched before decorators and
    // the first exact class name wins, so a subclass does not match its base's name.
    QList<QAction*> actions = renderWidget->getInteractorActions();
    actions += renderWidget->getRendererDecoratorActions();
    for (QAction* a : actions)
    {
        QObject* obj = a->data().value<QObject*>();
        if (obj && QLatin1String(obj->metaObject()->className()) == QLatin1String(className))
            return obj;
    }
    return nullptr;
}

void DisplayFixture::activateInteractor(const char* className) const
{
    QObject* obj = hosted(className);
    // Triggering the action goes the way a user's click goes, rather than calling the object.
    if (auto* interactor = qobject_cast<TVelaInteractor*>(obj))
        interactor->getAction()->activate(QAction::Trigger);
    else if (auto* decorator = qobject_cast<TVelaRendererDecorator*>(obj))
        decorator->getAction()->activate(QAction::Trigger);
    else
        ADD_FAILURE() << "no hosted " << className;
}

void DisplayFixture::invoke(const char* className, const char* slot) const
{
    QObject* obj = hosted(className);
    // The slot is called by name with no arguments.
    if (!obj || !QMetaObject::invokeMethod(obj, slot))
        ADD_FAILURE() << "cannot invoke " << className << "::" << slot;
}

void DisplayFixture::setEveryRendererDecorator(bool on) const
{
    // setChecked emits toggled only when the state changes, and never triggered.
    for (QAction* a : renderWidget->getRendererDecoratorActions())
        a->setChecked(on);
}

void DisplayFixture::runDeferredDeletions()
{
    // Objects handed to deleteLater are deleted now, without waiting for the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int DisplayFixture::windowsWithMarker() const
{
    int count = 0;
    for (vtkRenderer* r : renderWidget->getRenderers())
        count += r->GetRenderWindow()->GetRenderers()->GetNumberOfItems() > 1 ? 1 : 0;
    return count;
}

// The Qt view showing the renderer at that position; null when the position has no renderer or no
// view shows its window.
QVTKOpenGLNativeWidget* DisplayFixture::view(int position) const
{
    vtkRenderer* r = renderer(position);
    for (QVTKOpenGLNativeWidget* w : renderWidget->findChildren<QVTKOpenGLNativeWidget*>())
        if (r && w->renderWindow() == r->GetRenderWindow())
            return w;
    return nullptr;
}

void DisplayFixture::makeCurrent(int position) const
{
    // Focus-in is what makes a view current, so a view that has focus gets it anew.
    QApplication::setActiveWindow(renderWidget);
    // Focus-in comes only on a change, so a focused view loses focus first.
    if (view(position)->hasFocus())
        view(position)->clearFocus();
    view(position)->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
}

vtkRenderer* DisplayFixture::renderer(int position) const
{
    const QList<vtkRenderer*> renderers = renderWidget->getRenderers();
    // Null past the last renderer.
    return position < renderers.size() ? renderers[position] : nullptr;
}

std::array<unsigned char, 3> DisplayFixture::pixel(int position, int x, int y) const
{
    vtkRenderWindow* window = renderer(position)->GetRenderWindow();
    // The window's GL context must be current before its pixels are read.
    window->MakeCurrent();
    vtkNew<vtkUnsignedCharArray> data;
    // Reads the back buffer's red, green and blue at one pixel.
    window->GetPixelData(x, y, x, y, 0, data);
    return {data->GetValue(0), data->GetValue(1), data->GetValue(2)};
}

namespace
{
// The whole window's pixels, bottom row first, and a test of one pixel against a colour.
struct WindowPixels
{
    // Tuples are RGB from the back buffer, row by row from the bottom, so pixel (x, y) is tuple y
    // times width plus x.
    explicit WindowPixels(vtkRenderWindow* window)
    {
        window->MakeCurrent();
        width = window->GetSize()[0];
        height = window->GetSize()[1];
        window->GetPixelData(0, 0, width - 1, height - 1, 0, data);
    }

    // Each channel within tolerance of the wanted value, bounds included.
    bool near(vtkIdType i, const int want[3], int tolerance) const
    {
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(data->GetTypedComponent(i, c)) - want[c]) > tolerance)
                return false;
        return true;
    }

    int width = 0;
    int height = 0;
    vtkNew<vtkUnsignedCharArray> data;
};
} // namespace

int DisplayFixture::countPixels(int position, double r, double g, double b, int tolerance) const
{
    const WindowPixels pixels(renderer(position)->GetRenderWindow());
    // Truncated, so 0.5 becomes 127; the tolerance absorbs the renderer's own rounding.
    const int want[3] = {int(r * 255), int(g * 255), int(b * 255)};
    int count = 0;
    for (vtkIdType i = 0; i < pixels.data->GetNumberOfTuples(); ++i)
        count += pixels.near(i, want, tolerance) ? 1 : 0;
    return count;
}

std::array<int, 4> DisplayFixture::colouredBox(int position, double r, double g, double b,
                                               int tolerance) const
{
    const WindowPixels pixels(renderer(position)->GetRenderWindow());
    const int want[3] = {int(r * 255), int(g * 255), int(b * 255)};
    // Starts inverted, so a colour absent from the window returns a box whose minimum exceeds its
    // maximum; found boxes are inclusive: min x, min y, max x, max y.
    std::array<int, 4> box = {pixels.width, pixels.height, -1, -1};
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            if (pixels.near(vtkIdType(y) * pixels.width + x, want, tolerance))
                box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x),
                       std::max(box[3], y)};
    return box;
}

QPoint DisplayFixture::toQt(int position, int x, int y) const
{
    QVTKOpenGLNativeWidget* w = view(position);
    const double ratio = w->devicePixelRatioF();
    // Display pixels count from the bottom in device pixels, Qt from the top in logical ones: with
    // ratio 2 and a 300-high view, display (100, 0) maps to (50, 299).
    return QPoint(int(x / ratio), int((w->height() * ratio - 1 - y) / ratio));
}

void DisplayFixture::press(int position, Qt::MouseButton button, int x, int y) const
{
    // The pressed button is also the one held.
    QMouseEvent event(QEvent::MouseButtonPress, toQt(position, x, y), button, button,
                      Qt::NoModifier);
    QApplication::sendEvent(view(position), &event);
}

void DisplayFixture::move(int position, Qt::MouseButtons buttons, int x, int y) const
{
    // A move names no button of its own, only those held.
    QMouseEvent event(QEvent::MouseMove, toQt(position, x, y), Qt::NoButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(view(position), &event);
}

void DisplayFixture::release(int position, Qt::MouseButton button, int x, int y) const
{
    // After the release no button is held.
    QMouseEvent event(QEvent::MouseButtonRelease, toQt(position, x, y), button, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(view(position), &event);
}

void DisplayFixture::dragRight(int position, int x0, int y0, int x1, int y1) const
{
    press(position, Qt::RightButton, x0, y0);
    // A move halfway gives the style a step between press and release.
    move(position, Qt::RightButton, (x0 + x1) / 2, (y0 + y1) / 2);
    move(position, Qt::RightButton, x1, y1);
    release(position, Qt::RightButton, x1, y1);
}

void DisplayFixture::dragLineEnd(int position, vtkLineRepresentation* line, int end,
                                 const double* world) const
{
    const std::array<int, 2> to = displayPosition(renderer(position), world);
    dragLineEnd(position, line, end, to[0], to[1]);
}

void DisplayFixture::dragLineEnd(int position, vtkLineRepresentation* line, int end, int x,
                                 int y) const
{
    // A render first, so the end's display position matches the current camera.
    renderer(position)->GetRenderWindow()->Render();
    double from[3];
    if (end == 0)
        line->GetPoint1DisplayPosition(from);
    else
        line->GetPoint2DisplayPosition(from);
    const int x0 = int(from[0] + 0.5), y0 = int(from[1] + 0.5);
    // Two buttonless moves let the widget see the cursor arrive on the end before the press, as a
    // hand's would.
    move(position, Qt::NoButton, x0 + 20, y0 + 20);
    move(position, Qt::NoButton, x0, y0);
    press(position, Qt::LeftButton, x0, y0);
    move(position, Qt::LeftButton, (x0 + x) / 2, (y0 + y) / 2);
    move(position, Qt::LeftButton, x, y);
    release(position, Qt::LeftButton, x, y);
}

void DisplayFixture::dragFrontPairs(int a, int b, int count) const
{
    vtkPolyData* pdA = doc->getPdgeModelPolyData(a);
    vtkPolyData* pdB = doc->getPdgeModelPolyData(b);
    const QList<vtkLineRepresentation*> reps = lines(renderer(0));
    for (int slot = 0; slot < count && slot < reps.size(); ++slot)
    {
        // Slots 0, 1 and 2 sit at y -0.3, 0 and 0.3; end 0 goes on model a's front point nearest
        // (-2, y), end 1 on model b's nearest (2, y).
        const double y = 0.3 * slot - 0.3;
        dragLineEnd(0, reps[slot], 0, pdA->GetPoint(frontPoint(pdA, -2, y)));
        dragLineEnd(0, reps[slot], 1, pdB->GetPoint(frontPoint(pdB, 2, y)));
    }
}

void DisplayFixture::keyClick(int position, Qt::Key key) const
{
    // Sends a press and a release of the key to that view.
    QTest::keyClick(view(position), key, Qt::NoModifier);
}
