#ifndef vtkMeshPublisher_h
#define vtkMeshPublisher_h

#include "meshpublishercore_export.h"

#include <vtkErrorCode.h>
#include <vtkExporter.h>

class vtkActor;
class vtkPolyData;
class vtkRenderer;

// Exports the first visible actor of a render window's renderer to a Universal
// 3D file (ECMA-363): the actor's poly data as a mesh (polygons and strips
// triangulated, with point normals and point colours when present) or, when it
// has no polygons, as a point set; its matrix on the model node; its property
// as material and shader; the renderer's camera as the default view.
//
// The file is "<FileName>.u3d". Write() leaves GetErrorCode() at
// vtkErrorCode::NoError only when the whole file was written.
class MESHPUBLISHERCORE_EXPORT vtkMeshPublisher : public vtkExporter
{
public:
    // Error code when the scene holds no visible actor with points; codes from
    // vtkErrorCode::UserError on belong to VTK's users.
    enum
    {
        NoModelError = vtkErrorCode::UserError + 1
    };

    static vtkMeshPublisher* New();
    vtkTypeMacro(vtkMeshPublisher, vtkExporter);
    void PrintSelf(ostream& os, vtkIndent indent) override;

    // Base name of the output file, without extension (8-bit string).
    vtkSetStringMacro(FileName);
    vtkGetStringMacro(FileName);

    // 0 (default) quantises point sets as finely as the format allows; each
    // step up to 1000 makes the position quantisation coarser. Meshes are
    // always stored losslessly as floats.
    vtkSetClampMacro(MeshCompression, int, 0, 1000);
    vtkGetMacro(MeshCompression, int);

    // vtkErrorCode value of the last Write().
    vtkGetMacro(ErrorCode, unsigned long);

    // Whether an off-screen render window can be created in this process; on
    // X11 builds this needs a reachable X display, without which VTK aborts.
    static bool CanRenderOffScreen();

    // Leaves NoModelError when the base class refuses to write (no render window).
    void Write() override;

protected:
    vtkMeshPublisher();
    ~vtkMeshPublisher() override;

    void WriteData() override;

    char* FileName = nullptr;
    int MeshCompression = 0;
    unsigned long ErrorCode = 0;

private:
    vtkActor* FindExportedActor(vtkRenderer** renderer);

    vtkMeshPublisher(const vtkMeshPublisher&) = delete;
    void operator=(const vtkMeshPublisher&) = delete;
};

#endif
