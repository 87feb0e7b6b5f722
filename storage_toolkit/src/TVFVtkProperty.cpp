/*
 * Copies the settings of a vtkProperty into plain fields and writes them to XML, then reads them
 * back and applies them to a property. Each colour is stored as three keys named after the colour
 * with a component suffix. read starts from a whole default object and replaces only the keys
 * present, so a member that lacks some keys still yields a complete set. The reader pairs
 * fromVtkProperty on a new property with read and applyTo, so missing settings keep VTK's own
 * defaults.
 */
#include "TVFVtkProperty.h"

#include "TVszXml.h"

#include <vtkProperty.h>

namespace
{
// Builds the per-component key: key "color" with i 1 gives "color_1".
QString componentKey(const char* key, int i)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(key)).arg(i);
}

// Writes exactly three doubles, so rgb must hold at least three values.
void appendColor(QDomElement& root, const char* key, const double* rgb)
{
    for (int i = 0; i < 3; ++i)
        TVszXml::appendDouble(root, componentKey(key, i), rgb[i]);
}

// Each component falls back on its own, so a member holding only "color_0" keeps def's values for
// components 1 and 2.
void readColor(const QDomElement& root, const char* key, const double* def, double* rgb)
{
    for (int i = 0; i < 3; ++i)
        rgb[i] = TVszXml::readDouble(root, componentKey(key, i), def[i]);
}
} // namespace

// property must not be null; every field is taken from its getters, so the result reflects the
// property's current state.
TVFVtkProperty TVFVtkProperty::fromVtkProperty(vtkProperty* property)
{
    TVFVtkProperty p;
    p.lighting = property->GetLighting();
    p.interpolation = property->GetInterpolation();
    p.representation = property->GetRepresentation();
    property->GetColor(p.color);
    p.amibient = property->GetAmbient();
    p.diffuse = property->GetDiffuse();
    p.specular = property->GetSpecular();
    p.specular_power = property->GetSpecularPower();
    p.opacity = property->GetOpacity();
    property->GetAmbientColor(p.amibient_color);
    property->GetDiffuseColor(p.diffuse_color);
    property->GetSpecularColor(p.specular_color);
    p.edge_visibility = property->GetEdgeVisibility();
    property->GetEdgeColor(p.edge_color);
    p.line_width = property->GetLineWidth();
    p.line_stipple_pattern = property->GetLineStipplePattern();
    p.line_stipple_repeat_factor = property->GetLineStippleRepeatFactor();
    p.point_size = property->GetPointSize();
    p.backface_culling = property->GetBackfaceCulling();
    p.frontface_culling = property->GetFrontfaceCulling();
    return p;
}

// property must not be null. Every field is applied, so a default-constructed object with all
// zeros would also set opacity to 0 and turn lighting off.
void TVFVtkProperty::applyTo(vtkProperty* property) const
{
    property->SetLighting(lighting);
    property->SetInterpolation(interpolation);
    property->SetRepresentation(representation);
    property->SetColor(color[0], color[1], color[2]);
    property->SetAmbient(amibient);
    property->SetDiffuse(diffuse);
    property->SetSpecular(specular);
    property->SetSpecularPower(specular_power);
    property->SetOpacity(opacity);
    property->SetAmbientColor(amibient_color[0], amibient_color[1], amibient_color[2]);
    property->SetDiffuseColor(diffuse_color[0], diffuse_color[1], diffuse_color[2]);
    property->SetSpecularColor(specular_color[0], specular_color[1], specular_color[2]);
    property->SetEdgeVisibility(edge_visibility);
    property->SetEdgeColor(edge_color[0], edge_color[1], edge_color[2]);
    property->SetLineWidth(line_width);
    property->SetLineStipplePattern(line_stipple_pattern);
    property->SetLineStippleRepeatFactor(line_stipple_repeat_factor);
    property->SetPointSize(point_size);
    property->SetBackfaceCulling(backface_culling);
    property->SetFrontfaceCulling(frontface_culling);
}

