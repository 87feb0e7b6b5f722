#ifndef TPOINTPAIRSELECTIONINTERACTOR_H
#define TPOINTPAIRSELECTIONINTERACTOR_H

#include "TVelaInteractor.h"
#include "TViewEntryIds.h"

#include <QList>

#include <vtkType.h>

class QToolBar;
class TPolyDataRenderWidget;
class vtkEventQtSlotConnect;
class vtkInteractorStyleSwitch;
class vtkObject;
class vtkPolyData;
class vtkRenderer;
class vtkVelaStickyLineWidget;

// Three line widgets per view whose ends stick to the surfaces of two visible
// models; three complete pairs become corresponding point selections on both, for
// the alignment filters run from its tool bar.
class TPointPairSelectionInteractor : public TVelaInteractor
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "40")
    Q_CLASSINFO("USED_BY", "TPolyDataRenderWidget")

public:
    explicit TPointPairSelectionInteractor(QObject* parent = nullptr);
    ~TPointPairSelectionInteractor() override;

    void associateRenderWidget(QObject* widget) override;
    void onObjectActivated() override;
    void onObjectDeactivated() override;

public slots:
    void handleEndInteractionEventFired(vtkObject* caller, unsigned long event_id,
                                        void* client_data, void* call_data);
    void handleActionArrangeModelsTriggered();
    void handleActionAlignInitiallyTriggered();
    void handleActionAlignMoreTriggered();
    void handleUpdateInteractorAdded() override;
    void handleUpdateInteractorRemoved(int id) override;

private:
    void appendView();
    void connectLineWidgets();
    // Puts a view's three lines across what it shows, the slots apart.
    void placeLines(int viewPosition, vtkRenderer* renderer);
    void runAlignment(const char* classId);
    void updateSelections();

    TPolyDataRenderWidget* widget;
    QList<vtkInteractorStyleSwitch*> styles;
    TViewEntryIds styleViews;
    QList<bool> placed;
    vtkEventQtSlotConnect* connections;
    QList<vtkVelaStickyLineWidget*> lineWidgets;
    QList<vtkPolyData*> pd1;
    QList<vtkIdType> pid1;
    QList<vtkPolyData*> pd2;
    QList<vtkIdType> pid2;
    QToolBar* toolbar;
    bool active;
};

#endif
