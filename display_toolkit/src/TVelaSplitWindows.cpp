/*
 * Keeps a tree of splitters holding the views, plus the views in add order and the current view's
 * id. The first view fills this splitter, the second splits it, and each later one replaces the
 * current view with an inner splitter holding both. Closing hides the view and defers its
 * deletion, and past two views it moves the remaining children up a level and drops the emptied
 * splitter.
 */
#include "TVelaSplitWindows.h"

#include "TVelaSplitter.h"
#include "TVelaViewer.h"

namespace
{
const int splitterHandleWidth = 3;

// Two equal sizes from the width when horizontal, else the height; a 601-pixel width gives 300 and
// 300.
QList<int> halves(const QSplitter* splitter, Qt::Orientation orientation)
{
    const int extent = orientation == Qt::Horizontal ? splitter->width() : splitter->height();
    return {extent / 2, extent / 2};
}

// The child of splitter besides exclude; closed views and splitters are hidden
// until their deferred deletion, so they are skipped.
QWidget* otherChild(const QSplitter* splitter, const QWidget* exclude)
{
    for (int i = 0; i < splitter->count(); ++i)
    {
        QWidget* child = splitter->widget(i);
        if (child != exclude && !child->isHidden())
            return child;
    }
    return nullptr;
}
} // namespace

// A currentId of -1 matches no view until one is added.
TVelaSplitWindows::TVelaSplitWindows(QWidget* parent) : QSplitter(parent), currentId(-1)
{
    setChildrenCollapsible(false);
}

void TVelaSplitWindows::addWindow(TVelaViewer* viewer, Qt::Orientation orientation)
{
    if (windows.isEmpty())
    {
        addWidget(viewer);
    }
    else if (windows.size() == 1)
    {
        // The second view splits this splitter itself in the requested orientation, into equal
        // halves.
        addWidget(viewer);
        setOrientation(orientation);
        setSizes(halves(this, orientation));
        setHandleWidth(splitterHandleWidth);
        setChildrenCollapsible(false);
    }
    else
    {
        TVelaViewer* current = getCurrentWindow();
        auto* parent = qobject_cast<QSplitter*>(current->parentWidget());
        // The parent's sizes are saved before the insert and restored after, so the split leaves
        // the other views their space.
        const QList<int> parentSizes = parent->sizes();
        const int index = parent->indexOf(current);
        auto* inner = new TVelaSplitter(orientation);
        parent->insertWidget(index, inner);
        // The new view comes first (left or top).
        inner->addWidget(viewer);
        inner->addWidget(current);
        parent->setSizes(parentSizes);
        inner->setSizes(halves(parent, orientation));
        inner->setHandleWidth(splitterHandleWidth);
        inner->setChildrenCollapsible(false);
    }
    // The new view becomes current; later focus changes and presses reach updateCurrent through
    // the connection below.
    currentId = viewer->getId();
    windows.append(viewer);
    connect(viewer, &TVelaViewer::currentViewerChanged, this, &TVelaSplitWindows::updateCurrent);
}

TVelaViewer* TVelaSplitWindows::getWindow(int id) const
{
    for (TVelaViewer* viewer : windows)
        if (viewer->getId() == id)
            return viewer;
    return nullptr;
}

TVelaViewer* TVelaSplitWindows::getCurrentWindow() const
{
    return getWindow(currentId);
}

int TVelaSplitWindows::getWindowIdAt(const QPoint& globalPos) const
{
    for (TVelaViewer* viewer : windows)
        if (viewer->isVisible() &&
            viewer->visibleRegion().contains(viewer->mapFromGlobal(globalPos)))
            return viewer->getId();
    return -1;
}

void TVelaSplitWindows::closeWindow(int id)
{
    TVelaViewer* viewer = getWindow(id);
    if (!viewer)
        return;
    auto* parent = qobject_cast<QSplitter*>(viewer->parentWidget());
    // Hiding first lets otherChild skip this view while it waits for deletion.
    viewer->hide();
    viewer->deleteLater();
    if (windows.size() > 2 && parent)
    {
        if (parent == this)
        {
            // A direct child of this splitter: the other child is an inner splitter, whose visible
            // children move up here along with its orientation.
            auto* inner = qobject_cast<QSplitter*>(otherChild(this, viewer));
            if (inner)
            {
                setOrientation(inner->orientation());
                QWidget* first = otherChild(inner, nullptr);
                insertWidget(0, first);
                insertWidget(1, otherChild(inner, nullptr));
                inner->hide();
                inner->deleteLater();
            }
        }
        else
        {
            // Inside an inner splitter: the sibling takes that splitter's place in the
            // grandparent.
            QWidget* sibling = otherChild(parent, viewer);
            auto* grandparent = qobject_cast<QSplitter*>(parent->parentWidget());
            if (sibling && grandparent)
            {
                grandparent->insertWidget(grandparent->indexOf(parent), sibling);
                parent->hide();
                parent->deleteLater();
            }
        }
    }
    windows.removeOne(viewer);
    currentId = windows.first()->getId();
}

void TVelaSplitWindows::updateAllWindows()
{
    for (TVelaViewer* viewer : windows)
        viewer->repaintView();
}

int TVelaSplitWindows::nextWindowId() const
{
    // Starting at -1 gives 0 for no views; ids 0, 2 and 5 give 6.
    int largest = -1;
    for (const TVelaViewer* viewer : windows)
        largest = qMax(largest, viewer->getId());
    return largest + 1;
}

void TVelaSplitWindows::updateCurrent(int id)
{
    // The previous view is repainted only when the id changes; the signal goes out on every call.
    const int previous = currentId;
    currentId = id;
    if (previous != id)
        if (TVelaViewer* viewer = getWindow(previous))
            viewer->repaintView();
    emit updateWindowInteractor();
}
