/*
 * Writes a block's data as little-endian bits, least significant first, and sends compressed
 * values through a 16-bit range arithmetic coder with static and adaptive contexts. While the
 * coder is still in its initial state, plain values are written as raw bits, which matches their
 * coded form. Once a compressed value has moved the coder, plain values are coded through a static
 * 256-symbol context. Bits collect in a 64-bit pending word and move to the byte buffer 32 at a
 * time. finish() appends the coded zero terminator to compressed streams, flushes the remaining
 * bits and hands over the buffer.
 */
#include "U3dBitStreamWriter.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace
{
// The top bit and the second bit of the coder's 16-bit interval.
constexpr uint32_t Half = 0x8000;
constexpr uint32_t Quarter = 0x4000;

// Swaps nibbles, then bit pairs, then single bits: 0x01 becomes 0x80, 0x06 becomes 0x60.
uint32_t reverseBits8(uint32_t value)
{
    value = ((value & 0xF0u) >> 4) | ((value & 0x0Fu) << 4);
    value = ((value & 0xCCu) >> 2) | ((value & 0x33u) << 2);
    return ((value & 0xAAu) >> 1) | ((value & 0x55u) << 1);
}

// The reversed low byte becomes the high byte, so 0x0001 becomes 0x8000.
uint32_t reverseBits16(uint32_t value)
{
    return (reverseBits8(value & 0xFFu) << 8) | reverseBits8((value >> 8) & 0xFFu);
}
} // namespace

void U3dBitStreamWriter::reserve(size_t byteCount)
{
    if (byteCount > bytes.size())
    {
        // The buffer is resized, not just given capacity: bytes past used are scratch space, and
        // finish() trims them.
        bytes.resize(byteCount);
    }
}

void U3dBitStreamWriter::grow(size_t extra)
{
    // The new size is at least 256 bytes, double the current size, or enough for the extra bytes,
    // whichever is largest.
    bytes.resize(std::max({size_t(256), 2 * bytes.size(), used + extra}));
}

U3dDynamicContext& U3dBitStreamWriter::context(uint32_t id)
{
    if (contexts.size() <= id)
    {
        // Sized once to cover every dynamic id up to StaticFull; callers only pass ids in that
        // range.
        contexts.resize(StaticFull + 1);
    }
    if (!contexts[id])
    {
        contexts[id] = std::make_unique<U3dDynamicContext>();
    }
    return *contexts[id];
}

void U3dBitStreamWriter::encode(uint32_t cumulative, uint32_t frequency, uint32_t total)
{
    uint32_t range = high + 1 - low;
    if ((total & (total - 1)) == 0)
    {
        // Byte values and other power-of-two alphabets: the same quotients by shifting.
        const int shift = __builtin_ctz(total);
        // For example, total 256 gives shift 8; with range 0x10000, cumulative 0x80 and frequency
        // 1, the result is high 0x80FF and low 0x8000.
        high = low - 1 + ((range * (cumulative + frequency)) >> shift);
        low = low + ((range * cumulative) >> shift);
    }
    else
    {
        high = low - 1 + range * (cumulative + frequency) / total;
        low = low + range * cumulative / total;
    }

    // The leading bits on which low and high agree are settled: they go out most
    // significant first, the pending underflow bits (the opposite of the first one)
    // right after the first.
    const uint32_t settled =
        static_cast<uint32_t>(__builtin_clz(((high ^ low) & 0xFFFF) << 16 | 0x8000));
    if (settled > 0)
    {
        const uint32_t first = low >> 15;
        writeBit(first);
        for (; underflow > 0;)
        {
            // writeBits takes at most 32 bits, so long underflow runs go out in pieces.
            const uint32_t count = std::min<uint32_t>(underflow, 32);
            writeBits(first ? 0u : 0xFFFFFFFFu, static_cast<int>(count));
            underflow -= count;
        }
        if (settled > 1)
        {
            // Bits 14 down to 16 - settled of low, in that order.
            const uint32_t reversed = reverseBits16(low);
            writeBits(reversed >> 1, static_cast<int>(settled - 1));
        }
        low = (low << settled) & 0xFFFF;
        // Settled bits are shifted out, with zeros filling low and ones filling high; the example
        // ends at low 0 and high 0xFFFF.
        high = ((high << settled) | ((1u << settled) - 1)) & 0xFFFF;
    }
    // Interval straddles the middle closely: expand it and remember the bit owed.
    while ((high & Quarter) == 0 && (low & Quarter) == Quarter)
    {
        high = (((high & ~Half) << 1) | Half) | 1;
        low = (low << 1) & ~Half;
        ++underflow;
    }
}

void U3dBitStreamWriter::writeU8(uint8_t value)
{
    if (coderIsIdle())
    {
        writeBits(value, 8);
        return;
    }
    // Same code as the idle shortcut: the value, bit-reversed, in a static 256 context.
    encode(reverseBits8(value), 1, 256);
}

void U3dBitStreamWriter::writeU16(uint16_t value)
{
    if (coderIsIdle())
    {
        writeBits(value, 16);
        return;
    }
    // Low byte first, so the coded form follows the same little-endian order as the idle path.
    writeU8(static_cast<uint8_t>(value & 0xFF));
    writeU8(static_cast<uint8_t>(value >> 8));
}

void U3dBitStreamWriter::writeU32(uint32_t value)
{
    if (coderIsIdle())
    {
        writeBits(value, 32);
        return;
    }
    writeU16(static_cast<uint16_t>(value & 0xFFFF));
    writeU16(static_cast<uint16_t>(value >> 16));
}

