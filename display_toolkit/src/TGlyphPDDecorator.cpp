/*
 * Shared base for decorators that draw glyphs on one model. It registers the glyph output from the
 * subclass's buildGlyphs with the widget as an assembly part. That part's factory makes a mapper
 * and an actor for each view over the one shared poly data. The handle the widget returns is kept
 * to look the actor up and to remove the part on destruction. associateRenderWidget must come
 * before associateObjId, or no part is built.
 */
#include "TGlyphPDDecorator.h"

#include "TPolyDataRenderWidget.h"
#include "TVelaDocument.h"
#include "VelaRand15.h"

#include <vtkActor.h>
#include <vtkArrowSource.h>
#include <vtkGlyph3D.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkSmartPointer.h>

TGlyphPDDecorator::TGlyphPDDecorator(QObject* parent)
    : TVelaPolyDataDecorator(parent), color{1, 1, 1}, opacity(1.0), partHandle(0)
{
}

TGlyphPDDecorator::~TGlyphPDDecorator()
{
    // A zero handle means no part was added. The QPointer is null if the widget was destroyed
    // first.
    if (widget && partHandle)
        widget->removeAssemblyPart(objId, partHandle);
}

void TGlyphPDDecorator::associateRenderWidget(QObject* object)
{
    widget = qobject_cast<TPolyDataRenderWidget*>(object);
}

void TGlyphPDDecorator::associateObjId(int id)
{
    TVelaPolyDataDecorator::associateObjId(id);
    TVelaDocument* doc = widget ? widget->getDocument() : nullptr;
    const TVDPolyDataGroupElement* e = doc ? doc->getPdge(id) : nullptr;
    if (!e || !e->modelPolyData)
        return;
    vtkSmartPointer<vtkPolyData> glyphs;
    // TakeReference adopts the new reference that buildGlyphs returns instead of adding another.
    glyphs.TakeReference(buildGlyphs(e->modelPolyData, *e));
    if (!glyphs)
        return;
    // Colour and opacity are copied into the factory by value, so changing the members later does
    // not affect views made afterwards.
    const double rgb[3] = {color[0], color[1], color[2]};
    const double alpha = opacity;
    // Every view gets its own mapper and actor over the one glyph output.
    partHandle = widget->addAssemblyPart(id,
                                         [glyphs, rgb, alpha]() -> vtkProp3D*
                                         {
                                             vtkNew<vtkPolyDataMapper> mapper;
                                             mapper->SetInputData(glyphs);
                                             mapper->StaticOn();
                                             mapper->ScalarVisibilityOff();
                                             vtkActor* actor = vtkActor::New();
                                             actor->SetMapper(mapper);
                                             actor->PickableOff();
                                             actor->GetProperty()->SetColor(rgb[0], rgb[1], rgb[2]);
                                             actor->GetProperty()->SetOpacity(alpha);
                                             return actor;
                                         });
    widget->updateWidget();
}

vtkProp3D* TGlyphPDDecorator::getGlyphActor() const
{
    return widget && partHandle ? widget->getAssemblyPart(objId, partHandle) : nullptr;
}

vtkPolyData* TGlyphPDDecorator::arrowGlyphs(vtkAlgorithmOutput* points, vtkPolyData* model)
{
    vtkNew<vtkArrowSource> arrow;
    arrow->SetShaftRadius(0.01);
    arrow->SetTipLength(0.2);
    arrow->SetTipRadius(0.03);
    arrow->SetTipResolution(32);
    arrow->SetShaftResolution(32);
    arrow->Update();
    const double modelLength = model->GetLength();
    const double arrowLength = arrow->GetOutput()->GetLength();
    // Arrows become 2% of the model's diagonal: a model 100 long with an arrow 1 long gives a
    // scale of 2. A degenerate model or arrow falls back to 0.5.
    const double scale =
        modelLength > 0 && arrowLength > 0 ? modelLength * 0.02 / arrowLength : 0.5;
    vtkNew<vtkGlyph3D> glyph;
    glyph->SetSourceConnection(arrow->GetOutputPort());
    glyph->SetInputConnection(points);
    glyph->SetVectorModeToUseNormal();
    glyph->SetScaleModeToScaleByVector();
    glyph->SetScaleFactor(scale);
    glyph->Update();
    // The caller owns the returned object. The shallow copy shares the glyph's arrays and outlives
    // the local filter.
    vtkPolyData* out = vtkPolyData::New();
    out->ShallowCopy(glyph->GetOutput());
    return out;
}

void TGlyphPDDecorator::randomColor(double rgb[3])
{
    // For a non-negative draw, % 255 gives 0..254, and adding one gives 1..255. Dividing by 255
    // then gives a value in (0, 1].
    for (int i = 0; i < 3; ++i)
        rgb[i] = static_cast<float>(((velaRand15() % 255) + 1) / 255.0);
}
