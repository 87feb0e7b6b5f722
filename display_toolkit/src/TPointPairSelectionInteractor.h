#ifndef TPOINTPAIRSELECTIONINTERACTOR_H
#define TPOINTPAIRSELECTIONINTERACTOR_H

#include "TVelaDocument.h"
#include "TVelaInteractor.h"
#include "TViewEntries.h"

#include <QHash>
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
    // the model data the point was picked in), or else where it was dropped. The data
    // are only watched: the end counts while its model holds them, and again when undo
    // or redo brings them back. An end that counts is drawn on its vertex as its model
    // is shown now; one that does not stays where it was last drawn.
    struct PairEnd
    {
        int objId = 0;
        vtkIdType pointId = -1;
        vtkWeakPointer<vtkPolyData> pickedData;
        bool dropped = false;
        double droppedAt[3] = {0, 0, 0};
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
    // were put across what it shows, and the observers on its style, its interactor
    // and its renderer.
    struct ViewLines
    {
        vtkInteractorStyleSwitch* style = nullptr;
        std::array<PairLine, SlotCount> lines{};
        bool placed = false;
        std::array<unsigned long, 2> styleObservers{};
        vtkWeakPointer<vtkRenderWindowInteractor> pressed;
        std::array<unsigned long, 3> pressObservers{};
        vtkWeakPointer<vtkRenderer> drawing;
        unsigned long drawObserver = 0;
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
    // Puts a view's lines where another view has them, else across what it shows, the
    // slots apart.
    void placeLines(ViewLines& view, vtkRenderer* renderer);
    // The view's presses go to the nearest line end first (none while not watched).
    void watchPresses(ViewLines& view, vtkRenderWindowInteractor* interactor);
    void handlePress(vtkObject* caller, unsigned long eventId, void* callData);
    // Each time the view draws, its lines go first where the records put them: a
    // model's display transform may have changed by any path since the last time.
    void watchRenders(ViewLines& view, vtkRenderer* renderer);
    void handleRenderStart(vtkObject* caller, unsigned long eventId, void* callData);
    void handleStyleInteraction(vtkObject* caller, unsigned long eventId, void* callData);
    PairLine* findLine(const vtkObject* widget, ViewLines** view);
    // What the end of the line names after a drag moved it: the vertex it snapped to
    // on its model's present data, or else the place it was dropped at.
    PairEnd snappedEnd(const PairLine& line, int end) const;
    // Where a view draws the vertex a counting end names: the point through its model's
    // model-to-world transform as that view composes it; false where the end does not
    // count or the view has no props of its model.
    bool vertexInWorld(int viewId, const PairEnd& named, double* world) const;
    // The view's lines where the slots' records put their ends; whether one moved.
    bool showPairs(ViewLines& view);
    // The same in every view, which draw again where an end moved and the mode is on.
    void showPairsInEveryView();
    // The one rule for whether an end counts: the model with its object id holds
    // exactly the data it was picked in. Inline: the test programs read pairs of this
    // hidden class.
    bool counts(const PairEnd& named) const
    {
        const TVelaDocument* doc = widget ? widget->getDocument() : nullptr;
        const TVDPolyDataGroupElement* model =
            doc && named.objId ? doc->getPdge(named.objId) : nullptr;
        return model && named.pickedData && model->modelPolyData == named.pickedData.GetPointer() &&
               named.pointId >= 0 && named.pointId < model->modelPolyData->GetNumberOfPoints();
    }
    // The record's end where it counts, else null.
    const PairEnd* countingEnd(int slot, int end) const
    {
        if (slot < 0 || slot >= SlotCount || (end != 0 && end != 1))
            return nullptr;
        return counts(pairs[slot][end]) ? &pairs[slot][end] : nullptr;
    }
    CountingPairs countingPairs() const;
    // The ends on the model name nothing any more (every end for 0); the lines stay.
    void dropPairsOn(int objId);
    // Notes which models the document holds now and their data.
    void noteModels(const TVelaDocument* doc);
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
    // Each model id of that document as last seen: whether a model held it, and the
    // data it held last. A model that comes back under its id with other data is a new
    // one and takes over no pair.
    struct SeenModel
    {
        bool present = false;
        vtkWeakPointer<vtkPolyData> data;
    };
    QHash<int, SeenModel> seenModels;
    QToolBar* toolbar;
    bool active;
};

#endif
