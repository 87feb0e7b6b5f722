#ifndef U3DSCENEENCODER_H
#define U3DSCENEENCODER_H

#include "U3dBlock.h"

#include <string>
#include <vector>

class vtkActor;
class vtkProperty;
class vtkRenderWindow;
class vtkRenderer;

// The scene around the exported model: a group node "Scene" under the world,
// the model node "Model" under it with the actor's matrix and its shading
// modifier, the default view from the renderer's camera, and the shader and
// material from the actor's property.
class U3dSceneEncoder
{
public:
    static const char* const SceneNodeName;
    static const char* const ModelNodeName;
    static const char* const ViewName;

    static U3dBlock makeGroupNode();
    // The model node and its shading modifier, for the model's node chain.
    static std::vector<U3dBlock>
    makeModelNodeModifiers(vtkActor* actor, const std::string& resourceName, bool isMesh);
    static U3dBlock makeViewNode(vtkRenderer* renderer, vtkRenderWindow* window);
    static U3dBlock makeViewResource(vtkRenderer* renderer);
    static U3dBlock makeShader(bool useVertexColors);
    static U3dBlock makeMaterial(vtkProperty* property, bool isMesh);
};

#endif
