/*
 * Puts translucent spheres at the marker points of a model: half opacity is set once, and each
 * build returns null without markers, else picks a random colour and glyphs one sphere per marker
 * point.
 */
#include "TShowMarkersPDDecorator.h"

#include "TVDPolyDataGroupElement.h"

#include <vtkGlyph3D.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>

TShowMarkersPDDecorator::TShowMarkersPDDecorator(QObject* parent) : TGlyphPDDecorator(parent)
{
    opacity = 0.5;
}

vtkPolyData* TShowMarkersPDDecorator::buildGlyphs(vtkPolyData*, const TVDPolyDataGroupElement& e)
{
    if (!e.markerPolyData)
        return nullptr;
    randomColor(color);
    vtkNew<vtkSphereSource> sphere;
    // GetLength is the bounding-box diagonal, so a marker set with a 100-unit diagonal gives
    // spheres of radius 0.5.
    sphere->SetRadius(e.markerPolyData->GetLength() / 200);
    vtkNew<vtkGlyph3D> glyph;
    glyph->SetSourceConnection(sphere->GetOutputPort());
    glyph->SetInputData(e.markerPolyData);
    // Markers may carry scalars or colours: every sphere keeps the one radius.
    glyph->SetScaleModeToDataScalingOff();
    glyph->Update();
    vtkPolyData* out = vtkPolyData::New();
    out->ShallowCopy(glyph->GetOutput());
    return out;
}
