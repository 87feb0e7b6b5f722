#ifndef U3DGEOMETRYEXTRACTOR_H
#define U3DGEOMETRYEXTRACTOR_H

#include "U3dGeometry.h"

class vtkMapper;
class vtkPolyData;

// Turns an actor's poly data into the geometry the encoders take: every point,
// the point normals, the triangles of its polygons and strips, and, for a mesh,
// the per-point colours its mapper draws.
class U3dGeometryExtractor
{
public:
    // False when a point is not finite.
    static bool extract(vtkPolyData* input, vtkMapper* mapper, U3dGeometry& geometry);
};

#endif
