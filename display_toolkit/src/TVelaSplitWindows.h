#ifndef TVELASPLITWINDOWS_H
#define TVELASPLITWINDOWS_H

#include <QList>
#include <QSplitter>

class TVelaViewer;

// The top splitter of the render widget's views, with the views in the order they
// were added and the id of the current one.
class TVelaSplitWindows : public QSplitter
{
    Q_OBJECT

public:
    explicit TVelaSplitWindows(QWidget* parent = nullptr);

    void addWindow(TVelaViewer* viewer, Qt::Orientation orientation);
    TVelaViewer* getWindow(int id) const;
    TVelaViewer* getCurrentWindow() const;
    int getCurrentId() const { return currentId; }
    int getNumOfWindows() const { return windows.size(); }
    const QList<TVelaViewer*>& getWindows() const { return windows; }
    // The id of the view whose visible region holds globalPos; -1 when none.
    int getWindowIdAt(const QPoint& globalPos) const;
    void closeWindow(int id);
    void updateAllWindows();
    // The id a new view gets: one more than the largest among the views.
    int nextWindowId() const;

signals:
    void updateWindowInteractor();

public slots:
    void updateCurrent(int id);

private:
    int currentId;
    QList<TVelaViewer*> windows;
};

#endif
