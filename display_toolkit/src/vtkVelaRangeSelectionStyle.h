/*
 * Declares a trackball camera style with a right-button rectangle selection: its state value, the
 * rectangle's corners in display pixels and the pixel snapshot the outline is drawn over.
 */
#ifndef VTKVELARANGESELECTIONSTYLE_H
#define VTKVELARANGESELECTIONSTYLE_H

#include <vtkInteractorStyleTrackballCamera.h>

class vtkUnsignedCharArray;

// Trackball camera whose right button drags a rubber-band rectangle and picks it.
class vtkVelaRangeSelectionStyle : public vtkInteractorStyleTrackballCamera
{
public:
    static vtkVelaRangeSelectionStyle* New();
    vtkTypeMacro(vtkVelaRangeSelectionStyle, vtkInteractorStyleTrackballCamera);
    void PrintSelf(ostream& os, vtkIndent indent) override;

    // The interaction state while the rectangle is dragged.
    enum
    {
        // State holds this value from the right press to its release; OnMouseMove and
        // OnRightButtonUp test it to tell a selection from camera motion.
        VTKIS_RANGE_SELECTION = 109
    };

    virtual void StartSelect();
    virtual void EndSelect();
    virtual void UpdateRubberBand();
    virtual void Pick();

    void OnChar() override;
    void OnMouseMove() override;
    void OnRightButtonDown() override;
    void OnRightButtonUp() override;

    // Both corners in display pixels; EndPosition always lies inside the window.
    vtkGetVector2Macro(StartPosition, int);
    vtkGetVector2Macro(EndPosition, int);

protected:
    vtkVelaRangeSelectionStyle();
    ~vtkVelaRangeSelectionStyle() override;

    void RedrawRubberBand();

    int StartPosition[2];
    int EndPosition[2];
    // Owned by the style and deleted with it.
    vtkUnsignedCharArray* PixelArray;

private:
    vtkVelaRangeSelectionStyle(const vtkVelaRangeSelectionStyle&) = delete;
    void operator=(const vtkVelaRangeSelectionStyle&) = delete;
};

#endif
