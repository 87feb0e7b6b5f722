#include "vtkVelaInteractorStyleSwitch.h"

#include <vtkInteractorStyleJoystickActor.h>
#include <vtkInteractorStyleJoystickCamera.h>
#include <vtkInteractorStyleMultiTouchCamera.h>
#include <vtkInteractorStyleTrackballActor.h>
#include <vtkInteractorStyleTrackballCamera.h>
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
}
