#ifndef U3DBITSTREAMWRITER_H
#define U3DBITSTREAMWRITER_H

#include "U3dDynamicContext.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The U3D (ECMA-363) bitstream of one block's data: bits are stored least
// significant first, every value goes through the context arithmetic coder.
// As long as the coder is in its initial state, an 8-bit value codes to its own
// 8 bits, so blocks without compressed values are plain little-endian data.
class U3dBitStreamWriter
{
public:
    // Context ids above StaticFull are static contexts of (id - StaticFull)
    // equally likely symbols; ids at or above MaxRange are not compressed.
    static constexpr uint32_t StaticFull = 0x400;
    static constexpr uint32_t MaxRange = StaticFull + 0x3FFF;

    void writeU8(uint8_t value);
    void writeU16(uint16_t value);
    void writeU32(uint32_t value);
    void writeU64(uint64_t value);
    void writeI32(int32_t value) { writeU32(static_cast<uint32_t>(value)); }
    void writeF32(float value);
    void writeF64(double value);
    // A U16 byte count followed by the bytes of the UTF-8 text.
    void writeString(const std::string& text);

    void writeCompressedU32(uint32_t context, uint32_t value);
    void writeCompressedU16(uint32_t context, uint16_t value);
    void writeCompressedU8(uint32_t context, uint8_t value);

    // Moves to the next 32-bit boundary of the block data (modifier chain padding).
    void alignTo4Bytes();
    // Appends whole bytes; only before any compressed value, on a byte boundary.
    void writeRawBytes(const std::vector<uint8_t>& data);

    // Flushes the coder (a compressed stream ends with a coded U32 zero) and
    // returns the data, padded to a whole byte.
    std::vector<uint8_t> finish();

private:
    void writeSymbol(uint32_t context, uint32_t symbol, bool& escaped);
    void encode(uint32_t cumulative, uint32_t frequency, uint32_t total);
    void writeBit(uint32_t bit);
    bool coderIsIdle() const { return high == 0xFFFF && low == 0 && underflow == 0; }
    void writeEscapedValue(uint32_t context, uint32_t value, int bytes);

    std::vector<uint8_t> bytes;
    uint64_t bitPosition = 0;
    uint32_t low = 0;
    uint32_t high = 0xFFFF;
    uint32_t underflow = 0;
    bool compressed = false;
    std::map<uint32_t, U3dDynamicContext> contexts;
};

#endif
