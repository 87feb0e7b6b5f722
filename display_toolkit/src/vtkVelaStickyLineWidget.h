#ifndef VTKVELASTICKYLINEWIDGET_H
#define VTKVELASTICKYLINEWIDGET_H

#include <vtkLineWidget2.h>

class vtkCallbackCommand;
class vtkPointPicker;

// A line widget whose end nearer to the cursor snaps to the surface point picked
// under it while it is dragged.
class vtkVelaStickyLineWidget : public vtkLineWidget2
{
public:
    static vtkVelaStickyLineWidget* New();
    vtkTypeMacro(vtkVelaStickyLineWidget, vtkLineWidget2);

protected:
    vtkVelaStickyLineWidget();
    ~vtkVelaStickyLineWidget() override;

    static void StickEnd(vtkObject* caller, unsigned long eventId, void* clientData,
                         void* callData);

    vtkCallbackCommand* InteractionCallback;
    vtkCallbackCommand* EndInteractionCallback;
    vtkPointPicker* Picker;

private:
    vtkVelaStickyLineWidget(const vtkVelaStickyLineWidget&) = delete;
    void operator=(const vtkVelaStickyLineWidget&) = delete;
};

#endif
