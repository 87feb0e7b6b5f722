/*
 * Wraps a mesh with its own pose, bounding box and a lazily built tree for closest-vertex queries.
 * setMesh copies the mesh and drops the tree, and closestPoint builds the tree on first use.
 * subsample draws a random subset of vertices and returns their normals scaled back from int16.
 */
#include "OrloICPObj.h"

#include "IcpPose.h"
#include "VelaRand15.h"

OrloICPObj::OrloICPObj()
{
    poseSetIdentity(pose);
}

OrloICPObj::~OrloICPObj() = default;

void OrloICPObj::getMatrix(float out[16]) const
{
    for (int i = 0; i < 16; ++i)
        out[i] = pose[i];
}

void OrloICPObj::setMatrix(const float in[16])
{
    for (int i = 0; i < 16; ++i)
        pose[i] = in[i];
}

void OrloICPObj::setMesh(const IcpMesh& newMesh)
{
    mesh = newMesh;
    // The tree indexes normals by vertex: a mesh handed over without them gets zero
    // normals, which are never accepted.
    if (mesh.normals.size() != mesh.vertices.size())
        mesh.normals.resize(mesh.vertices.size(), IcpVec3s{0, 0, 0});
    mesh.computeBounds();
    // The old tree indexed the previous mesh, so closestPoint rebuilds it on demand.
    tree.reset();
    treeBuilt = false;
    computeBounds();
}

void OrloICPObj::computeBounds()
{
    box.reset();
    // An empty mesh skips the merge and puts the centre at the origin.
    if (mesh.vertices.empty())
    {
        centre[0] = centre[1] = centre[2] = 0.0f;
        return;
    }
    box.includeBox(mesh.box);
    box.getCentre(centre);
}

int OrloICPObj::vertexCount() const
{
    return static_cast<int>(mesh.vertices.size());
}

bool OrloICPObj::closestPoint(const float q[3], const float qn[3], float outPoint[3],
                              float outNormal[3], float bound)
{
    if (!treeBuilt)
    {
        // The flag is set before building, so an empty mesh that yields no tree is not rebuilt on
        // every query; setMesh clears it.
        treeBuilt = true;
        tree = buildKAxTree(mesh.vertices.data(), mesh.normals.data(), vertexCount());
    }
    if (!tree)
        return false;
    int bestIndex = -1;
    // The search starts with bound as its radius, so nothing farther away is returned.
    float d = bound;
    tree->search(mesh.vertices.data(), mesh.normals.data(), q, qn, bestIndex, d);
    if (bestIndex < 0)
        return false;
    const IcpVec3f& p = mesh.vertices[bestIndex];
    const IcpVec3s& n = mesh.normals[bestIndex];
    for (int k = 0; k < 3; ++k)
    {
        outPoint[k] = p[k];
        // Dividing by 32767 undoes the int16 scaling, giving a near-unit normal.
        outNormal[k] = static_cast<float>(n[k] / 32767.0);
    }
    return true;
}

bool OrloICPObj::subsample(float density, std::vector<IcpVec3f>& points,
                           std::vector<IcpVec3f>& normals)
{
    const int n = vertexCount();
    // Float keeps the count exact only up to 2^24 vertices.
    const double wanted = n <= (1 << 24) ? static_cast<double>(static_cast<float>(n) * density)
                                         : static_cast<double>(n) * density;
    // A negative or undefined density asks for nothing.
    const int k = wanted > 0.0 ? (wanted < n + 1.0 ? static_cast<int>(wanted) : n + 1) : 0;
    points.clear();
    normals.clear();
    points.reserve(k);
    normals.reserve(k);
    // k exceeds n only when wanted reached n + 1 or more, and that case returns false with empty
    // lists. Example: 10 vertices at density 0.3 give k = 3.
    if (k > n)
        return false;
    double needed = k;
    double remaining = n;
    // Selection sampling: vertex i is taken when needed reaches u times remaining, so it is chosen
    // with probability needed over remaining. Example: with 3 needed out of 10, the first vertex
    // is taken when u is at most 0.3.
    for (int i = 0; i < n; ++i)
    {
        const float u = static_cast<float>(velaRand15()) / static_cast<float>(VELA_RAND15_MAX);
        // A draw of exactly 0 takes a vertex even when the quota is met, so the lists
        // can end one longer than k.
        if (needed >= static_cast<double>(u) * remaining)
        {
            points.push_back(mesh.vertices[i]);
            const IcpVec3s& s = mesh.normals[i];
            normals.push_back(IcpVec3f{static_cast<float>(s[0] / 32767.0),
                                       static_cast<float>(s[1] / 32767.0),
                                       static_cast<float>(s[2] / 32767.0)});
            needed -= 1.0;
        }
        remaining -= 1.0;
    }
    return true;
}
