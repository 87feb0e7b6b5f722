#ifndef TSHOWPOINTNORMALPDDECORATOR_H
#define TSHOWPOINTNORMALPDDECORATOR_H

#include "TGlyphPDDecorator.h"

// Arrows along the point normals of one model, at about one point in ten.
class TShowPointNormalPDDecorator : public TGlyphPDDecorator
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "10")
    Q_CLASSINFO("USED_BY", "TPolyDataRenderWidget")
    Q_CLASSINFO("ACTION_TEXT", "Show point normals")
    Q_CLASSINFO("ACTION_TOOLTIP", "Show point normals if any.")

public:
    explicit TShowPointNormalPDDecorator(QObject* parent = nullptr);

protected:
    vtkPolyData* buildGlyphs(vtkPolyData* model, const TVDPolyDataGroupElement& e) override;
};

#endif
