#ifndef U3DMESHENCODER_H
#define U3DMESHENCODER_H

#include "U3dBlock.h"
#include "U3dGeometry.h"

#include <string>

// Encodes a triangle mesh as a CLOD mesh resource whose base mesh holds every
// position, so no progressive blocks follow: the declaration block (for the
// model resource's modifier chain) and the base mesh continuation block.
// Positions, normals and colours are stored as 32-bit floats, losslessly.
class U3dMeshEncoder
{
public:
    U3dMeshEncoder(const std::string& resourceName, const U3dGeometry& geometry);

    U3dBlock makeDeclaration() const;
    U3dBlock makeBaseMeshContinuation() const;

private:
    std::string name;
    const U3dGeometry& geometry;
};

#endif
