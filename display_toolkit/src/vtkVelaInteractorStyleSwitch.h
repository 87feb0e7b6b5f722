#ifndef VTKVELAINTERACTORSTYLESWITCH_H
#define VTKVELAINTERACTORSTYLESWITCH_H

#include <vtkInteractorStyleSwitch.h>

// VTK's style switch keeping only its own keys ('j', 't', 'c', 'a'): the single-key
// commands of the styles it switches between are off ('w' and 's' would rewrite the
// document's shared display property behind its back).
class vtkVelaInteractorStyleSwitch : public vtkInteractorStyleSwitch
{
public:
    static vtkVelaInteractorStyleSwitch* New();
    vtkTypeMacro(vtkVelaInteractorStyleSwitch, vtkInteractorStyleSwitch);

    // Whether the current style moves models rather than the camera.
    bool IsMovingActors();

protected:
    vtkVelaInteractorStyleSwitch();
    ~vtkVelaInteractorStyleSwitch() override = default;

private:
    void ForwardInteraction(vtkObject* caller, unsigned long eventId, void* callData);
    vtkVelaInteractorStyleSwitch(const vtkVelaInteractorStyleSwitch&) = delete;
    void operator=(const vtkVelaInteractorStyleSwitch&) = delete;
};

#endif
