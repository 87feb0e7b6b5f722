#include "U3dMeshEncoder.h"

#include "U3dBitStreamWriter.h"

namespace
{
constexpr uint32_t ContextBaseShadingId = 1;
constexpr uint32_t ExcludeNormals = 0x1;
constexpr uint32_t ShadingWithDiffuseColors = 0x1;

uint32_t count(size_t n)
{
    return static_cast<uint32_t>(n);
}
} // namespace

U3dMeshEncoder::U3dMeshEncoder(const std::string& resourceName, const U3dGeometry& meshGeometry)
    : name(resourceName), geometry(meshGeometry)
{
}

U3dBlock U3dMeshEncoder::makeDeclaration() const
{
    U3dBitStreamWriter stream;
    stream.writeString(name);
    stream.writeU32(0); // chain index
    // Maximum mesh description.
    stream.writeU32(geometry.normals.empty() ? ExcludeNormals : 0);
    stream.writeU32(count(geometry.triangles.size()));
    stream.writeU32(count(geometry.positions.size()));
    stream.writeU32(count(geometry.normals.size()));
    stream.writeU32(count(geometry.colors.size()));
    stream.writeU32(0); // specular colours
    stream.writeU32(0); // texture coordinates
    stream.writeU32(1); // one shading description
    stream.writeU32(geometry.colors.empty() ? 0 : ShadingWithDiffuseColors);
    stream.writeU32(0); // texture layers
    stream.writeU32(0); // original shading id
    // Every position is in the base mesh: minimum and final resolution agree.
    stream.writeU32(count(geometry.positions.size()));
    stream.writeU32(count(geometry.positions.size()));
    // Quality factors and inverse quantisation only matter to progressive data.
    stream.writeU32(1000);
    stream.writeU32(1000);
    stream.writeU32(1000);
    for (int i = 0; i < 5; ++i)
    {
        stream.writeF32(1.0f / 16384.0f);
    }
    // Normal crease, update and tolerance, used by readers that compute normals.
    stream.writeF32(0.9f);
    stream.writeF32(0.5f);
    stream.writeF32(0.985f);
    stream.writeU32(0); // no bones

    U3dBlock block;
    block.type = U3dBlock::ClodMeshDeclaration;
    block.data = stream.finish();
    return block;
}

U3dBlock U3dMeshEncoder::makeBaseMeshContinuation() const
{
    const uint32_t positionCount = count(geometry.positions.size());
    const uint32_t normalCount = count(geometry.normals.size());
    const uint32_t colorCount = count(geometry.colors.size());

    U3dBitStreamWriter stream;
    // Raw attributes, and about four bytes per corner index and shading id.
    stream.reserve(64 + 12 * (size_t(positionCount) + normalCount) + 16 * size_t(colorCount) +
                   16 * (normalCount > 0 ? 2 : 1) * geometry.triangles.size());
    stream.writeString(name);
    stream.writeU32(0); // chain index
    stream.writeU32(count(geometry.triangles.size()));
    stream.writeU32(positionCount);
    stream.writeU32(normalCount);
    stream.writeU32(colorCount);
    stream.writeU32(0); // specular colours
    stream.writeU32(0); // texture coordinates
    for (const auto& p : geometry.positions)
    {
        stream.writeF32(p[0]);
        stream.writeF32(p[1]);
        stream.writeF32(p[2]);
    }
    for (const auto& n : geometry.normals)
    {
        stream.writeF32(n[0]);
        stream.writeF32(n[1]);
        stream.writeF32(n[2]);
    }
    for (const auto& c : geometry.colors)
    {
        stream.writeF32(c[0]);
        stream.writeF32(c[1]);
        stream.writeF32(c[2]);
        stream.writeF32(c[3]);
    }
    // Normals and colours are per position, so every attribute index of a
    // corner is its position index.
    for (const auto& triangle : geometry.triangles)
    {
        stream.writeCompressedU32(ContextBaseShadingId, 0);
        for (uint32_t corner : triangle)
        {
            stream.writeCompressedU32(U3dBitStreamWriter::StaticFull + positionCount, corner);
            if (normalCount > 0)
            {
                stream.writeCompressedU32(U3dBitStreamWriter::StaticFull + normalCount, corner);
            }
            if (colorCount > 0)
            {
                stream.writeCompressedU32(U3dBitStreamWriter::StaticFull + colorCount, corner);
            }
        }
    }

    U3dBlock block;
    block.type = U3dBlock::ClodBaseMeshContinuation;
    block.data = stream.finish();
    return block;
}
