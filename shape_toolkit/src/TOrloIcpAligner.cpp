/*
 * Converts VTK polydata into the ICP engine's meshes and runs the engine on a moving and a fixed
 * model. align loads both models through loadObject, runs iterateIcp, then copies the moving
 * object's final float pose into a vtkMatrix4x4.
 */
#include "TOrloIcpAligner.h"

#include "IcpEngine.h"
#include "IcpIteration.h"
#include "IcpMesh.h"
#include "OrloICPObj.h"

#include <vtkCellArray.h>
#include <vtkCellArrayIterator.h>
#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <cmath>

namespace
{
// One IcpMesh serves both models, so clear runs first to stop the second load from appending to
// the first model's data; normals and bounds are computed before setMesh.
void loadObject(vtkPolyData* pd, IcpMesh& mesh, OrloICPObj& object)
{
    mesh.clear();
    TOrloIcpAligner::toIcpMesh(pd, mesh);
    mesh.computeNormals();
    mesh.computeBounds();
    object.setMesh(mesh);
}
} // namespace

void TOrloIcpAligner::toIcpMesh(vtkPolyData* pd, IcpMesh& mesh)
{
    if (!pd)
        return;
    const vtkIdType numPoints = pd->GetNumberOfPoints();
    mesh.vertices.reserve(mesh.vertices.size() + static_cast<std::size_t>(numPoints));
    for (vtkIdType i = 0; i < numPoints; ++i)
    {
        double p[3];
        pd->GetPoint(i, p);
        mesh.vertices.push_back(
            {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])});
    }
    vtkCellArray* polys = pd->GetPolys();
    if (!polys)
        return;
    auto cells = vtk::TakeSmartPointer(polys->NewIterator());
    for (cells->GoToFirstCell(); !cells->IsDoneWithTraversal(); cells->GoToNextCell())
    {
        vtkIdType n = 0;
        const vtkIdType* ids = nullptr;
        cells->GetCurrentCell(n, ids);
        // Fans from the cell's first point: a cell of 5 ids a,b,c,d,e gives k = 1, 2, 3 and the
        // triangles abc, acd, ade, while a cell of 2 ids gives none.
        for (vtkIdType k = 1; k + 1 < n; ++k)
        {
            mesh.triangles.push_back(static_cast<int>(ids[0]));
            mesh.triangles.push_back(static_cast<int>(ids[k]));
            mesh.triangles.push_back(static_cast<int>(ids[k + 1]));
        }
    }
}

bool TOrloIcpAligner::align(vtkPolyData* moving, vtkPolyData* fixed, const Settings& settings,
                            vtkMatrix4x4* motion, bool* paired)
{
    OrloICPObj movingObject;
    OrloICPObj fixedObject;
    IcpMesh mesh;
    loadObject(moving, mesh, movingObject);
    loadObject(fixed, mesh, fixedObject);

    IcpEngine engine;
    engine.moving = &movingObject;
    engine.fixed = &fixedObject;
    movingObject.getMatrix(engine.movingPose);
    fixedObject.getMatrix(engine.fixedPose);
    float start[16];
    movingObject.getMatrix(start);
    iterateIcp(engine, settings.density, settings.normalSpace, settings.iterations,
               settings.cullPercent, settings.boundKind, settings.boundValue);

    float pose[16];
    movingObject.getMatrix(pose);
    if (paired)
        *paired = !engine.pairSource.empty() || !std::equal(pose, pose + 16, start);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            // The engine's float[16] is column-major, so element (r, c) sits at 4c + r, and the
            // translation in pose[12..14] lands in column 3. A non-finite value returns false with
            // the earlier elements already written.
            const float value = pose[4 * c + r];
            if (!std::isfinite(value))
                return false;
            motion->SetElement(r, c, value);
        }
    return true;
}
