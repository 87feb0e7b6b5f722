#ifndef TPERVIEWRENDERERDECORATOR_H
#define TPERVIEWRENDERERDECORATOR_H

#include "TVelaRendererDecorator.h"
#include "TViewEntryIds.h"

class TPolyDataRenderWidget;
class vtkRenderer;

// A renderer decorator with one prop per view while it is on: every view gets one
// on activation, a view split off meanwhile gets its own, a closed view's entry is
// dropped, and deactivation takes each prop out of the view that shows it.
class TPerViewRendererDecorator : public TVelaRendererDecorator
{
    Q_OBJECT

public:
    explicit TPerViewRendererDecorator(QObject* parent = nullptr);

    bool getDefaultVisibility() const override;
    void associateRenderWidget(QObject* widget) override;
    void onObjectActivated() override;
    void onObjectDeactivated() override;

public slots:
    void handleUpdateDecoratorAdded() override;
    void handleUpdateDecoratorRemoved(int id) override;

protected:
    // Appends the entry of a new prop, sized from what the renderer shows, and adds
    // the prop to it.
    virtual void appendEntry(vtkRenderer* renderer) = 0;
    // Takes the entry at that position out (of renderer, when given) and releases it.
    virtual void releaseEntry(int position, vtkRenderer* renderer) = 0;

    TPolyDataRenderWidget* widget;
    bool active;

private:
    void append(vtkRenderer* renderer, int viewId);

    TViewEntryIds entryViews;
};

#endif
