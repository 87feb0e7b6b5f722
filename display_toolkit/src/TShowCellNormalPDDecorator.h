#ifndef TSHOWCELLNORMALPDDECORATOR_H
#define TSHOWCELLNORMALPDDECORATOR_H

#include "TGlyphPDDecorator.h"

// Green arrows along the cell normals of one model, at every tenth cell centre.
class TShowCellNormalPDDecorator : public TGlyphPDDecorator
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "20")
    Q_CLASSINFO("USED_BY", "TPolyDataRenderWidget")
    Q_CLASSINFO("ACTION_TEXT", "Show surface normals")
    Q_CLASSINFO("ACTION_TOOLTIP", "Show surface normals if any.")

public:
    explicit TShowCellNormalPDDecorator(QObject* parent = nullptr);

protected:
    vtkPolyData* buildGlyphs(vtkPolyData* model, const TVDPolyDataGroupElement& e) override;
};

#endif
