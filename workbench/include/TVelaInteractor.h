#ifndef TVELAINTERACTOR_H
#define TVELAINTERACTOR_H

#include "TPolyDataGroupSignal.h"
#include "workbench_export.h"

#include <QObject>

class QAction;
class TVelaDocument;

// A mouse and keyboard mode of a render widget. The widget keeps the actions of its
// interactors in an exclusive group, so exactly one interactor is active at a time.
class WORKBENCH_EXPORT TVelaInteractor : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "999")

public:
    explicit TVelaInteractor(QObject* parent = nullptr);
    ~TVelaInteractor() override;

    // Checkable; toggling it switches the interactor on and off.
    virtual QAction* getAction() const;
    // The subclass keeps the widget (as its concrete class) and builds its tool bar.
    virtual void associateRenderWidget(QObject* widget) = 0;
    virtual void onObjectActivated() = 0;
    virtual void onObjectDeactivated() = 0;

signals:
    void objectActivated(const TVelaInteractor* ni, bool activated);

public slots:
    void activateObject(bool activated);
    virtual void handleDocumentChanged(TVelaDocument* doc);
    virtual void handlePolyDataGroupUpdated(TVelaDocument* doc, TPolyDataGroupSignal sig,
                                            int obj_id);
    virtual void handleUpdateInteractorAdded();
    virtual void handleUpdateInteractorRemoved(int id);

protected:
    QAction* action;
    bool activated;
};

#endif
