#ifndef ICPMESH_H
#define ICPMESH_H

#include "IcpBox.h"
#include "IcpVectors.h"

#include <vector>

// One triangle mesh in engine form. Normals are derived from the triangles, never
// read from the input.
struct IcpMesh
{
    std::vector<IcpVec3f> vertices;
    // One per vertex: the unit normal scaled by 32767, truncated toward zero.
    std::vector<IcpVec3s> normals;
    // Vertex indices, three per triangle.
    std::vector<int> triangles;
    bool normalsComputed = false;
    IcpBox box;

    // Empties vertices and triangles so the record can take the next mesh.
    void clear();
    // Averages the unit normals of the triangles around each vertex (every triangle
    // counts the same, whatever its area). Does nothing once computed.
    void computeNormals();
    void computeBounds();
};

#endif
