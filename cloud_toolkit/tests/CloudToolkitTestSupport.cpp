/*
 * Builds small deterministic point clouds and meshes for tests, and reads results back as plain
 * vectors. Every cloud passes through pointCloud, which gives each point a vertex cell and
 * attaches a "Normals" array when one is given. The spherical shapes share a golden-angle spiral
 * of directions, and the random shapes use fixed seeds, so equal arguments give equal data.
 */
#include "CloudToolkitTestSupport.h"

#include <vtkCellArray.h>
#include <vtkFloatArray.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace CloudTest
{
namespace
{
// One vertex cell per point, in point order, so the points also count as cells.
vtkSmartPointer<vtkPolyData> pointCloud(vtkPoints* pts, vtkFloatArray* normals)
{
    vtkNew<vtkCellArray> verts;
    for (vtkIdType i = 0; i < pts->GetNumberOfPoints(); ++i)
        verts->InsertNextCell(1, &i);
    auto pd = vtkSmartPointer<vtkPolyData>::New();
    pd->SetPoints(pts);
    pd->SetVerts(verts);
    if (normals)
        pd->GetPointData()->SetNormals(normals);
    return pd;
}

vtkSmartPointer<vtkFloatArray> normalArray()
{
    auto normals = vtkSmartPointer<vtkFloatArray>::New();
    normals->SetName("Normals");
    normals->SetNumberOfComponents(3);
    return normals;
}

// Golden-angle spiral of unit directions: z falls evenly from 1 − 1/n to −1 + 1/n while the angle
// grows by π(3 − √5) per step. For n = 4, i = 0: z = 0.75, r ≈ 0.661, d ≈ (0.661, 0, 0.75). n must
// be positive.
void spiralDirection(int i, int n, double d[3])
{
    const double golden = vtkMath::Pi() * (3.0 - std::sqrt(5.0));
    const double z = 1.0 - 2.0 * (i + 0.5) / n;
    const double r = std::sqrt(std::max(0.0, 1.0 - z * z));
    d[0] = r * std::cos(golden * i);
    d[1] = r * std::sin(golden * i);
    d[2] = z;
}
} // namespace

vtkSmartPointer<vtkPolyData> spherePoints(int n, double radius, bool withNormals)
{
    vtkNew<vtkPoints> pts;
    auto normals = normalArray();
    for (int i = 0; i < n; ++i)
    {
        double d[3];
        spiralDirection(i, n, d);
        pts->InsertNextPoint(radius * d[0], radius * d[1], radius * d[2]);
        // The direction itself is the outward normal; it is built even when withNormals leaves it
        // off.
        normals->InsertNextTuple(d);
    }
    return pointCloud(pts, withNormals ? normals.GetPointer() : nullptr);
}

vtkSmartPointer<vtkPolyData> noisySurface(int n, double noise, int outliers, unsigned seed)
{
    std::mt19937 generator(seed);
    std::normal_distribution<double> gauss(0.0, noise);
    const double scale[3] = {1.2, 0.9, 0.7};
    const double bump1[3] = {0.6, 0.3, 0.74}, bump2[3] = {-0.5, -0.7, 0.5};
    vtkNew<vtkPoints> pts;
    auto normals = normalArray();
    // The outliers are counted within n, so n − outliers points lie on the surface.
    const int surface = n - outliers;
    for (int i = 0; i < surface; ++i)
    {
        double d[3];
        spiralDirection(i, surface, d);
        // A radius of 1, raised by two Gaussian bumps plus the random noise, then stretched per
        // axis by scale.
        const double r = 1.0 + 0.25 * std::exp(-8.0 * vtkMath::Distance2BetweenPoints(d, bump1)) +
                         0.15 * std::exp(-10.0 * vtkMath::Distance2BetweenPoints(d, bump2)) +
                         gauss(generator);
        double p[3], nrm[3];
        for (int c = 0; c < 3; ++c)
        {
            p[c] = scale[c] * r * d[c];
            // Normal of the plain stretched sphere, whose gradient is proportional to d divided by
            // scale; the bumps and the noise do not affect it.
            nrm[c] = d[c] / scale[c];
        }
        vtkMath::Normalize(nrm);
        pts->InsertNextPoint(p);
        normals->InsertNextTuple(nrm);
    }
    // The outliers lie on their own spiral, 2.5 to 4 from the centre. Before noise, the farthest
    // surface point is under 1.4 × 1.2 ≈ 1.7 from the centre.
    std::uniform_real_distribution<double> far(2.5, 4.0);
    for (int i = 0; i < outliers; ++i)
    {
        double d[3];
        spiralDirection(i, outliers, d);
        const double r = far(generator);
        pts->InsertNextPoint(r * d[0], r * d[1], r * d[2]);
        normals->InsertNextTuple(d);
    }
    return pointCloud(pts, normals);
}

namespace
{
double height(double u, double v)
{
    // u, v in [0, 1]; no symmetry in either direction.
    return 12.0 * std::exp(-((u - 0.3) * (u - 0.3) + (v - 0.65) * (v - 0.65)) / 0.03) +
           6.0 * std::exp(-((u - 0.75) * (u - 0.75) + (v - 0.25) * (v - 0.25)) / 0.015) +
           3.0 * std::sin(7.0 * u + 0.4) * std::cos(5.0 * v - 0.3) + 4.0 * u * v;
}
} // namespace

vtkSmartPointer<vtkPolyData> scanSurface(int nx, int ny, double size)
{
    vtkNew<vtkPoints> pts;
    auto normals = normalArray();
    std::mt19937 generator(11);
    std::uniform_real_distribution<double> jitter(-0.3, 0.3);
    const double h = 1e-4;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
        {
            // A jitter of up to 0.3 of a cell moves u and v slightly past 0 and 1 at the border.
            // nx and ny must be at least 2.
            const double u = (i + jitter(generator)) / (nx - 1);
            const double v = (j + jitter(generator)) / (ny - 1);
            const double z = height(u, v);
            // Central differences in u, divided by size to give slopes per unit of x, since x = u
            // * size while z is not scaled.
            const double dzdx = (height(u + h, v) - height(u - h, v)) / (2 * h * size);
            const double dzdy = (height(u, v + h) - height(u, v - h)) / (2 * h * size);
            double nrm[3] = {-dzdx, -dzdy, 1.0};
            vtkMath::Normalize(nrm);
            pts->InsertNextPoint(u * size, v * size, z);
            normals->InsertNextTuple(nrm);
        }
    return pointCloud(pts, normals);
}

vtkSmartPointer<vtkPolyData> planarGrid(int n, double z)
{
    vtkNew<vtkPoints> pts;
    auto normals = normalArray();
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
        {
            pts->InsertNextPoint(i, j, z);
            normals->InsertNextTuple3(0.0, 0.0, 1.0);
        }
    return pointCloud(pts, normals);
}

vtkSmartPointer<vtkPolyData> quadStrip(int cells)
{
    vtkNew<vtkPoints> pts;
    // Point 2i is (i, 0, 0) and point 2i + 1 is (i, 1, 0), giving 2(cells + 1) points.
    for (int i = 0; i <= cells; ++i)
    {
        pts->InsertNextPoint(i, 0.0, 0.0);
        pts->InsertNextPoint(i, 1.0, 0.0);
    }
    vtkNew<vtkCellArray> quads;
    for (vtkIdType i = 0; i < cells; ++i)
    {
        // Quad i spans x from i to i + 1, counterclockwise seen from +z. For cells = 2 the quads
        // are {0, 2, 3, 1} and {2, 4, 5, 3}.
        const vtkIdType q[4] = {2 * i, 2 * i + 2, 2 * i + 3, 2 * i + 1};
        quads->InsertNextCell(4, q);
    }
    auto pd = vtkSmartPointer<vtkPolyData>::New();
    pd->SetPoints(pts);
    pd->SetPolys(quads);
    return pd;
}

// Each entry is {quad index, point count} for a quadStrip, and both elements must exist. {1, 3}
// gives (1.5, 0.5, 0.8), (1.51, 0.5, 0.75) and (1.52, 0.5, 0.7).
vtkSmartPointer<vtkPolyData> pointsOverQuads(const std::vector<std::vector<int>>& quadsAndCounts)
{
    std::vector<double> xyz;
    for (const std::vector<int>& qc : quadsAndCounts)
        for (int k = 0; k < qc[1]; ++k)
        {
            // Above the quad's centre: closer to it than one edge length, and farther
            // than that from every other quad's centre.
            xyz.push_back(qc[0] + 0.5 + 0.01 * k);
            xyz.push_back(0.5);
            xyz.push_back(0.8 - 0.05 * k);
        }
    return points(xyz);
}

vtkSmartPointer<vtkPolyData> points(const std::vector<double>& xyz)
{
    vtkNew<vtkPoints> pts;
    // Reads whole triples only, ignoring one or two trailing values; testing i + 2 rather than
    // subtracting from the size avoids unsigned underflow on short input.
    for (std::size_t i = 0; i + 2 < xyz.size(); i += 3)
        pts->InsertNextPoint(xyz[i], xyz[i + 1], xyz[i + 2]);
    return pointCloud(pts, nullptr);
}

// Compares points by index, so both clouds must share their order and b must have at least as many
// points as a. An empty a gives 0.
double maxPointDistance(vtkPolyData* a, vtkPolyData* b)
{
    double worst = 0.0;
    for (vtkIdType i = 0; i < a->GetNumberOfPoints(); ++i)
    {
        double p[3], q[3];
        a->GetPoint(i, p);
        b->GetPoint(i, q);
        worst = std::max(worst, std::sqrt(vtkMath::Distance2BetweenPoints(p, q)));
    }
    return worst;
}

// Only the polygon cells, in cell array order, each as its list of point ids.
std::vector<std::vector<vtkIdType>> polygonsOf(vtkPolyData* pd)
{
    std::vector<std::vector<vtkIdType>> result;
    vtkCellArray* polys = pd->GetPolys();
    vtkIdType npts;
    const vtkIdType* ids;
    for (polys->InitTraversal(); polys->GetNextCell(npts, ids);)
        result.emplace_back(ids, ids + npts);
    return result;
}

std::vector<std::vector<float>> pointsOf(vtkPolyData* pd)
{
    std::vector<std::vector<float>> result;
    for (vtkIdType i = 0; i < pd->GetNumberOfPoints(); ++i)
    {
        const double* p = pd->GetPoint(i);
        result.push_back({float(p[0]), float(p[1]), float(p[2])});
    }
    return result;
}
} // namespace CloudTest
