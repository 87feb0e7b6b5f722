/*
 * Turns a right-button drag into a rectangle selection on top of trackball camera control. A right
 * press over a renderer grabs the interactor's mouse events, enters VTKIS_RANGE_SELECTION and
 * keeps a snapshot of the window's RGBA pixels in PixelArray. Each move clamps the moving corner
 * to the window and repaints the snapshot with the rectangle's outline inverted. The release
 * leaves the state, picks the rectangle with the interactor's picker and renders. Outside that
 * state, moves and right releases go to the trackball camera, and StartPosition and EndPosition
 * carry the corners from the handlers to Pick.
 */
#include "vtkVelaRangeSelectionStyle.h"

#include <QtDebug>

#include <vtkAbstractPropPicker.h>
#include <vtkAreaPicker.h>
#include <vtkAssemblyPath.h>
#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkUnsignedCharArray.h>

#include <algorithm>

vtkStandardNewMacro(vtkVelaRangeSelectionStyle);

vtkVelaRangeSelectionStyle::vtkVelaRangeSelectionStyle()
    : StartPosition{0, 0}, EndPosition{0, 0}, PixelArray(vtkUnsignedCharArray::New())
{
}

vtkVelaRangeSelectionStyle::~vtkVelaRangeSelectionStyle()
{
    PixelArray->Delete();
}

void vtkVelaRangeSelectionStyle::PrintSelf(ostream& os, vtkIndent indent)
{
    vtkInteractorStyleTrackballCamera::PrintSelf(os, indent);
}

void vtkVelaRangeSelectionStyle::OnChar()
{
    // The base style's single-key commands stay off.
    if (Interactor)
        qDebug("%s(): pressed key: %d", "vtkVelaRangeSelectionStyle::OnChar",
               Interactor->GetKeyCode());
}

void vtkVelaRangeSelectionStyle::OnRightButtonDown()
{
    if (!Interactor)
        return;
    // FindPokedRenderer sets CurrentRenderer to the renderer under the press; with none, no
    // selection starts and the press is dropped.
    FindPokedRenderer(Interactor->GetEventPosition()[0], Interactor->GetEventPosition()[1]);
    if (!CurrentRenderer)
        return;
    // The interactor's mouse events now reach this style alone, until the release hands them back.
    GrabFocus(EventCallbackCommand);
    StartSelect();
}

void vtkVelaRangeSelectionStyle::OnMouseMove()
{
    // Moves outside a selection keep the trackball behaviour, so a left drag still turns the
    // camera.
    if (State != VTKIS_RANGE_SELECTION)
    {
        vtkInteractorStyleTrackballCamera::OnMouseMove();
        return;
    }
    // CurrentRenderer follows the cursor, so Pick works in the renderer under the last move.
    FindPokedRenderer(Interactor->GetEventPosition()[0], Interactor->GetEventPosition()[1]);
    UpdateRubberBand();
    // Observers can follow the rectangle as it grows, as they follow the camera styles' moves.
    InvokeEvent(vtkCommand::InteractionEvent, nullptr);
}

void vtkVelaRangeSelectionStyle::OnRightButtonUp()
{
    // A right release with no selection under way, such as one whose press found no renderer, goes
    // to the base style.
    if (State != VTKIS_RANGE_SELECTION)
    {
        vtkInteractorStyleTrackballCamera::OnRightButtonUp();
        return;
    }
    EndSelect();
    if (Interactor)
        ReleaseFocus();
}

void vtkVelaRangeSelectionStyle::StartSelect()
{
    // Only from idle: a right press during a rotation or pan leaves that motion running.
    if (State != VTKIS_NONE)
        return;
    StartState(VTKIS_RANGE_SELECTION);
    // Both corners start at the press, so the first repaint outlines a single pixel.
    StartPosition[0] = EndPosition[0] = Interactor->GetEventPosition()[0];
    StartPosition[1] = EndPosition[1] = Interactor->GetEventPosition()[1];
    vtkRenderWindow* window = Interactor->GetRenderWindow();
    const int* size = window->GetSize();
    // One RGBA tuple per pixel, read from the front buffer; an 800 by 600 window takes 480000
    // tuples. Every repaint starts over from this snapshot, so earlier outlines vanish.
    PixelArray->Initialize();
    PixelArray->SetNumberOfComponents(4);
    PixelArray->SetNumberOfTuples(static_cast<vtkIdType>(size[0]) * size[1]);
    window->GetRGBACharPixelData(0, 0, size[0] - 1, size[1] - 1, 1, PixelArray);
}

