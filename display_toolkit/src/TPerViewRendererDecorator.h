#ifndef TPERVIEWRENDERERDECORATOR_H
#define TPERVIEWRENDERERDECORATOR_H

#include "TVelaRendererDecorator.h"
#include "TViewEntries.h"

class TPolyDataRenderWidget;
class vtkObjectBase;
class vtkProp;
class vtkRenderer;

// A renderer decorator with one prop per view while it is on: every view gets one
// on activation, a view split off meanwhile gets its own, a closing view's entry is
// released, and deactivation takes each prop out of the view that shows it.
class TPerViewRendererDecorator : public TVelaRendererDecorator
{
    Q_OBJECT

public:
    explicit TPerViewRendererDecorator(QObject* parent = nullptr);

    bool getDefaultVisibility() const override;
    void associateRenderWidget(QObject* widget) override;
    void onObjectActivated() override;
    void onObjectDeactivated() override;

    int getViewEntryCount() const { return entries.size(); }

public slots:
    void handleUpdateDecoratorAdded() override;
    void handleUpdateDecoratorRemoved(int id) override;

protected:
    // One view's prop, shown by renderer, and what feeds it (may be null).
    struct Entry
    {
        vtkRenderer* renderer = nullptr;
        vtkProp* prop = nullptr;
        vtkObjectBase* source = nullptr;
    };
    // A new prop sized from what the renderer shows; the entry owns both references.
    virtual Entry makeEntry(vtkRenderer* renderer) = 0;

    TPolyDataRenderWidget* widget;
    bool active;

private:
    TViewEntries<Entry> entries;
};

#endif
