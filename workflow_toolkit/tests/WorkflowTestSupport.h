#ifndef WORKFLOWTESTSUPPORT_H
#define WORKFLOWTESTSUPPORT_H

#include "TVDPolyDataGroupElement.h"
#include "WarningLog.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vtkSmartPointer.h>

#include <array>
#include <memory>
#include <vector>

class TVelaDocument;
class TVelaFilter;
class vtkPolyData;

// Fixtures and helpers shared by the workflow toolkit's tests.
namespace WorkflowTest
{
// A filter of any loaded toolkit, null when none offers the id.
std::unique_ptr<TVelaFilter> createFilter(const QString& classId);

// The ids of `wanted` that no loaded toolkit offers.
QStringList missingClassIds(const QStringList& wanted);

// Points, one vertex cell each; with float "Normals" when normals are given.
vtkSmartPointer<vtkPolyData> points(const std::vector<std::array<double, 3>>& xyz,
                                    const std::vector<std::array<float, 3>>& normals = {});
// A sphere surface sampled as points (one vertex each) with outward float "Normals".
vtkSmartPointer<vtkPolyData> spherePoints(double cx, double cy, double cz, double radius,
                                          int resolution = 20);
// A triangulated sphere.
vtkSmartPointer<vtkPolyData> sphereMesh(double cx, double cy, double cz, double radius,
                                        int resolution = 12);

// A visible model holding pd (and markers) with a fresh property; the caller's
// smart pointers keep the data alive.
TVDPolyDataGroupElement model(const QString& name, vtkPolyData* pd, vtkPolyData* markers = nullptr);

// Smallest and largest coordinate `axis` of pd's points.
double minCoordinate(vtkPolyData* pd, int axis);
double maxCoordinate(vtkPolyData* pd, int axis);
bool allPointsFinite(vtkPolyData* pd);

} // namespace WorkflowTest

#endif