void vtkVelaRangeSelectionStyle::EndSelect()
{
    StopState();
    // The render at the end of Pick draws the scene over the inverted outline.
    Pick();
}

void vtkVelaRangeSelectionStyle::UpdateRubberBand()
{
    const int* size = Interactor->GetRenderWindow()->GetSize();
    // Clamped so the outline never indexes past the snapshot: in an 800-wide window a cursor at
    // -15 gives 0 and one at 900 gives 799.
    EndPosition[0] = std::clamp(Interactor->GetEventPosition()[0], 0, size[0] - 1);
    EndPosition[1] = std::clamp(Interactor->GetEventPosition()[1], 0, size[1] - 1);
    RedrawRubberBand();
}

void vtkVelaRangeSelectionStyle::RedrawRubberBand()
{
    vtkRenderWindow* window = Interactor->GetRenderWindow();
    const int* size = window->GetSize();
    vtkNew<vtkUnsignedCharArray> pixels;
    // A copy, so the snapshot stays untouched for the next move.
    pixels->DeepCopy(PixelArray);
    // A window grown since the press would read past the copy, so nothing is drawn.
    if (pixels->GetNumberOfTuples() < static_cast<vtkIdType>(size[0]) * size[1])
        return;
    unsigned char* data = pixels->GetPointer(0);
    const int minX = std::min(StartPosition[0], EndPosition[0]);
    const int maxX = std::max(StartPosition[0], EndPosition[0]);
    const int minY = std::min(StartPosition[1], EndPosition[1]);
    const int maxY = std::max(StartPosition[1], EndPosition[1]);
    // Inverting red, green and blue shows on any background and leaves alpha alone.
    auto invert = [&](int x, int y)
    {
        unsigned char* p = data + 4 * (static_cast<vtkIdType>(y) * size[0] + x);
        p[0] = ~p[0];
        p[1] = ~p[1];
        p[2] = ~p[2];
    };
    // Top and bottom rows, corners included; a one-row rectangle skips the second pass, which
    // would invert the same pixels back.
    for (int x = minX; x <= maxX; ++x)
    {
        invert(x, minY);
        if (maxY != minY)
            invert(x, maxY);
    }
    // The sides skip the corner rows: corners (10,20) and (13,22) invert 4 pixels on rows 20 and
    // 22 and 2 on row 21, 10 in all.
    for (int y = minY + 1; y < maxY; ++y)
    {
        invert(minX, y);
        if (maxX != minX)
            invert(maxX, y);
    }
    // The copy goes to the back buffer and Frame swaps it onto the screen.
    window->SetRGBACharPixelData(0, 0, size[0] - 1, size[1] - 1, pixels, 0);
    window->Frame();
}

void vtkVelaRangeSelectionStyle::Pick()
{
    const int* size = Interactor->GetRenderWindow()->GetSize();
    int min[2], max[2];
    for (int i = 0; i < 2; ++i)
    {
        min[i] = std::min(StartPosition[i], EndPosition[i]);
        if (min[i] < 0)
            min[i] = 0;
        // A minimum past the window is pulled to size minus 2, below the maximum's clamp at size
        // minus 1: with width 800, 805 becomes 798 and the maximum 799.
        if (min[i] >= size[i])
            min[i] = size[i] - 2;
        max[i] = std::clamp(std::max(StartPosition[i], EndPosition[i]), 0, size[i] - 1);
    }
    // The interactor announces the start and end of the pick around it.
    Interactor->StartPickCallback();
    auto* picker = vtkAbstractPropPicker::SafeDownCast(Interactor->GetPicker());
    if (picker)
    {
        // An area picker picks everything in the rectangle; any other prop picker picks at its
        // centre, so x 100 to 200 and y 50 to 150 picks at (150, 100). Other picker types leave
        // PropPicked as it was.
        if (auto* areaPicker = vtkAreaPicker::SafeDownCast(picker))
            areaPicker->AreaPick(min[0], min[1], max[0], max[1], CurrentRenderer);
        else
            picker->Pick((min[0] + max[0]) / 2.0, (min[1] + max[1]) / 2.0, 0.0, CurrentRenderer);
        if (vtkAssemblyPath* path = picker->GetPath())
        {
            qDebug("%s(): path length = %d", "vtkVelaRangeSelectionStyle::Pick",
                   path->GetNumberOfItems());
            PropPicked = 1;
        }
        else
        {
            // A miss clears any highlighted prop; a hit leaves the highlight as it is.
            HighlightProp(nullptr);
            PropPicked = 0;
        }
    }
    Interactor->EndPickCallback();
    Interactor->Render();
}
