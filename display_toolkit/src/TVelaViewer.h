#ifndef TVELAVIEWER_H
#define TVELAVIEWER_H

#include <QVTKOpenGLNativeWidget.h>

class TVelaSplitWindows;

// One 3-D view of the render widget.
class TVelaViewer : public QVTKOpenGLNativeWidget
{
    Q_OBJECT

public:
    // The id is one more than the largest id among the views of splitWindows.
    explicit TVelaViewer(TVelaSplitWindows* splitWindows, QWidget* parent = nullptr);

    int getId() const { return id; }
    TVelaSplitWindows* getSplitWindows() const { return splitWindows; }
    // Renders the view's window now; a widget update would only show the last frame.
    void repaintView();

signals:
    void currentViewerChanged(int currentId);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int id;
    TVelaSplitWindows* splitWindows;
};

#endif
