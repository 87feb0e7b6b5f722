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
class vtkPointPicker;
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

    // The model under an end (0 or 1) of a pair slot's lines; 0 while none is.
    int getPairObjId(int slot, int end) const
    {
        const bool valid = slot >= 0 && slot < SlotCount && (end == 0 || end == 1);
        return valid ? pairs[slot][end].objId : 0;
    }

public slots:
    void handleEndInteractionEventFired(vtkObject* caller, unsigned long event_id,
                                        void* client_data, void* call_data);
    void handleActionArrangeModelsTriggered();
    void handleActionAlignInitiallyTriggered();
    void handleActionAlignMoreTriggered();
    void handleDocumentChanged(TVelaDocument* doc) override;
    void handlePolyDataGroupUpdated(TVelaDocument* doc, TPolyDataGroupSignal sig,
                                    int obj_id) override;
    void handleUpdateInteractorAdded() override;
    void handleUpdateInteractorRemoved(int id) override;

    int getViewEntryCount() const { return views.size(); }

private:
    static constexpr int SlotCount = 3;
    // What one view has: its style and its lines, one per pair slot, and whether the
    // lines were put across what it shows.
    struct ViewLines
    {
        vtkInteractorStyleSwitch* style = nullptr;
        std::array<vtkVelaStickyLineWidget*, SlotCount> lines{};
        bool placed = false;
    };
    // The point under one end of a slot's lines: its model's object id (0 until
    // picked) and the model's data it was picked on, which is only compared: new data
    // under the same id make the point id meaningless.
    struct PairEnd
    {
        int objId = 0;
        vtkIdType pointId = -1;
        const vtkPolyData* pickedData = nullptr;
    };
    using PairSlot = std::array<PairEnd, 2>;

    ViewLines makeView(int viewId);
    void releaseView(ViewLines& view);
    // Puts a view's lines across what it shows, the slots apart.
    void placeLines(ViewLines& view, vtkRenderer* renderer);
    // The model whose surface the picker hit, with the point id in that model's data.
    PairEnd pickedEnd(vtkPointPicker* picker) const;
    // Every pair with an end on the model is gone (every pair for 0).
    void clearPairsOn(int objId);
    void runAlignment(const char* classId);
    void updateSelections();

    TPolyDataRenderWidget* widget;
    vtkEventQtSlotConnect* connections;
    TViewEntries<ViewLines> views;
    std::array<PairSlot, SlotCount> pairs;
    QToolBar* toolbar;
    bool active;
};

#endif
