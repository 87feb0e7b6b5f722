/*
 * Exports the first visible actor with points to FileName plus .u3d. Write presets ErrorCode and
 * hands off to the base class, which calls WriteData. WriteData finds the actor and its renderer,
 * extracts the geometry, and encodes it as a lossless mesh when it has triangles or as a quantised
 * point set otherwise. It then adds the scene, shader, material and view blocks through
 * U3dFileBuilder and writes the bytes through writeFile. Every failure is reported through
 * ErrorCode, and the point set quality is 1000 minus MeshCompression.
 */
#include "vtkMeshPublisher.h"

#include "ClassicNumericScope.h"
#include "ProcessLocaleGuard.h"
#include "U3dFileBuilder.h"
#include "U3dGeometry.h"
#include "U3dGeometryExtractor.h"
#include "U3dMeshEncoder.h"
#include "U3dPointSetEncoder.h"
#include "U3dSceneEncoder.h"

#include <vtkActor.h>
#include <vtkActorCollection.h>
#include <vtkErrorCode.h>
#include <vtkMapper.h>
#include <vtkObjectFactory.h>
#include <vtkPolyData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>

#ifdef MESHPUBLISHER_HAVE_X11
#include <X11/Xlib.h>
#endif

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>

vtkStandardNewMacro(vtkMeshPublisher);

namespace
{
// The bytes go to a new file beside the target, which replaces the target only
// once it is whole: a failed export leaves an existing file as it was.
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes, unsigned long& errorCode)
{
    // The template is the target path plus .XXXXXX, and sizeof includes the terminating NUL that
    // mkstemp needs. The file therefore lands in the target's directory, and the rename stays
    // within it.
    std::vector<char> temporary(path.begin(), path.end());
    const char pattern[] = ".XXXXXX";
    temporary.insert(temporary.end(), pattern, pattern + sizeof pattern);
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
    {
        errorCode = vtkErrorCode::CannotOpenFileError;
        return false;
    }
    // mkstemp makes the file private; an export gets the usual permissions.
    const mode_t mask = umask(0);
    umask(mask);
    bool written = fchmod(fd, 0666 & ~mask) == 0;
    // Loops over short writes and retries on EINTR; a zero-byte write or any other error stops the
    // loop with failure.
    for (size_t done = 0; written && done < bytes.size();)
    {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        written = n > 0;
        done += written ? static_cast<size_t>(n) : 0;
    }
    // A failing close also counts as a failed write.
    written = ::close(fd) == 0 && written;
    if (!written)
    {
        ::unlink(temporary.data());
        // A failed chmod, write or close is reported as out of disk space.
        errorCode = vtkErrorCode::OutOfDiskSpaceError;
        return false;
    }
    // Only a whole file ever reaches the target name; on failure the temporary file is removed.
    if (std::rename(temporary.data(), path.c_str()) != 0)
    {
        ::unlink(temporary.data());
        errorCode = vtkErrorCode::CannotOpenFileError;
        return false;
    }
    return true;
}
} // namespace

vtkMeshPublisher::vtkMeshPublisher() = default;

vtkMeshPublisher::~vtkMeshPublisher()
{
    // Releases the file name string held by the object.
    this->SetFileName(nullptr);
}

bool vtkMeshPublisher::CanRenderOffScreen()
{
#ifdef MESHPUBLISHER_HAVE_X11
    // The last probing connection stays open: closing the only client of an X
    // server that resets when its last client leaves (Xvfb's default) would make
    // the render window opened just after fail.
    // Under the process's one lock: writers on several threads probe at once, and
    // their render windows open and close displays under it too.
    const std::lock_guard<std::recursive_mutex> lock(ProcessLocaleGuard::mutex());
    // Persists across calls, so each probe closes the previous connection only after its own
    // connection is open.
    static Display* lastProbe = nullptr;
    Display* probe = XOpenDisplay(nullptr);
    if (lastProbe)
    {
        XCloseDisplay(lastProbe);
    }
    lastProbe = probe;
    return probe != nullptr;
#else
    // Without X11 support no probe is made.
    return true;
#endif
}

void vtkMeshPublisher::Write()
{
    // WriteData() clears this; the base class skips it without a render window.
    this->ErrorCode = NoModelError;
    this->Superclass::Write();
}

vtkActor* vtkMeshPublisher::FindExportedActor(vtkRenderer** foundRenderer)
{
    // ActiveRenderer, when set, is the only renderer searched; otherwise each renderer of the
    // window is searched in order.
    std::vector<vtkRenderer*> renderers;
    if (this->ActiveRenderer)
    {
        renderers.push_back(this->ActiveRenderer);
    }
    else if (this->RenderWindow)
    {
        vtkRendererCollection* collection = this->RenderWindow->GetRenderers();
        collection->InitTraversal();
        while (vtkRenderer* renderer = collection->GetNextItem())
        {
            renderers.push_back(renderer);
        }
    }
    for (vtkRenderer* renderer : renderers)
    {
        vtkActorCollection* actors = renderer->GetActors();
        actors->InitTraversal();
        while (vtkActor* actor = actors->GetNextActor())
        {
            vtkMapper* mapper = actor->GetMapper();
            if (!actor->GetVisibility() || !mapper || mapper->GetNumberOfInputConnections(0) == 0)
            {
                continue;
            }
            // Brings the mapper's input up to date before its points are counted.
            mapper->Update();
            vtkPolyData* data = vtkPolyData::SafeDownCast(mapper->GetInputDataObject(0, 0));
            if (data && data->GetNumberOfPoints() > 0)
            {
                *foundRenderer = renderer;
                return actor;
            }
        }
    }
    return nullptr;
}

