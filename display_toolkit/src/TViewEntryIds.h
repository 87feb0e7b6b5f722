#ifndef TVIEWENTRYIDS_H
#define TVIEWENTRYIDS_H

#include <QList>

// The view id of each per-view entry of an interactor or decorator, by position.
// Ids and positions part once a view other than the newest closes, so receivers of
// the widget's removal signal look the closed view's position up here.
class TViewEntryIds
{
public:
    void append(int viewId) { ids.append(viewId); }
    // The position of the closed view's entry, which is dropped; -1 when none.
    int take(int viewId)
    {
        const int position = ids.indexOf(viewId);
        if (position >= 0)
            ids.removeAt(position);
        return position;
    }
    void clear() { ids.clear(); }
    int size() const { return ids.size(); }
    int at(int position) const { return ids.at(position); }

private:
    QList<int> ids;
};

#endif
