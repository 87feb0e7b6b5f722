#ifndef TVIEWENTRIES_H
#define TVIEWENTRIES_H

#include "TPolyDataRenderWidget.h"

#include <QList>
#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <utility>

// What an interactor or decorator keeps for each view, keyed by view id. Once it
// follows a widget, the widget's view lifecycle fills and empties it: an added view
// gets an entry (while the owner wants entries at all), and a closing view's entry is
// released while that view is still whole. Ids grow with the views' creation, so the
// entries run in the order of the widget's views.
template <class Entry> class TViewEntries
{
public:
    using Make = std::function<Entry(int viewId)>;
    using Release = std::function<void(int viewId, Entry& entry)>;
    using Map = std::map<int, Entry>;

    TViewEntries(Make make, Release release) : make(std::move(make)), release(std::move(release)) {}
    ~TViewEntries() { clear(); }
    TViewEntries(const TViewEntries&) = delete;
    TViewEntries& operator=(const TViewEntries&) = delete;

    // wanted, when given, says whether an added view gets an entry now. From here on
    // the lifecycle is the one path that adds and releases entries; it starts from the
    // views the widget has.
    void follow(TPolyDataRenderWidget* widget, std::function<bool()> wanted = {})
    {
        link = std::make_unique<QObject>();
        if (!widget)
            return;
        const QList<int> open = widget->getViewIds();
        for (const int viewId : ids())
            if (!open.contains(viewId))
                remove(viewId);
        if (!wanted || wanted())
            for (const int viewId : open)
                add(viewId);
        QObject::connect(widget, &TPolyDataRenderWidget::viewAdded, link.get(),
                         [this, wanted](int viewId)
                         {
                             if (!wanted || wanted())
                                 add(viewId);
                         });
        QObject::connect(widget, &TPolyDataRenderWidget::viewClosing, link.get(),
                         [this](int viewId) { remove(viewId); });
    }

    // The view's entry, made when absent.
    Entry& add(int viewId)
    {
        auto it = entries.find(viewId);
        if (it == entries.end())
            it = entries.emplace(viewId, make(viewId)).first;
        return it->second;
    }
    void remove(int viewId)
    {
        auto it = entries.find(viewId);
        if (it == entries.end())
            return;
        Entry entry = it->second;
        entries.erase(it);
        release(viewId, entry);
    }
    void clear()
    {
        while (!entries.empty())
            remove(entries.rbegin()->first);
    }

    Entry* find(int viewId)
    {
        auto it = entries.find(viewId);
        return it == entries.end() ? nullptr : &it->second;
    }
    // The entry at that place in view order; null past the end.
    Entry* at(int position)
    {
        if (position < 0 || position >= size())
            return nullptr;
        return &std::next(entries.begin(), position)->second;
    }
    // The place of the view's entry in view order; -1 when absent.
    int positionOf(int viewId) const
    {
        auto it = entries.find(viewId);
        return it == entries.end() ? -1 : int(std::distance(entries.begin(), it));
    }
    int size() const { return int(entries.size()); }
    bool empty() const { return entries.empty(); }
    QList<int> ids() const
    {
        QList<int> result;
        for (const auto& e : entries)
            result.append(e.first);
        return result;
    }
    typename Map::iterator begin() { return entries.begin(); }
    typename Map::iterator end() { return entries.end(); }
    typename Map::const_iterator begin() const { return entries.begin(); }
    typename Map::const_iterator end() const { return entries.end(); }

private:
    Make make;
    Release release;
    Map entries;
    // The connections to the widget end with it.
    std::unique_ptr<QObject> link;
};

#endif
