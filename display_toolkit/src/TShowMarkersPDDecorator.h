/*
 * Declares the marker-sphere decorator, with class info giving its display order, using widget and
 * menu action text.
 */
#ifndef TSHOWMARKERSPDDECORATOR_H
#define TSHOWMARKERSPDDECORATOR_H

#include "TGlyphPDDecorator.h"

// Translucent spheres at the marker points of one model.
class TShowMarkersPDDecorator : public TGlyphPDDecorator
{
    Q_OBJECT
    Q_CLASSINFO("DISPLAY_ORDER", "30")
    Q_CLASSINFO("USED_BY", "TPolyDataRenderWidget")
    Q_CLASSINFO("ACTION_TEXT", "Show markers")
    Q_CLASSINFO("ACTION_TOOLTIP", "Show markers if any.")

public:
    explicit TShowMarkersPDDecorator(QObject* parent = nullptr);

protected:
    // Returns null when the element has no marker points.
    vtkPolyData* buildGlyphs(vtkPolyData* model, const TVDPolyDataGroupElement& e) override;
};

#endif
