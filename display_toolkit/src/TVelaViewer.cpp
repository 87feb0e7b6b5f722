#include "TVelaViewer.h"

#include "TVelaSplitWindows.h"

#include <QMouseEvent>

#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkNew.h>

TVelaViewer::TVelaViewer(TVelaSplitWindows* splitWindows, QWidget* parent)
    : QVTKOpenGLNativeWidget(parent), id(splitWindows ? splitWindows->nextWindowId() : 0),
      splitWindows(splitWindows)
{
    vtkNew<vtkGenericOpenGLRenderWindow> window;
    setRenderWindow(window);
}

void TVelaViewer::repaintView()
{
    if (vtkRenderWindow* window = renderWindow())
        window->Render();
}

void TVelaViewer::focusInEvent(QFocusEvent* event)
{
    QVTKOpenGLNativeWidget::focusInEvent(event);
    emit currentViewerChanged(id);
}

void TVelaViewer::mousePressEvent(QMouseEvent* event)
{
    // VTK has already seen the press in event(); passing it on would repeat it.
    event->accept();
    // A press makes the view current even when it kept the focus while another view
    // became current (a split does that).
    if (hasFocus())
        emit currentViewerChanged(id);
    else
        setFocus(Qt::OtherFocusReason);
    repaintView();
}
