#ifndef TGLYPHPDDECORATOR_H
#define TGLYPHPDDECORATOR_H

#include "TVDPolyDataGroupElement.h"
#include "TVelaPolyDataDecorator.h"

#include <QPointer>

class TPolyDataRenderWidget;
class vtkAlgorithmOutput;
class vtkPolyData;
class vtkProp3D;

// What the three per-model glyph decorators share: the widget, and one glyph actor
// per view inside the model's assemblies.
class TGlyphPDDecorator : public TVelaPolyDataDecorator
{
    Q_OBJECT

public:
    explicit TGlyphPDDecorator(QObject* parent = nullptr);
    // Takes the glyphs out of the model's assemblies.
    ~TGlyphPDDecorator() override;

    void associateRenderWidget(QObject* widget) override;
    void associateObjId(int objId) override;

    // The current view's glyph actor; null when nothing was built.
    vtkProp3D* getGlyphActor() const;

protected:
    // The glyphs of the model; null when there is nothing to draw.
    virtual vtkPolyData* buildGlyphs(vtkPolyData* model, const TVDPolyDataGroupElement& e) = 0;
    // Arrows along the normals of the given points, sized from the model's diagonal.
    static vtkPolyData* arrowGlyphs(vtkAlgorithmOutput* points, vtkPolyData* model);
    // A colour from three draws of the C generator, each in (0, 1].
    static void randomColor(double rgb[3]);

    double color[3];
    double opacity;

private:
    QPointer<TPolyDataRenderWidget> widget;
    int partHandle;
};

#endif
