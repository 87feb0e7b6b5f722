#ifndef TACTORINTERACTOR_H
#define TACTORINTERACTOR_H

#include "TVelaInteractor.h"
#include "TViewEntryIds.h"

#include <QList>

class QLabel;
class QToolBar;
class TPolyDataRenderWidget;
class vtkEventQtSlotConnect;
class vtkInteractorStyleSwitch;
class vtkObject;

// Moves and turns whole models in the views; leaving the mode bakes each model's
// displayed movement into its data, with an undo step.
class TActorInteractor : public TVelaInteractor
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "2")
    Q_CLASSINFO("USED_BY", "TPolyDataRenderWidget")

public:
    explicit TActorInteractor(QObject* parent = nullptr);
    ~TActorInteractor() override;

    void associateRenderWidget(QObject* widget) override;
    void onObjectActivated() override;
    void onObjectDeactivated() override;

public slots:
    void handleLeftButtonPressEventFired(vtkObject* caller, unsigned long event_id,
                                         void* client_data, void* call_data);
    void handleActionResetActorMatrixTriggered();
    void handleActionApplyActorMatrixTriggered();
    void handleActionChangeToCameraModeTriggered();
    void handleActionChangeToActorModeTriggered();
    void handleUpdateInteractorAdded() override;
    void handleUpdateInteractorRemoved(int id) override;

private:
    TPolyDataRenderWidget* widget;
    QList<vtkInteractorStyleSwitch*> styles;
    TViewEntryIds styleViews;
    QToolBar* toolbar;
    QLabel* label;
    vtkEventQtSlotConnect* connections;
    bool active;
};

#endif
