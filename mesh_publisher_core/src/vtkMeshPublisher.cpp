#include "vtkMeshPublisher.h"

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

#include <cstdio>
#include <fstream>

vtkStandardNewMacro(vtkMeshPublisher);

namespace
{
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes, unsigned long& errorCode)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
    {
        errorCode = vtkErrorCode::CannotOpenFileError;
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
    {
        std::remove(path.c_str());
        errorCode = vtkErrorCode::OutOfDiskSpaceError;
        return false;
    }
    return true;
}
} // namespace

vtkMeshPublisher::vtkMeshPublisher() = default;

vtkMeshPublisher::~vtkMeshPublisher()
{
    this->SetFileName(nullptr);
}

bool vtkMeshPublisher::CanRenderOffScreen()
{
#ifdef MESHPUBLISHER_HAVE_X11
    // The last probing connection stays open: closing the only client of an X
    // server that resets when its last client leaves (Xvfb's default) would make
    // the render window opened just after fail.
    static Display* lastProbe = nullptr;
    Display* probe = XOpenDisplay(nullptr);
    if (lastProbe)
    {
        XCloseDisplay(lastProbe);
    }
    lastProbe = probe;
    return probe != nullptr;
#else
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
    vtkPolyData* input = vtkPolyData::SafeDownCast(actor->GetMapper()->GetInputDataObject(0, 0));
    U3dGeometry geometry;
    if (!U3dGeometryExtractor::extract(input, actor->GetMapper(), geometry))
    {
        vtkErrorMacro(<< "The model has points that are not finite.");
        this->ErrorCode = vtkErrorCode::FileFormatError;
        return;
    }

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
        U3dPointSetEncoder points(resourceName, geometry, 1000 - this->MeshCompression);
        file.addDeclaration(U3dFileBuilder::makeModifierChain(
            resourceName, U3dFileBuilder::ModelResourceChain, {points.makeDeclaration()}));
        for (U3dBlock& block : points.makeContinuations())
        {
            file.addContinuation(std::move(block));
        }
    }
    file.addDeclaration(U3dSceneEncoder::makeShader(!geometry.colors.empty()));
    file.addDeclaration(U3dSceneEncoder::makeMaterial(actor->GetProperty(), isMesh));
    file.addDeclaration(U3dSceneEncoder::makeViewResource(renderer));

    const std::string path = std::string(this->FileName) + ".u3d";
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
