#ifndef TPOINTPAIRSELECTIONINTERACTOR_H
#define TPOINTPAIRSELECTIONINTERACTOR_H

#include "TVelaDocument.h"
#include "TVelaInteractor.h"
#include "TViewEntries.h"

#include <QList>
#include <QPointer>

#include <array>

#include <vtkPolyData.h>
#include <vtkType.h>
#include <vtkWeakPointer.h>

class QToolBar;
class TPolyDataRenderWidget;
class vtkEventQtSlotConnect;
class vtkInteractorStyleSwitch;
class vtkObject;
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

    // The model whose vertex an end (0 or 1) of a pair slot names; 0 while the end
    // names none or its model does not hold the data it was picked in.
    int getPairObjId(int slot, int end) const
    {
        const PairEnd* named = countingEnd(slot, end);
        return named ? named->objId : 0;
    }
    // That vertex's point id; -1 where the end does not count.
    vtkIdType getPairPointId(int slot, int end) const
    {
        const PairEnd* named = countingEnd(slot, end);
        return named ? named->pointId : -1;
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
    // One end of a pair slot, the one record every view draws that end from: the
    // vertex it names (its model's object id, 0 while it names none, the point id and
    // the model data the point was picked in) and, once it was dragged, where every
    // view draws it. The data are only watched: the end counts while its model holds
    // them, and again when undo or redo brings them back.
    struct PairEnd
    {
        int objId = 0;
        vtkIdType pointId = -1;
        vtkWeakPointer<vtkPolyData> pickedData;
        bool placed = false;
        double position[3] = {0, 0, 0};
    };
    using PairSlot = std::array<PairEnd, 2>;
    // One line: the view it is drawn in and its pair slot.
    struct PairLine
    {
        vtkVelaStickyLineWidget* widget = nullptr;
        int viewId = -1;
        int slot = 0;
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
    // The pairs that count, in slot order: model A is the first end's of the first
    // counting slot, and each pair is turned to go from A to B.
    struct CountingPairs
    {
        int idA = 0;
        int idB = 0;
        QList<vtkIdType> idsA, idsB;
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
    // What the end of the line at that world position names: what it snapped to on
    // its model's present data, or else the slot's record while the end is still where
    // the record puts it.
    PairEnd drawnOn(const PairLine& line, int end, const double* position) const;
    // The view's lines where the slots' records put their ends.
    void showPairs(ViewLines& view);
    // The record's end where its model holds the data it was picked in, else null.
    // Inline: the test programs read pairs of this hidden class.
    const PairEnd* countingEnd(int slot, int end) const
    {
        if (slot < 0 || slot >= SlotCount || (end != 0 && end != 1))
            return nullptr;
        const PairEnd& named = pairs[slot][end];
        const TVelaDocument* doc = widget ? widget->getDocument() : nullptr;
        const TVDPolyDataGroupElement* model =
            doc && named.objId ? doc->getPdge(named.objId) : nullptr;
        const bool counts =
            model && named.pickedData && model->modelPolyData == named.pickedData.GetPointer() &&
            named.pointId >= 0 && named.pointId < model->modelPolyData->GetNumberOfPoints();
        return counts ? &named : nullptr;
    }
    CountingPairs countingPairs() const;
    // The ends on the model name nothing any more (every end for 0); the lines stay.
    void dropPairsOn(int objId);
    // Writes the pairs into the two models' selections when three count.
    void updateSelections();
    bool writeSelections(const CountingPairs& counting);
    void runAlignment(const char* classId);

    TPolyDataRenderWidget* widget;
    vtkEventQtSlotConnect* connections;
    TViewEntries<ViewLines> views;
    std::array<PairSlot, SlotCount> pairs;
    // The document whose models the records name.
    QPointer<TVelaDocument> pairsDocument;
    QToolBar* toolbar;
    bool active;
};

#endif
