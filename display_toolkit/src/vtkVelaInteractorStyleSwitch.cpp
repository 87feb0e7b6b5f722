#include "vtkVelaInteractorStyleSwitch.h"

#include <vtkInteractorStyleJoystickActor.h>
#include <vtkInteractorStyleJoystickCamera.h>
#include <vtkInteractorStyleMultiTouchCamera.h>
#include <vtkInteractorStyleTrackballActor.h>
#include <vtkInteractorStyleTrackballCamera.h>
#include <vtkCommand.h>
#include <vtkObjectFactory.h>

namespace
{
// A style whose character handler does nothing.
template <class Base> class QuietKeys : public Base
{
public:
    static QuietKeys* New()
    {
        auto* style = new QuietKeys;
        style->InitializeObjectBase();
        return style;
    }
    void OnChar() override {}
};

template <class Base> void replace(Base*& style)
{
    style->Delete();
    style = QuietKeys<Base>::New();
}
} // namespace

vtkStandardNewMacro(vtkVelaInteractorStyleSwitch);

vtkVelaInteractorStyleSwitch::vtkVelaInteractorStyleSwitch()
{
    replace(JoystickActor);
    replace(JoystickCamera);
    replace(TrackballActor);
    replace(TrackballCamera);
    replace(MultiTouchCamera);
    // Observers of the switch hear each step of whichever style is current.
    for (vtkInteractorStyle* style : {static_cast<vtkInteractorStyle*>(JoystickActor),
                                      static_cast<vtkInteractorStyle*>(JoystickCamera),
                                      static_cast<vtkInteractorStyle*>(TrackballActor),
                                      static_cast<vtkInteractorStyle*>(TrackballCamera),
                                      static_cast<vtkInteractorStyle*>(MultiTouchCamera)})
        style->AddObserver(vtkCommand::InteractionEvent, this,
                           &vtkVelaInteractorStyleSwitch::ForwardInteraction);
}

void vtkVelaInteractorStyleSwitch::ForwardInteraction(vtkObject*, unsigned long, void* callData)
{
    InvokeEvent(vtkCommand::InteractionEvent, callData);
}
