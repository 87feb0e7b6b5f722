#ifndef MODELFIXTURES_H
#define MODELFIXTURES_H

#include "TVDPolyDataGroupElement.h"

#include <QString>

#include <vtkSmartPointer.h>

class vtkAbstractTransform;
class vtkPolyData;
class vtkTransform;

// Models and rigid motions for the tests of filters that move or make models.
namespace ModelFixtures
{
// A visible model holding pd with a fresh property; the smart pointers of the
// caller keep pd alive.
TVDPolyDataGroupElement model(const QString& name, vtkPolyData* pd);

// pd moved by t (points, normals).
vtkSmartPointer<vtkPolyData> transformed(vtkPolyData* pd, vtkAbstractTransform* t);

// A rigid motion: rotation by angle degrees about the axis through the origin, then
// the translation.
vtkSmartPointer<vtkTransform> rigidMotion(double angle, double ax, double ay, double az, double tx,
                                          double ty, double tz);
} // namespace ModelFixtures

#endif
