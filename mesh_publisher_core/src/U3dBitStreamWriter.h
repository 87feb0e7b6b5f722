#ifndef U3DBITSTREAMWRITER_H
#define U3DBITSTREAMWRITER_H

#include "U3dDynamicContext.h"

#include <cstddef>
#include <cstdint>
#include <memory>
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

    // Room for this many bytes of data, so that a large block is not regrown.
    void reserve(size_t byteCount);

    // Flushes the coder (a compressed stream ends with a coded U32 zero) and
    // hands over the data, padded to a whole byte; the writer is empty after.
    std::vector<uint8_t> finish();

private:
    void writeSymbol(uint32_t context, uint32_t symbol, bool& escaped);
    void encode(uint32_t cumulative, uint32_t frequency, uint32_t total);
    void writeBit(uint32_t bit)
    {
        pending |= static_cast<uint64_t>(bit & 1u) << pendingBits;
        if (++pendingBits == 32)
        {
            flushWord();
        }
    }
    // The count (at most 32) low bits of value, least significant first.
    void writeBits(uint32_t value, int count)
    {
        pending |= static_cast<uint64_t>(value & (0xFFFFFFFFu >> (32 - count))) << pendingBits;
        pendingBits += count;
        if (pendingBits >= 32)
        {
            flushWord();
        }
    }
    // Moves the 32 oldest pending bits to the data, as four little-endian bytes.
    void flushWord()
    {
        if (used + 4 > bytes.size())
        {
            grow(4);
        }
        const uint32_t word = static_cast<uint32_t>(pending);
        uint8_t* out = bytes.data() + used;
        out[0] = static_cast<uint8_t>(word);
        out[1] = static_cast<uint8_t>(word >> 8);
        out[2] = static_cast<uint8_t>(word >> 16);
        out[3] = static_cast<uint8_t>(word >> 24);
        used += 4;
        pending >>= 32;
        pendingBits -= 32;
    }
    void grow(size_t extra);
    // Moves the pending bits to the data, the last byte padded with zeros.
    void flushPendingBytes();
    U3dDynamicContext& context(uint32_t id);
    bool coderIsIdle() const { return high == 0xFFFF && low == 0 && underflow == 0; }
    void writeEscapedValue(uint32_t context, uint32_t value, int bytes);

    // The first used bytes of the buffer hold the data written so far; the bits
    // after them wait in pending. The buffer grows by doubling, never per value.
    std::vector<uint8_t> bytes;
    size_t used = 0;
    uint64_t pending = 0;
    int pendingBits = 0;
    uint32_t low = 0;
    uint32_t high = 0xFFFF;
    uint32_t underflow = 0;
    bool compressed = false;
    // Dynamic contexts by id (1 ... StaticFull), made on first use.
    std::vector<std::unique_ptr<U3dDynamicContext>> contexts;
};

#endif
