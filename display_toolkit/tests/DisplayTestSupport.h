#ifndef DISPLAYTESTSUPPORT_H
#define DISPLAYTESTSUPPORT_H

#include "TPolyDataRenderWidget.h"
#include "TVelaDocument.h"

#include <QList>
#include <QPoint>
#include <QString>

#include <vtkPropCollection.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkType.h>

#include <array>
#include <memory>

class QVTKOpenGLNativeWidget;
class vtkLineRepresentation;
class vtkMatrix4x4;
class QObject;
class vtkPolyData;
class vtkRenderWindow;

// A sphere model of the given centre and radius, coloured, with its own property.
TVDPolyDataGroupElement sphereModel(const QString& name, double cx, double cy, double cz,
                                    double radius, double r, double g, double b,
                                    int resolution = 16);

// Exactly the identity, element by element.
bool isIdentity(vtkMatrix4x4* m);
// The point ids of a model's one-node selection, in order; empty without one.
QList<vtkIdType> selectionIds(TVelaDocument* doc, int objId);
// The point of a sphere model nearest to (x, y) among those facing +Z.
vtkIdType frontPoint(vtkPolyData* pd, double x, double y);
// How many of the renderer's view props are a T.
template <class T> int countPropsOf(vtkRenderer* renderer)
{
    int n = 0;
    vtkPropCollection* props = renderer->GetViewProps();
    props->InitTraversal();
    while (vtkProp* p = props->GetNextProp())
        n += T::SafeDownCast(p) ? 1 : 0;
    return n;
}

// The visible line representations in a renderer.
QList<vtkLineRepresentation*> lines(vtkRenderer* renderer);
// The display position of a world point in the renderer's view, rounded.
std::array<int, 2> displayPosition(vtkRenderer* renderer, const double* world);

// The real render widget from the plug-in, built as a host builds it, shown, with a
// document and a snapshot manager.
class QPushButton;

class DisplayFixture
{
public:
    explicit DisplayFixture(int width = 400, int height = 300);
    ~DisplayFixture();

    TPolyDataRenderWidget* widget() const { return renderWidget; }
    TVelaDocument* document() const { return doc.get(); }
    // As a host that deletes the document while the widget is associated.
    void deleteDocument();
    int addSphere(const QString& name, double cx, double cy, double cz, double radius, double r,
                  double g, double b);
    // The interactor or renderer decorator of that class hosted by the widget.
    QObject* hosted(const char* className) const;
    void activateInteractor(const char* className) const;
    void invoke(const char* className, const char* slot) const;
    // Every renderer decorator on or off by its action.
    void setEveryRendererDecorator(bool on) const;
    // What the event loop does with closed views and splitters.
    static void runDeferredDeletions();
    // The open views whose window carries a renderer besides the view's own: the
    // corner axes' marker.
    int windowsWithMarker() const;

    QVTKOpenGLNativeWidget* view(int position) const;
    vtkRenderer* renderer(int position) const;
    // Focuses the view, which makes it the current one.
    void makeCurrent(int position) const;
    // What the view shows now, read back from its window without rendering.
    std::array<unsigned char, 3> pixel(int position, int x, int y) const;
    // Pixels of the view close to the colour.
    int countPixels(int position, double r, double g, double b, int tolerance = 40) const;
    // The bounding box (x0, y0, x1, y1) of the view's pixels close to the colour, as
    // last drawn; x0 > x1 when there are none.
    std::array<int, 4> colouredBox(int position, double r, double g, double b,
                                   int tolerance = 60) const;
    // Mouse events as a user makes them, in VTK display coordinates of the view.
    void press(int position, Qt::MouseButton button, int x, int y) const;
    void move(int position, Qt::MouseButtons buttons, int x, int y) const;
    void release(int position, Qt::MouseButton button, int x, int y) const;
    void dragRight(int position, int x0, int y0, int x1, int y1) const;
    // A line's end (0 or 1) dragged with the left button from where the view draws it
    // to where the view shows the world point, hovering first as a hand does.
    void dragLineEnd(int position, vtkLineRepresentation* line, int end, const double* world) const;
    // The same to a display position of the view.
    void dragLineEnd(int position, vtkLineRepresentation* line, int end, int x, int y) const;
    void keyClick(int position, Qt::Key key) const;
    // The push button of that text in the widget's tool bars; null when there is none.
    QPushButton* button(const QString& text) const;
    // Pairs from the front of sphere a (centred at x = -2) to the front of sphere b
    // (at x = 2), one per slot from slot 0, each end dragged in the first view.
    void dragFrontPairs(int a, int b, int count = 3) const;

private:
    QPoint toQt(int position, int x, int y) const;

    std::unique_ptr<TVelaDocument> doc;
    TPolyDataRenderWidget* renderWidget;
};

#endif
