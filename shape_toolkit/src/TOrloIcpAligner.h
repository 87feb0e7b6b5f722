#ifndef TORLOICPALIGNER_H
#define TORLOICPALIGNER_H

struct IcpMesh;
class vtkMatrix4x4;
class vtkPolyData;

// Runs the toolkit's ICP engine on two models: the rigid motion that takes the
// moving model onto the fixed one. Only points and polygons are read; the engine
// derives its own normals from the triangles.
class TOrloIcpAligner
{
public:
    struct Settings
    {
        int iterations = 300;
        float density = 0.1f;
        bool normalSpace = true;
        int boundKind = 0; // 0 relative to the smaller box diagonal, else absolute
        int cullPercent = 1;
        float boundValue = 100.0f;
    };

    // Points become vertices (as floats); each polygon becomes a fan of triangles
    // over its points, and polygons of fewer than three points are skipped.
    static void toIcpMesh(vtkPolyData* pd, IcpMesh& mesh);

    // Fills motion with the moving model's final pose (rotation and translation).
    // False when the engine's pose is not a finite matrix. paired (when given) is set
    // false when the engine found no point pair and left the pose untouched (a model
    // without polygons has no normals to pair by).
    static bool align(vtkPolyData* moving, vtkPolyData* fixed, const Settings& settings,
                      vtkMatrix4x4* motion, bool* paired = nullptr);
};

#endif
