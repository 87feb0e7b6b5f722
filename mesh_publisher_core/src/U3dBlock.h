#ifndef U3DBLOCK_H
#define U3DBLOCK_H

#include <cstddef>
#include <cstdint>
#include <vector>

// One U3D block: its type and data (no metadata). In the file the data and
// the (empty) metadata are each padded with zeros to a multiple of 4 bytes.
struct U3dBlock
{
    uint32_t type = 0;
    std::vector<uint8_t> data;

    // Block types written by the exporter.
    static constexpr uint32_t FileHeader = 0x00443355;
    static constexpr uint32_t ModifierChain = 0xFFFFFF14;
    static constexpr uint32_t GroupNode = 0xFFFFFF21;
    static constexpr uint32_t ModelNode = 0xFFFFFF22;
    static constexpr uint32_t ViewNode = 0xFFFFFF24;
    static constexpr uint32_t ClodMeshDeclaration = 0xFFFFFF31;
    static constexpr uint32_t PointSetDeclaration = 0xFFFFFF36;
    static constexpr uint32_t ClodBaseMeshContinuation = 0xFFFFFF3B;
    static constexpr uint32_t PointSetContinuation = 0xFFFFFF3E;
    static constexpr uint32_t ShadingModifier = 0xFFFFFF45;
    static constexpr uint32_t ViewResource = 0xFFFFFF52;
    static constexpr uint32_t LitTextureShader = 0xFFFFFF53;
    static constexpr uint32_t MaterialResource = 0xFFFFFF54;

    // Size of the block in the file: 12 header bytes and the padded data.
    size_t paddedSize() const { return 12 + ((data.size() + 3) & ~size_t(3)); }
    void appendTo(std::vector<uint8_t>& out) const;
};

#endif
