#ifndef CLOUDTOOLKITTESTSUPPORT_H
#define CLOUDTOOLKITTESTSUPPORT_H

#include "ModelFixtures.h"
#include "TVDPolyDataGroupElement.h"

#include <QString>

#include <vtkSmartPointer.h>
#include <vtkType.h>

#include <vector>

class vtkAbstractTransform;
class vtkPolyData;
class vtkTransform;

// Fixtures and helpers shared by the cloud toolkit's tests and its benchmark.
namespace CloudTest
{
// n points evenly spread over a sphere (a golden-angle spiral), with outward float
// "Normals" when asked; no cells.
vtkSmartPointer<vtkPolyData> spherePoints(int n, double radius, bool normals);

// A noisy closed surface: n points of a squashed sphere with two bumps, moved
// along the normal by noise of the given relative size, with the surface's
// outward float "Normals" and one vertex cell per point; the last `outliers`
// points lie far outside. Seeded, so every call gives the same points.
vtkSmartPointer<vtkPolyData> noisySurface(int n, double noise, int outliers, unsigned seed);

// A scan-sized asymmetric height field: nx x ny points over size x size units with
// hills of a few units, float "Normals" facing +z, one vertex cell per point.
vtkSmartPointer<vtkPolyData> scanSurface(int nx, int ny, double size);

// An n x n grid of points in the plane z = height, spacing 1, normals +z.
vtkSmartPointer<vtkPolyData> planarGrid(int n, double height);

// A row of `cells` unit quads along x ([i, i + 1] x [0, 1]).
vtkSmartPointer<vtkPolyData> quadStrip(int cells);
// `count` points above the centre of each listed quad {index, count} of the strip,
// near no other quad's centre.
vtkSmartPointer<vtkPolyData> pointsOverQuads(const std::vector<std::vector<int>>& quadsAndCounts);

// Points given as (x, y, z) triples, one vertex cell each.
vtkSmartPointer<vtkPolyData> points(const std::vector<double>& xyz);

// Models and motions come from the shared test support.
using ModelFixtures::model;
using ModelFixtures::rigidMotion;
using ModelFixtures::transformed;

// Largest distance between corresponding points of a and b (same point count).
double maxPointDistance(vtkPolyData* a, vtkPolyData* b);

// The polygons' point ids, cell by cell.
std::vector<std::vector<vtkIdType>> polygonsOf(vtkPolyData* pd);
// The points as float triples, in order.
std::vector<std::vector<float>> pointsOf(vtkPolyData* pd);
} // namespace CloudTest

// The same PCL classes the kernel uses, called directly on the points of a poly data.
namespace PclDirect
{
std::vector<std::vector<float>> statisticalOutlierRemoval(vtkPolyData* pd, int k, double stdMul);

struct GreedySettings
{
    double searchRadius = 0.5;
    double mu = 30.0;
    int maximumNearestNeighbors = 100;
    double maximumSurfaceAngle = 0.7853981633974483;
    double minimumAngle = 0.17453292519943295;
    double maximumAngle = 2.0943951023931953;
    bool normalConsistency = true;
};
std::vector<std::vector<vtkIdType>> greedyTriangulation(vtkPolyData* pd, const GreedySettings& s);

// Point and polygon counts of PCL's Poisson with the toolkit's default settings
// but the given depth.
struct MeshCounts
{
    long long points = 0;
    long long polygons = 0;
};
MeshCounts poisson(vtkPolyData* pd, int depth);

// Voxel-grid down-sampling of both clouds, then point-to-point ICP; the final
// transformation's translation.
std::vector<double> icpTranslation(vtkPolyData* source, vtkPolyData* target, double leafSize,
                                   int iterations, double distance);
} // namespace PclDirect

#endif
