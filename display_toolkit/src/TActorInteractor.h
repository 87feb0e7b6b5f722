#ifndef TACTORINTERACTOR_H
#define TACTORINTERACTOR_H

#include "TVelaInteractor.h"
#include "TViewEntries.h"

#include <QList>

#include <array>

class QLabel;
class QToolBar;
class TPolyDataRenderWidget;
class vtkEventQtSlotConnect;
class vtkInteractorStyleSwitch;
class vtkObject;

// Moves and turns whole models in the views; leaving the mode bakes what the operator
// moved of each model into its data, with an undo step. An arrangement of the models
// stays a placement on screen.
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

    int getViewEntryCount() const { return styles.size(); }

private:
    // One style per view, and the tags of the observers that redraw the other views
    // while a model moves in this one and when it stops.
    struct ViewStyle
    {
        vtkInteractorStyleSwitch* style = nullptr;
        std::array<unsigned long, 2> observers{};
    };
    ViewStyle newViewStyle();
    void handleStyleInteraction(vtkObject* caller, unsigned long event_id, void* call_data);

    TPolyDataRenderWidget* widget;
    TViewEntries<ViewStyle> styles;
    QToolBar* toolbar;
    QLabel* label;
    vtkEventQtSlotConnect* connections;
    bool active;
};

#endif
