#ifndef TPOINTPAIRSELECTIONINTERACTOR_H
#define TPOINTPAIRSELECTIONINTERACTOR_H

#include "TVelaInteractor.h"
#include "TViewEntries.h"

#include <array>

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

    int getViewEntryCount() const { return views.size(); }

private:
    // What one view has: its style and its three lines, one per pair slot, and
    // whether the lines were put across what it shows.
    struct ViewLines
    {
        vtkInteractorStyleSwitch* style = nullptr;
        std::array<vtkVelaStickyLineWidget*, 3> lines{};
        bool placed = false;
    };
    // The point under each end of the pair slot's lines; -1 ids until picked.
    struct PairSlot
    {
        vtkPolyData* pd1 = nullptr;
        vtkIdType pid1 = -1;
        vtkPolyData* pd2 = nullptr;
        vtkIdType pid2 = -1;
    };

    void releaseView(ViewLines& view);
    // The line at that list position: three per view, in view order.
    vtkVelaStickyLineWidget* lineAt(int k);
    int lineCount() const { return 3 * views.size(); }
    void connectLineWidgets();
    // Puts a view's three lines across what it shows, the slots apart.
    void placeLines(ViewLines& view, vtkRenderer* renderer);
    void runAlignment(const char* classId);
    void updateSelections();

    TPolyDataRenderWidget* widget;
    vtkEventQtSlotConnect* connections;
    TViewEntries<ViewLines> views;
    std::array<PairSlot, 3> pairs;
    QToolBar* toolbar;
    bool active;
};

#endif
