/*
 * Static builders that each serialise one scene block through a bit stream writer and wrap it with
 * finishBlock. The blocks refer to one another by name: the model node hangs under the Scene
 * group, its shading modifier names the shader, the shader names the material, and the view node
 * and view resource share one name. The caller places the node blocks in modifier chains and adds
 * the shader, material and view resource as declarations.
 */
#include "U3dSceneEncoder.h"

#include "U3dBitStreamWriter.h"

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

#include <algorithm>

// The caller also uses these names as modifier chain names, so each chain agrees with its node.
const char* const U3dSceneEncoder::SceneNodeName = "Scene";
const char* const U3dSceneEncoder::ModelNodeName = "Model";
const char* const U3dSceneEncoder::ViewName = "DefaultView";

namespace
{
const char* const ShaderName = "Shader";
const char* const MaterialName = "Material";

// Shading modifier flags, chosen by resource kind: meshes or points.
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

// Each channel is multiplied by scale: diffuse colour (1, 0.5, 0) with diffuse 0.8 gives (0.8,
// 0.4, 0).
void writeColor(U3dBitStreamWriter& stream, const double rgb[3], double scale)
{
    for (int i = 0; i < 3; ++i)
    {
        stream.writeF32(static_cast<float>(rgb[i] * scale));
    }
}
} // namespace

std::vector<U3dBlock> U3dSceneEncoder::makeModelNodeModifiers(vtkActor* actor,
                                                              const std::string& resourceName,
                                                              bool isMesh)
{
    U3dBitStreamWriter node;
    node.writeString(ModelNodeName);
    writeParent(node, SceneNodeName, actor->GetMatrix());
    node.writeString(resourceName);
    // Hidden actors get 0; WriteData only passes visible actors.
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

U3dBlock U3dSceneEncoder::makeGroupNode()
{
    U3dBitStreamWriter node;
    node.writeString(SceneNodeName);
    writeParent(node, "", nullptr);
    return finishBlock(U3dBlock::GroupNode, node);
}

U3dBlock U3dSceneEncoder::makeViewNode(vtkRenderer* renderer, vtkRenderWindow* window)
{
    // Without a renderer or camera, the view keeps the identity transform, clipping from 0.1 to
    // 1000 and a 30 degree angle.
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
    // A missing window or a non-positive size falls back to 640 by 480.
    node.writeF32(size && size[0] > 0 ? static_cast<float>(size[0]) : 640.0f);
    node.writeF32(size && size[1] > 0 ? static_cast<float>(size[1]) : 480.0f);
    node.writeF32(0.0f);
    node.writeF32(0.0f);
    node.writeU32(0); // backdrops
    node.writeU32(0); // overlays
    return finishBlock(U3dBlock::ViewNode, node);
}

U3dBlock U3dSceneEncoder::makeViewResource(vtkRenderer* renderer)
{
    // The background stays black when there is no renderer.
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

U3dBlock U3dSceneEncoder::makeShader(bool useVertexColors)
{
    U3dBitStreamWriter shader;
    shader.writeString(ShaderName);
    // Lighting is always on; the vertex colour bit is set only when the geometry carries colours.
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

U3dBlock U3dSceneEncoder::makeMaterial(vtkProperty* property, bool isMesh)
{
    U3dBitStreamWriter material;
    material.writeString(MaterialName);
    material.writeU32(0x3F); // every component below is given
    // The ambient, diffuse and specular colours are each scaled by their coefficient, so an
    // ambient of 0 writes black.
    writeColor(material, property->GetAmbientColor(), property->GetAmbient());
    writeColor(material, property->GetDiffuseColor(), property->GetDiffuse());
    writeColor(material, property->GetSpecularColor(), property->GetSpecular());
    // Points are mostly drawn unlit by readers: let them glow in their colour.
    writeColor(material, property->GetDiffuseColor(), isMesh ? 0.0 : 1.0);
    // Specular power divided by 128, capped at 1: a power of 64 gives 0.5, and 200 gives 1.
    material.writeF32(static_cast<float>(std::min(1.0, property->GetSpecularPower() / 128.0)));
    material.writeF32(static_cast<float>(property->GetOpacity()));
    return finishBlock(U3dBlock::MaterialResource, material);
}