// The key strings here must stay the same as those in read, spelling included; a key renamed on
// only one side is silently read back from the default.
void TVFVtkProperty::appendTo(QDomElement& root) const
{
    TVszXml::appendBool(root, QStringLiteral("lighting"), lighting);
    TVszXml::appendInt(root, QStringLiteral("interpolation"), interpolation);
    TVszXml::appendInt(root, QStringLiteral("representation"), representation);
    appendColor(root, "color", color);
    TVszXml::appendDouble(root, QStringLiteral("amibient"), amibient);
    TVszXml::appendDouble(root, QStringLiteral("diffuse"), diffuse);
    TVszXml::appendDouble(root, QStringLiteral("specular"), specular);
    TVszXml::appendDouble(root, QStringLiteral("specular_power"), specular_power);
    TVszXml::appendDouble(root, QStringLiteral("opacity"), opacity);
    appendColor(root, "amibient_color", amibient_color);
    appendColor(root, "diffuse_color", diffuse_color);
    appendColor(root, "specular_color", specular_color);
    TVszXml::appendInt(root, QStringLiteral("edge_visibility"), edge_visibility);
    appendColor(root, "edge_color", edge_color);
    // line_width and point_size are floats, matching the vtkProperty getters that fill them.
    TVszXml::appendFloat(root, QStringLiteral("line_width"), line_width);
    TVszXml::appendInt(root, QStringLiteral("line_stipple_pattern"), line_stipple_pattern);
    TVszXml::appendInt(root, QStringLiteral("line_stipple_repeat_factor"),
                       line_stipple_repeat_factor);
    TVszXml::appendFloat(root, QStringLiteral("point_size"), point_size);
    TVszXml::appendInt(root, QStringLiteral("backface_culling"), backface_culling);
    TVszXml::appendInt(root, QStringLiteral("frontface_culling"), frontface_culling);
}

// Starting from a copy of def lets the null-root case and every missing key share the same
// fallback.
TVFVtkProperty TVFVtkProperty::read(const QDomElement& root, const TVFVtkProperty& def)
{
    TVFVtkProperty p = def;
    // A null element (for instance one that was never found) gives def unchanged rather than
    // zeros.
    if (root.isNull())
        return p;
    p.lighting = TVszXml::readBool(root, QStringLiteral("lighting"), def.lighting);
    p.interpolation = TVszXml::readInt(root, QStringLiteral("interpolation"), def.interpolation);
    p.representation = TVszXml::readInt(root, QStringLiteral("representation"), def.representation);
    // Colours are read component by component against def's matching array, so partial colours mix
    // stored and default values.
    readColor(root, "color", def.color, p.color);
    p.amibient = TVszXml::readDouble(root, QStringLiteral("amibient"), def.amibient);
    p.diffuse = TVszXml::readDouble(root, QStringLiteral("diffuse"), def.diffuse);
    p.specular = TVszXml::readDouble(root, QStringLiteral("specular"), def.specular);
    p.specular_power =
        TVszXml::readDouble(root, QStringLiteral("specular_power"), def.specular_power);
    p.opacity = TVszXml::readDouble(root, QStringLiteral("opacity"), def.opacity);
    readColor(root, "amibient_color", def.amibient_color, p.amibient_color);
    readColor(root, "diffuse_color", def.diffuse_color, p.diffuse_color);
    readColor(root, "specular_color", def.specular_color, p.specular_color);
    p.edge_visibility =
        TVszXml::readInt(root, QStringLiteral("edge_visibility"), def.edge_visibility);
    readColor(root, "edge_color", def.edge_color, p.edge_color);
    p.line_width = TVszXml::readFloat(root, QStringLiteral("line_width"), def.line_width);
    p.line_stipple_pattern =
        TVszXml::readInt(root, QStringLiteral("line_stipple_pattern"), def.line_stipple_pattern);
    p.line_stipple_repeat_factor = TVszXml::readInt(
        root, QStringLiteral("line_stipple_repeat_factor"), def.line_stipple_repeat_factor);
    p.point_size = TVszXml::readFloat(root, QStringLiteral("point_size"), def.point_size);
    p.backface_culling =
        TVszXml::readInt(root, QStringLiteral("backface_culling"), def.backface_culling);
    p.frontface_culling =
        TVszXml::readInt(root, QStringLiteral("frontface_culling"), def.frontface_culling);
    return p;
}
