#include "vtkVelaInteractorStyleSwitch.h"

#include <vtkCommand.h>
#include <vtkInteractorStyleJoystickActor.h>
#include <vtkInteractorStyleJoystickCamera.h>
#include <vtkInteractorStyleMultiTouchCamera.h>
#include <vtkInteractorStyleTrackballActor.h>
#include <vtkInteractorStyleTrackballCamera.h>
#include <vtkObjectFactory.h>

namespace
{
bool isMotion(int state)
{
    switch (state)
    {
    case VTKIS_ROTATE:
    case VTKIS_PAN:
    case VTKIS_SPIN:
    case VTKIS_DOLLY:
    case VTKIS_ZOOM:
    case VTKIS_USCALE:
        return true;
    default:
        return false;
    }
}

// A style whose character handler does nothing. The joystick styles move on timer
// steps, which VTK does not announce: each step is announced as the trackball styles
// announce their mouse moves.
template <class Base> class QuietStyle : public Base
{
public:
    static QuietStyle* New()
    {
        auto* style = new QuietStyle;
        style->InitializeObjectBase();
        return style;
    }
    void OnChar() override {}
    void OnTimer() override
    {
        Base::OnTimer();
        if (this->UseTimers && isMotion(this->State))
            this->InvokeEvent(vtkCommand::InteractionEvent, nullptr);
    }
};

template <class Base> void replace(Base*& style)
{
    style->Delete();
    style = QuietStyle<Base>::New();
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
    // Observers of the switch hear each step of whichever style is current, and the
    // end of its motion.
    for (vtkInteractorStyle* style : {static_cast<vtkInteractorStyle*>(JoystickActor),
                                      static_cast<vtkInteractorStyle*>(JoystickCamera),
                                      static_cast<vtkInteractorStyle*>(TrackballActor),
                                      static_cast<vtkInteractorStyle*>(TrackballCamera),
                                      static_cast<vtkInteractorStyle*>(MultiTouchCamera)})
        for (const unsigned long eventId :
             {vtkCommand::InteractionEvent, vtkCommand::EndInteractionEvent})
            style->AddObserver(eventId, this, &vtkVelaInteractorStyleSwitch::ForwardInteraction);
}

void vtkVelaInteractorStyleSwitch::ForwardInteraction(vtkObject*, unsigned long eventId,
                                                      void* callData)
{
    InvokeEvent(eventId, callData);
}

bool vtkVelaInteractorStyleSwitch::IsMovingActors()
{
    vtkInteractorObserver* current = GetCurrentStyle();
    return vtkInteractorStyleTrackballActor::SafeDownCast(current) ||
           vtkInteractorStyleJoystickActor::SafeDownCast(current);
}
