#ifndef SHAPETOOLKITTESTSUPPORT_H
#define SHAPETOOLKITTESTSUPPORT_H

#include "ModelFixtures.h"
#include "SettingsForm.h"
#include "TVDPolyDataGroupElement.h"
#include "WarningLog.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vtkSmartPointer.h>

#include <vector>

class QDialog;
class QWidget;
class vtkAbstractTransform;
class vtkPolyData;
class vtkTransform;

// Fixtures and helpers shared by the shape toolkit's tests.
namespace ShapeTest
{
// A closed triangle mesh without symmetries (a squashed sphere with a bump), with
// float point normals "Normals"; about resolution^2 vertices.
vtkSmartPointer<vtkPolyData> bumpyShape(int resolution = 30);

// Models and motions come from the shared test support.
using ModelFixtures::model;
using ModelFixtures::rigidMotion;
using ModelFixtures::transformed;

// Points on the x axis, given by x, one vertex cell each.
vtkSmartPointer<vtkPolyData> pointSet(const std::vector<double>& xs);

// Largest distance between corresponding points of a and b (same point count).
double maxPointDistance(vtkPolyData* a, vtkPolyData* b);
// Largest difference between corresponding normals of a and b.
double maxNormalDifference(vtkPolyData* a, vtkPolyData* b);

// The settings-form helpers and the warning log live in the shared test support.
using ::WarningLog;
inline QWidget* formEditor(QDialog* dialog, const QString& dispName)
{
    return SettingsForm::editor(dialog, dispName);
}
using SettingsForm::setCheckBox;
using SettingsForm::setLineEdit;
} // namespace ShapeTest

#endif