void U3dBitStreamWriter::writeU64(uint64_t value)
{
    writeU32(static_cast<uint32_t>(value & 0xFFFFFFFFu));
    writeU32(static_cast<uint32_t>(value >> 32));
}

void U3dBitStreamWriter::writeF32(float value)
{
    uint32_t bits = 0;
    // memcpy copies the IEEE bit pattern into an integer to be written as a U32.
    std::memcpy(&bits, &value, sizeof bits);
    writeU32(bits);
}

void U3dBitStreamWriter::writeF64(double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    writeU64(bits);
}

void U3dBitStreamWriter::writeString(const std::string& text)
{
    assert(text.size() <= 0xFFFF);
    writeU16(static_cast<uint16_t>(text.size()));
    for (char c : text)
    {
        writeU8(static_cast<uint8_t>(c));
    }
}

void U3dBitStreamWriter::writeSymbol(uint32_t context, uint32_t symbol, bool& escaped)
{
    escaped = false;
    if (context > StaticFull)
    {
        uint32_t symbolCount = context - StaticFull;
        assert(symbol >= 1 && symbol <= symbolCount);
        // A static context codes symbols 1 to count uniformly as symbol - 1 out of count, never
        // escapes and learns nothing.
        encode(symbol - 1, 1, symbolCount);
        return;
    }
    U3dDynamicContext& histogram = this->context(context);
    uint32_t total = histogram.getTotal();
    uint32_t frequency = histogram.getFrequency(symbol);
    if (frequency == 0)
    {
        // An unseen symbol is sent as the escape, and the caller then writes the value in full.
        symbol = 0;
        frequency = histogram.getFrequency(0);
    }
    uint32_t cumulative = histogram.getCumulative(symbol);
    escaped = symbol == 0;
    encode(cumulative, frequency, total);
    // The coded symbol, escape included, is counted only after it is coded.
    histogram.addSymbol(symbol);
}

void U3dBitStreamWriter::writeEscapedValue(uint32_t context, uint32_t value, int byteCount)
{
    if (byteCount == 1)
    {
        writeU8(static_cast<uint8_t>(value));
    }
    else if (byteCount == 2)
    {
        writeU16(static_cast<uint16_t>(value));
    }
    else
    {
        writeU32(value);
    }
    if (context <= StaticFull)
    {
        // The value is learnt after its first, escaped appearance.
        this->context(context).addSymbol(value + 1);
    }
}

void U3dBitStreamWriter::writeCompressedU32(uint32_t context, uint32_t value)
{
    // Set even on the uncompressed path, so finish() appends the terminator.
    compressed = true;
    if (context == 0 || context >= MaxRange)
    {
        writeU32(value);
        return;
    }
    bool escaped = false;
    // Symbols are shifted up by one because symbol 0 is the escape.
    writeSymbol(context, value + 1, escaped);
    if (escaped)
    {
        writeEscapedValue(context, value, 4);
    }
}

void U3dBitStreamWriter::writeCompressedU16(uint32_t context, uint16_t value)
{
    compressed = true;
    if (context == 0 || context >= MaxRange)
    {
        writeU16(value);
        return;
    }
    bool escaped = false;
    writeSymbol(context, static_cast<uint32_t>(value) + 1, escaped);
    if (escaped)
    {
        writeEscapedValue(context, value, 2);
    }
}

void U3dBitStreamWriter::writeCompressedU8(uint32_t context, uint8_t value)
{
    compressed = true;
    if (context == 0 || context >= MaxRange)
    {
        writeU8(value);
        return;
    }
    bool escaped = false;
    writeSymbol(context, static_cast<uint32_t>(value) + 1, escaped);
    if (escaped)
    {
        writeEscapedValue(context, value, 1);
    }
}

void U3dBitStreamWriter::flushPendingBytes()
{
    // A partial last byte makes pendingBits go negative; 11 pending bits give two bytes, the
    // second padded with zeros.
    for (; pendingBits > 0; pendingBits -= 8)
    {
        if (used == bytes.size())
        {
            grow(1);
        }
        bytes[used++] = static_cast<uint8_t>(pending);
        pending >>= 8;
    }
    pendingBits = 0;
    pending = 0;
}

void U3dBitStreamWriter::alignTo4Bytes()
{
    flushPendingBytes();
    // Rounds used up to a multiple of 4: 5 becomes 8, and 8 stays 8.
    const size_t aligned = (used + 3) & ~size_t(3);
    if (aligned > bytes.size())
    {
        grow(aligned - used);
    }
    std::fill(bytes.begin() + used, bytes.begin() + aligned, 0);
    used = aligned;
}

void U3dBitStreamWriter::writeRawBytes(const std::vector<uint8_t>& data)
{
    assert(coderIsIdle() && (pendingBits & 7) == 0);
    // When no bits are pending, the bytes are copied straight in; otherwise the pending bits are
    // whole bytes, so each byte goes through writeBits.
    if (pendingBits == 0)
    {
        if (used + data.size() > bytes.size())
        {
            grow(data.size());
        }
        std::copy(data.begin(), data.end(), bytes.begin() + used);
        used += data.size();
        return;
    }
    for (uint8_t byte : data)
    {
        writeBits(byte, 8);
    }
}

std::vector<uint8_t> U3dBitStreamWriter::finish()
{
    if (compressed)
    {
        writeU32(0);
        compressed = false;
    }
    flushPendingBytes();
    // Drops the spare bytes beyond used, and moving the vector out leaves the writer's buffer
    // empty.
    bytes.resize(used);
    used = 0;
    return std::move(bytes);
}
