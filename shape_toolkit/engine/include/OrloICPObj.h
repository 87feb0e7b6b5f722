#ifndef ORLOICPOBJ_H
#define ORLOICPOBJ_H

#include "IcpBox.h"
#include "IcpMesh.h"
#include "IcpVectors.h"
#include "kAxTree.h"

#include <memory>
#include <vector>

// The engine's mesh object: a private copy of a mesh with its pose, box and
// nearest-vertex tree (built on the first query and kept).
class OrloICPObj
{
public:
    OrloICPObj();
    virtual ~OrloICPObj();
    OrloICPObj(const OrloICPObj&) = delete;
    OrloICPObj& operator=(const OrloICPObj&) = delete;

    // Random selection sampling of density * vertexCount vertices, in mesh order,
    // normals as unit floats. False (lists empty) when more samples than vertices are
    // asked for.
    virtual bool subsample(float density, std::vector<IcpVec3f>& points,
                           std::vector<IcpVec3f>& normals);

    void getMatrix(float out[16]) const;
    void setMatrix(const float in[16]);
    // Stores a copy of the mesh, drops the tree and recomputes the box.
    void setMesh(const IcpMesh& newMesh);
    void computeBounds();
    int vertexCount() const;
    // q and qn in this object's frame; true with the vertex and its unit normal when a
    // vertex nearer than bound has a normal within 45 degrees of qn.
    bool closestPoint(const float q[3], const float qn[3], float outPoint[3], float outNormal[3],
                      float bound);

    float pose[16];
    IcpBox box;
    float centre[3] = {0.0f, 0.0f, 0.0f};
    IcpMesh mesh;
    std::unique_ptr<kAxTree> tree;

private:
    // An object without vertices has no tree; this keeps it from trying (and printing
    // the creation line) on every query.
    bool treeBuilt = false;
};

#endif
