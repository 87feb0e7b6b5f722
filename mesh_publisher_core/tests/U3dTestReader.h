#ifndef U3DTESTREADER_H
#define U3DTESTREADER_H

#include <array>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

// A small U3D reader for the tests, written from the file format rather than
// from the exporter: it checks the block framing (sizes, zero padding, the
// header's declaration and file sizes), walks the modifier chains, and decodes
// the nodes, the shader and material, and the CLOD base mesh and point set
// continuations back into geometry. Malformed input throws std::runtime_error.
struct U3dTestNode
{
    uint32_t type = 0;
    std::string name;
    std::string parent;
    std::array<float, 16> matrix{};
    std::string resource; // model or view resource
    uint32_t visibility = 0;
};

struct U3dTestModel
{
    std::string name;
    bool isMesh = false;
    uint32_t declaredPositions = 0;
    uint32_t declaredNormals = 0;
    uint32_t declaredColors = 0;
    uint32_t declaredFaces = 0;
    bool excludeNormals = false;
    float inverseQuantPosition = 0.0f;
    float inverseQuantNormal = 0.0f;
    std::vector<std::array<float, 3>> positions;
    std::vector<std::array<float, 3>> normals;
    std::vector<std::array<float, 4>> colors;
    std::vector<std::array<uint32_t, 3>> triangles;
    uint32_t pointCount = 0;
    uint32_t continuationBlocks = 0;
};

struct U3dTestFile
{
    uint32_t declarationSize = 0;
    uint64_t fileSize = 0;
    uint32_t profile = 0;
    uint32_t encoding = 0;
    std::vector<uint32_t> blockTypes; // top level, in file order
    std::vector<U3dTestNode> nodes;
    std::vector<std::string> shadingModifierShaders;
    uint32_t shadingAttributes = 0;
    std::string shaderMaterial;
    uint32_t shaderAttributes = 0;
    std::array<float, 3> materialDiffuse{};
    float materialOpacity = 0.0f;
    std::vector<std::string> viewResources;
    std::map<std::string, U3dTestModel> models;
};

U3dTestFile readU3dTestFile(const std::vector<uint8_t>& bytes);
U3dTestFile readU3dTestFile(const std::string& path);

#endif
