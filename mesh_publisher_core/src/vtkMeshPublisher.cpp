#include "vtkMeshPublisher.h"

#include "U3dBitStreamWriter.h"
#include "U3dFileBuilder.h"
#include "U3dGeometry.h"
#include "U3dMeshEncoder.h"
#include "U3dPointSetEncoder.h"

#include <vtkActor.h>
#include <vtkActorCollection.h>
#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkErrorCode.h>
#include <vtkMapper.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>
#include <vtkSmartPointer.h>
#include <vtkTriangleFilter.h>
#include <vtkUnsignedCharArray.h>

#ifdef MESHPUBLISHER_HAVE_X11
#include <X11/Xlib.h>
#endif

#include <cmath>
#include <cstdio>
#include <fstream>

vtkStandardNewMacro(vtkMeshPublisher);

namespace
{
const char* const SceneNodeName = "Scene";
const char* const ModelNodeName = "Model";
const char* const ViewName = "DefaultView";
const char* const ShaderName = "Shader";
const char* const MaterialName = "Material";

constexpr uint32_t ShadeMeshes = 0x1;
constexpr uint32_t ShadePoints = 0x4;

U3dBlock finishBlock(uint32_t type, U3dBitStreamWriter& stream)
{
    U3dBlock block;
    block.type = type;
    block.data = stream.finish();
    return block;
}

// Matrices are stored column by column.
void writeMatrix(U3dBitStreamWriter& stream, const vtkMatrix4x4* matrix)
{
    for (int column = 0; column < 4; ++column)
    {
        for (int row = 0; row < 4; ++row)
        {
            stream.writeF32(static_cast<float>(matrix ? matrix->GetElement(row, column)
                                                      : (row == column ? 1.0 : 0.0)));
        }
    }
}

void writeParent(U3dBitStreamWriter& stream, const std::string& parent, const vtkMatrix4x4* matrix)
{
    stream.writeU32(1);
    stream.writeString(parent); // the empty name is the world
    writeMatrix(stream, matrix);
}

void writeColor(U3dBitStreamWriter& stream, const double rgb[3], double scale)
{
    for (int i = 0; i < 3; ++i)
    {
        stream.writeF32(static_cast<float>(rgb[i] * scale));
    }
}

bool isFinite(const std::array<float, 3>& v)
{
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// Triangles of the polygons and strips, by point id.
std::vector<std::array<uint32_t, 3>> triangulate(vtkPolyData* input)
{
    std::vector<std::array<uint32_t, 3>> triangles;
    if (input->GetNumberOfPolys() == 0 && input->GetNumberOfStrips() == 0)
    {
        return triangles;
    }
    vtkNew<vtkPolyData> surface;
    surface->SetPoints(input->GetPoints());
    surface->SetPolys(input->GetPolys());
    surface->SetStrips(input->GetStrips());
    vtkNew<vtkTriangleFilter> triangleFilter;
    triangleFilter->SetInputData(surface);
    triangleFilter->PassVertsOff();
    triangleFilter->PassLinesOff();
    triangleFilter->Update();
    vtkCellArray* polys = triangleFilter->GetOutput()->GetPolys();
    triangles.reserve(static_cast<size_t>(polys->GetNumberOfCells()));
    vtkIdType size = 0;
    const vtkIdType* ids = nullptr;
    for (polys->InitTraversal(); polys->GetNextCell(size, ids);)
    {
        if (size == 3)
        {
            triangles.push_back({static_cast<uint32_t>(ids[0]), static_cast<uint32_t>(ids[1]),
                                 static_cast<uint32_t>(ids[2])});
        }
    }
    return triangles;
}

// Per-point colours as the mapper draws them; empty when it colours by cell
// or not at all.
std::vector<std::array<float, 4>> mappedPointColors(vtkMapper* mapper, vtkPolyData* input)
{
    std::vector<std::array<float, 4>> colors;
    if (!mapper->GetScalarVisibility())
    {
        return colors;
    }
    int cellFlag = 0;
    vtkUnsignedCharArray* rgba = mapper->MapScalars(input, 1.0, cellFlag);
    if (!rgba || cellFlag != 0 || rgba->GetNumberOfComponents() != 4 ||
        rgba->GetNumberOfTuples() != input->GetNumberOfPoints())
    {
        return colors;
    }
    colors.resize(static_cast<size_t>(rgba->GetNumberOfTuples()));
    for (vtkIdType i = 0; i < rgba->GetNumberOfTuples(); ++i)
    {
        for (int c = 0; c < 4; ++c)
        {
            colors[i][c] = static_cast<float>(rgba->GetTypedComponent(i, c)) / 255.0f;
        }
    }
    return colors;
}

bool extractGeometry(vtkPolyData* input, vtkMapper* mapper, U3dGeometry& geometry)
{
    const vtkIdType pointCount = input->GetNumberOfPoints();
    geometry.positions.resize(static_cast<size_t>(pointCount));
    for (vtkIdType i = 0; i < pointCount; ++i)
    {
        double p[3];
        input->GetPoint(i, p);
        geometry.positions[i] = {static_cast<float>(p[0]), static_cast<float>(p[1]),
                                 static_cast<float>(p[2])};
        if (!isFinite(geometry.positions[i]))
        {
            return false;
        }
    }
    vtkDataArray* normals = input->GetPointData()->GetNormals();
    if (normals && normals->GetNumberOfComponents() == 3 &&
        normals->GetNumberOfTuples() == pointCount)
    {
        geometry.normals.resize(static_cast<size_t>(pointCount));
        for (vtkIdType i = 0; i < pointCount; ++i)
        {
            double n[3];
            normals->GetTuple(i, n);
            geometry.normals[i] = {static_cast<float>(n[0]), static_cast<float>(n[1]),
                                   static_cast<float>(n[2])};
            if (!isFinite(geometry.normals[i]))
            {
                geometry.normals.clear();
                break;
            }
        }
    }
    geometry.triangles = triangulate(input);
    if (!geometry.triangles.empty())
    {
        geometry.colors = mappedPointColors(mapper, input);
    }
    return true;
}

std::vector<U3dBlock> makeModelNodeModifiers(vtkActor* actor, const std::string& resourceName,
                                             bool isMesh)
{
    U3dBitStreamWriter node;
    node.writeString(ModelNodeName);
    writeParent(node, SceneNodeName, actor->GetMatrix());
    node.writeString(resourceName);
    node.writeU32(actor->GetVisibility() ? 3 : 0); // front and back

    U3dBitStreamWriter shading;
    shading.writeString(ModelNodeName);
    shading.writeU32(1); // chain index: after the model node
    shading.writeU32(isMesh ? ShadeMeshes : ShadePoints);
    shading.writeU32(1); // one shader list
    shading.writeU32(1); // with one shader
    shading.writeString(ShaderName);

    return {finishBlock(U3dBlock::ModelNode, node),
            finishBlock(U3dBlock::ShadingModifier, shading)};
}

U3dBlock makeGroupNode()
{
    U3dBitStreamWriter node;
    node.writeString(SceneNodeName);
    writeParent(node, "", nullptr);
    return finishBlock(U3dBlock::GroupNode, node);
}

U3dBlock makeViewNode(vtkRenderer* renderer, vtkRenderWindow* window)
{
    vtkCamera* camera = renderer ? renderer->GetActiveCamera() : nullptr;
    vtkNew<vtkMatrix4x4> cameraToWorld;
    double clipping[2] = {0.1, 1000.0};
    double viewAngle = 30.0;
    if (camera)
    {
        // The view looks down its -Z axis with +Y up, as a VTK camera does.
        vtkMatrix4x4::Invert(camera->GetViewTransformMatrix(), cameraToWorld);
        camera->GetClippingRange(clipping);
        viewAngle = camera->GetViewAngle();
    }
    int* size = window ? window->GetSize() : nullptr;

    U3dBitStreamWriter node;
    node.writeString(ViewName);
    writeParent(node, "", cameraToWorld);
    node.writeString(ViewName);
    node.writeU32(0); // three-point perspective, viewport in pixels
    node.writeF32(static_cast<float>(clipping[0]));
    node.writeF32(static_cast<float>(clipping[1]));
    node.writeF32(static_cast<float>(viewAngle));
    node.writeF32(size && size[0] > 0 ? static_cast<float>(size[0]) : 640.0f);
    node.writeF32(size && size[1] > 0 ? static_cast<float>(size[1]) : 480.0f);
    node.writeF32(0.0f);
    node.writeF32(0.0f);
    node.writeU32(0); // backdrops
    node.writeU32(0); // overlays
    return finishBlock(U3dBlock::ViewNode, node);
}

U3dBlock makeViewResource(vtkRenderer* renderer)
{
    double background[3] = {0.0, 0.0, 0.0};
    if (renderer)
    {
        renderer->GetBackground(background);
    }
    U3dBitStreamWriter view;
    view.writeString(ViewName);
    view.writeU32(1);     // one pass
    view.writeString(""); // rendering the whole world
    view.writeU32(0);     // fog off
    view.writeU32(0);     // linear fog
    writeColor(view, background, 1.0);
    view.writeF32(1.0f);
    view.writeF32(0.0f);    // fog near
    view.writeF32(1000.0f); // fog far
    return finishBlock(U3dBlock::ViewResource, view);
}

U3dBlock makeShader(bool useVertexColors)
{
    U3dBitStreamWriter shader;
    shader.writeString(ShaderName);
    shader.writeU32(0x1 | (useVertexColors ? 0x4 : 0x0)); // lighting, vertex colours
    shader.writeF32(0.0f);                                // alpha test reference
    shader.writeU32(0x617);                               // alpha test: always
    shader.writeU32(0x606);                               // colour blend: alpha blend
    shader.writeU32(1);                                   // render pass 0
    shader.writeU32(0);                                   // no texture channels
    shader.writeU32(0);                                   // no alpha texture channels
    shader.writeString(MaterialName);
    return finishBlock(U3dBlock::LitTextureShader, shader);
}

U3dBlock makeMaterial(vtkProperty* property, bool isMesh)
{
    U3dBitStreamWriter material;
    material.writeString(MaterialName);
    material.writeU32(0x3F); // every component below is given
    writeColor(material, property->GetAmbientColor(), property->GetAmbient());
    writeColor(material, property->GetDiffuseColor(), property->GetDiffuse());
    writeColor(material, property->GetSpecularColor(), property->GetSpecular());
    // Points are mostly drawn unlit by readers: let them glow in their colour.
    writeColor(material, property->GetDiffuseColor(), isMesh ? 0.0 : 1.0);
    material.writeF32(static_cast<float>(std::min(1.0, property->GetSpecularPower() / 128.0)));
    material.writeF32(static_cast<float>(property->GetOpacity()));
    return finishBlock(U3dBlock::MaterialResource, material);
}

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
    if (!extractGeometry(input, actor->GetMapper(), geometry))
    {
        vtkErrorMacro(<< "The model has points that are not finite.");
        this->ErrorCode = vtkErrorCode::FileFormatError;
        return;
    }

    const bool isMesh = !geometry.triangles.empty();
    const std::string resourceName = isMesh ? "Mesh" : "PointSet";
    U3dFileBuilder file;
    file.addDeclaration(U3dFileBuilder::makeModifierChain(SceneNodeName, U3dFileBuilder::NodeChain,
                                                          {makeGroupNode()}));
    file.addDeclaration(
        U3dFileBuilder::makeModifierChain(ModelNodeName, U3dFileBuilder::NodeChain,
                                          makeModelNodeModifiers(actor, resourceName, isMesh)));
    file.addDeclaration(U3dFileBuilder::makeModifierChain(
        ViewName, U3dFileBuilder::NodeChain, {makeViewNode(renderer, this->RenderWindow)}));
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
    file.addDeclaration(makeShader(!geometry.colors.empty()));
    file.addDeclaration(makeMaterial(actor->GetProperty(), isMesh));
    file.addDeclaration(makeViewResource(renderer));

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
    os << indent << "ErrorCode: " << vtkErrorCode::GetStringFromErrorCode(this->ErrorCode) << "\n";
}