void vtkMeshPublisher::WriteData()
{
    const ClassicNumericScope classic;
    this->ErrorCode = vtkErrorCode::NoError;
    if (!this->FileName || !*this->FileName)
    {
        vtkErrorMacro(<< "No file name given.");
        this->ErrorCode = vtkErrorCode::NoFileNameError;
        return;
    }
    vtkRenderer* renderer = nullptr;
    vtkActor* actor = this->FindExportedActor(&renderer);
    if (!actor)
    {
        vtkErrorMacro(<< "The scene holds no visible actor with points.");
        this->ErrorCode = NoModelError;
        return;
    }
    // This is the same cast that succeeded in FindExportedActor, so input is non-null here.
    vtkPolyData* input = vtkPolyData::SafeDownCast(actor->GetMapper()->GetInputDataObject(0, 0));
    U3dGeometry geometry;
    if (!U3dGeometryExtractor::extract(input, actor->GetMapper(), geometry))
    {
        vtkErrorMacro(<< "The model has points that are not finite.");
        this->ErrorCode = vtkErrorCode::FileFormatError;
        return;
    }

    // Triangles decide the kind: a mesh keeps its values exact, while a point set is quantised.
    const bool isMesh = !geometry.triangles.empty();
    const std::string resourceName = isMesh ? "Mesh" : "PointSet";
    U3dFileBuilder file;
    file.addDeclaration(U3dFileBuilder::makeModifierChain(U3dSceneEncoder::SceneNodeName,
                                                          U3dFileBuilder::NodeChain,
                                                          {U3dSceneEncoder::makeGroupNode()}));
    file.addDeclaration(U3dFileBuilder::makeModifierChain(
        U3dSceneEncoder::ModelNodeName, U3dFileBuilder::NodeChain,
        U3dSceneEncoder::makeModelNodeModifiers(actor, resourceName, isMesh)));
    file.addDeclaration(U3dFileBuilder::makeModifierChain(
        U3dSceneEncoder::ViewName, U3dFileBuilder::NodeChain,
        {U3dSceneEncoder::makeViewNode(renderer, this->RenderWindow)}));
    if (isMesh)
    {
        U3dMeshEncoder mesh(resourceName, geometry);
        file.addDeclaration(U3dFileBuilder::makeModifierChain(
            resourceName, U3dFileBuilder::ModelResourceChain, {mesh.makeDeclaration()}));
        file.addContinuation(mesh.makeBaseMeshContinuation());
    }
    else
    {
        // MeshCompression 0 gives quality 1000, the finest step; the encoder clamps any value that
        // leads to a quality outside 0..1000.
        U3dPointSetEncoder points(resourceName, geometry, 1000 - this->MeshCompression);
        file.addDeclaration(U3dFileBuilder::makeModifierChain(
            resourceName, U3dFileBuilder::ModelResourceChain, {points.makeDeclaration()}));
        bool quantised = true;
        std::vector<U3dBlock> blocks = points.makeContinuations(&quantised);
        // Returns before anything is written, so an existing file is left untouched.
        if (!quantised)
        {
            vtkErrorMacro(<< "The model has coordinates too large to quantise.");
            this->ErrorCode = vtkErrorCode::FileFormatError;
            return;
        }
        for (U3dBlock& block : blocks)
        {
            file.addContinuation(std::move(block));
        }
    }
    // Vertex colours are used only when extraction produced colours, which happens only for
    // meshes.
    file.addDeclaration(U3dSceneEncoder::makeShader(!geometry.colors.empty()));
    file.addDeclaration(U3dSceneEncoder::makeMaterial(actor->GetProperty(), isMesh));
    file.addDeclaration(U3dSceneEncoder::makeViewResource(renderer));

    // The suffix is always appended: a FileName of out becomes out.u3d.
    const std::string path = std::string(this->FileName) + ".u3d";
    // On failure, writeFile has already set ErrorCode; on success it stays NoError.
    if (!writeFile(path, file.build(), this->ErrorCode))
    {
        vtkErrorMacro(<< "Cannot write " << path << ".");
    }
}

void vtkMeshPublisher::PrintSelf(ostream& os, vtkIndent indent)
{
    this->Superclass::PrintSelf(os, indent);
    os << indent << "FileName: " << (this->FileName ? this->FileName : "(none)") << "\n";
    os << indent << "MeshCompression: " << this->MeshCompression << "\n";
    // VTK has no text for its users' codes.
    os << indent << "ErrorCode: " << this->ErrorCode << " ("
       << (this->ErrorCode == NoModelError ? "NoModelError"
                                           : vtkErrorCode::GetStringFromErrorCode(this->ErrorCode))
       << ")\n";
}
