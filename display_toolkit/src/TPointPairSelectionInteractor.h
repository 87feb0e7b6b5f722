#ifndef TPOINTPAIRSELECTIONINTERACTOR_H
#define TPOINTPAIRSELECTIONINTERACTOR_H

#include "TVelaInteractor.h"
#include "TViewEntries.h"

#include <array>

#include <vtkType.h>
#include <vtkWeakPointer.h>

class QToolBar;
class TPolyDataRenderWidget;
class vtkEventQtSlotConnect;
class vtkInteractorStyleSwitch;
class vtkObject;
class vtkPolyData;
class vtkRenderWindowInteractor;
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
        return valid ? pairOf(slot)[end].objId : 0;
    }
    // The point of that model the end is drawn on; -1 while none is.
    vtkIdType getPairPointId(int slot, int end) const
    {
        const bool valid = slot >= 0 && slot < SlotCount && (end == 0 || end == 1);
        return valid ? pairOf(slot)[end].pointId : -1;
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
    // The vertex an end is drawn on: its model's object id (0 while the end is on
    // none), the point id, the model's data it lies in, which is only compared (new
    // data under the same id make the point id meaningless), and the end's world
    // position when it was found there.
    struct PairEnd
    {
        int objId = 0;
        vtkIdType pointId = -1;
        const vtkPolyData* pickedData = nullptr;
        double position[3] = {0, 0, 0};
        bool sameVertex(const PairEnd& other) const
        {
            return objId == other.objId && pointId == other.pointId &&
                   pickedData == other.pickedData;
        }
    };
    using PairSlot = std::array<PairEnd, 2>;
    // One line: the view it is drawn in, its pair slot and what its ends are drawn on.
    struct PairLine
    {
        vtkVelaStickyLineWidget* widget = nullptr;
        int viewId = -1;
        int slot = 0;
        PairSlot ends;
    };
    // What one view has: its style and its lines, one per pair slot, whether the lines
    // were put across what it shows, and the observers on its style and its interactor.
    struct ViewLines
    {
        vtkInteractorStyleSwitch* style = nullptr;
        std::array<PairLine, SlotCount> lines{};
        bool placed = false;
        std::array<unsigned long, 2> styleObservers{};
        vtkWeakPointer<vtkRenderWindowInteractor> pressed;
        std::array<unsigned long, 3> pressObservers{};
    };

    ViewLines makeView(int viewId);
    void releaseView(ViewLines& view);
    // Puts a view's lines across what it shows, the slots apart.
    void placeLines(ViewLines& view, vtkRenderer* renderer);
    // The view's presses go to the nearest line end first (none while not watched).
    void watchPresses(ViewLines& view, vtkRenderWindowInteractor* interactor);
    void handlePress(vtkObject* caller, unsigned long eventId, void* callData);
    void handleStyleInteraction(vtkObject* caller, unsigned long eventId, void* callData);
    PairLine* findLine(const vtkObject* widget, ViewLines** view);
    // What the end of the line at that world position is drawn on: what it snapped
    // to, or what it was drawn on before, while it is still there.
    PairEnd drawnOn(const PairLine& line, int end, const double* position) const;
    // A slot's pair: what the slot's lines name for each end; none where two lines
    // name different vertices. The lines of a view made while the mode was off name
    // nothing yet. Inline: the test programs read pairs of this hidden class.
    PairSlot pairOf(int slot) const
    {
        PairSlot pair;
        for (int end = 0; end < 2; ++end)
            for (const auto& view : views)
            {
                const PairEnd& named = view.second.lines[slot].ends[end];
                if (!named.objId)
                    continue;
                if (pair[end].objId && !pair[end].sameVertex(named))
                    return PairSlot();
                pair[end] = named;
            }
        return pair;
    }
    // Every pair with an end on the model is gone (every pair for 0).
    void clearPairsOn(int objId);
    void runAlignment(const char* classId);
    void updateSelections();

    TPolyDataRenderWidget* widget;
    vtkEventQtSlotConnect* connections;
    TViewEntries<ViewLines> views;
    QToolBar* toolbar;
    bool active;
};

#endif
