#ifndef VTKVELASTICKYLINEWIDGET_H
#define VTKVELASTICKYLINEWIDGET_H

#include <vtkLineWidget2.h>
#include <vtkWeakPointer.h>

class vtkCallbackCommand;
class vtkDataSet;
class vtkPointPicker;
class vtkProp;

// A line widget whose end nearer to the cursor snaps to the surface point picked
// under it while it is dragged. Each end keeps what it last snapped to.
class vtkVelaStickyLineWidget : public vtkLineWidget2
{
public:
    static vtkVelaStickyLineWidget* New();
    vtkTypeMacro(vtkVelaStickyLineWidget, vtkLineWidget2);

    // What an end (0 or 1) was last put on: the picked prop and data set, the point id
    // in it and the world position the end took; no data set once the end was moved
    // where no pick reaches a point. Dragged tells whether the drag under way, or the
    // last one, moved that end.
    struct Snap
    {
        vtkWeakPointer<vtkProp> Prop;
        vtkWeakPointer<vtkDataSet> DataSet;
        vtkIdType PointId = -1;
        double Position[3] = {0, 0, 0};
        bool Dragged = false;
    };
    const Snap& GetSnap(int end) const { return Snaps[end == 0 ? 0 : 1]; }

    // The end (1 or 2) a press at (x, y) would take, with its squared display
    // distance to the press; 0 when neither end's handle reaches the press.
    int EndWithinReach(int x, int y, double& distance2);
    // The handles' picking shapes follow ends moved from outside and the view's
    // camera; until the handles are drawn again they keep where and how large they
    // were, and reach presses far from the ends or miss presses on them.
    void RefreshHandles();
    // Makes the next press take that end (1 or 2), or pass this widget by (0).
    void TakePressOn(int end);
    // Whether a drag of an end or of the whole line is under way.
    bool IsDragging() const { return WidgetState == vtkLineWidget2::Active; }

protected:
    vtkVelaStickyLineWidget();
    ~vtkVelaStickyLineWidget() override;

    static void StickEnd(vtkObject* caller, unsigned long eventId, void* clientData,
                         void* callData);
    static void StartDrag(vtkObject* caller, unsigned long eventId, void* clientData,
                          void* callData);

    vtkCallbackCommand* StartInteractionCallback;
    vtkCallbackCommand* InteractionCallback;
    vtkCallbackCommand* EndInteractionCallback;
    vtkPointPicker* Picker;
    Snap Snaps[2];

private:
    vtkVelaStickyLineWidget(const vtkVelaStickyLineWidget&) = delete;
    void operator=(const vtkVelaStickyLineWidget&) = delete;
};

#endif
