#ifndef TVFVTKPROPERTY_H
#define TVFVTKPROPERTY_H

#include <QDomElement>

class vtkProperty;

// The display settings of a vtkProperty that an archive keeps, stored as a small
// XML member of their own. Textures are not part of it: they are rebuilt from the
// images when an archive is read.
class TVFVtkProperty
{
public:
    static TVFVtkProperty fromVtkProperty(vtkProperty* property);
    // Calls the setters in key order: the colour first, so that the ambient, diffuse
    // and specular colours after it keep their own values.
    void applyTo(vtkProperty* property) const;

    void appendTo(QDomElement& root) const;
    // Keys missing from root take their value from def.
    static TVFVtkProperty read(const QDomElement& root, const TVFVtkProperty& def);

    bool lighting = false;
    int interpolation = 0;
    int representation = 0;
    double color[3] = {0, 0, 0};
    double amibient = 0;
    double diffuse = 0;
    double specular = 0;
    double specular_power = 0;
    double opacity = 0;
    double amibient_color[3] = {0, 0, 0};
    double diffuse_color[3] = {0, 0, 0};
    double specular_color[3] = {0, 0, 0};
    int edge_visibility = 0;
    double edge_color[3] = {0, 0, 0};
    float line_width = 0;
    int line_stipple_pattern = 0;
    int line_stipple_repeat_factor = 0;
    float point_size = 0;
    int backface_culling = 0;
    int frontface_culling = 0;
};

#endif
