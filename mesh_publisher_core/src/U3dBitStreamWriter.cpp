#include "U3dBitStreamWriter.h"

#include <cassert>
#include <cstring>

namespace
{
constexpr uint32_t Half = 0x8000;
constexpr uint32_t Quarter = 0x4000;

uint32_t reverseBits8(uint32_t value)
{
    uint32_t reversed = 0;
    for (int i = 0; i < 8; ++i)
    {
        reversed |= ((value >> i) & 1u) << (7 - i);
    }
    return reversed;
}
} // namespace

void U3dBitStreamWriter::writeBit(uint32_t bit)
{
    size_t byteIndex = static_cast<size_t>(bitPosition >> 3);
    if (byteIndex >= bytes.size())
    {
        bytes.resize(byteIndex + 1 + bytes.size() / 2, 0);
    }
    bytes[byteIndex] |= static_cast<uint8_t>((bit & 1u) << (bitPosition & 7));
    ++bitPosition;
}

void U3dBitStreamWriter::encode(uint32_t cumulative, uint32_t frequency, uint32_t total)
{
    uint32_t range = high + 1 - low;
    high = low - 1 + range * (cumulative + frequency) / total;
    low = low + range * cumulative / total;

    // Shift out the settled leading bits; each one releases the pending underflow bits.
    uint32_t bit = low >> 15;
    while ((high & Half) == (low & Half))
    {
        high = ((high & ~Half) << 1) + 1;
        writeBit(bit);
        while (underflow > 0)
        {
            --underflow;
            writeBit(~bit & 1u);
        }
        low = (low & ~Half) << 1;
        bit = low >> 15;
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
        for (int i = 0; i < 8; ++i)
        {
            writeBit(value >> i);
        }
        return;
    }
    // Same code as the idle shortcut: the value, bit-reversed, in a static 256 context.
    encode(reverseBits8(value), 1, 256);
}

void U3dBitStreamWriter::writeU16(uint16_t value)
{
    writeU8(static_cast<uint8_t>(value & 0xFF));
    writeU8(static_cast<uint8_t>(value >> 8));
}

void U3dBitStreamWriter::writeU32(uint32_t value)
{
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
        encode(symbol - 1, 1, symbolCount);
        return;
    }
    U3dDynamicContext& histogram = contexts[context];
    uint32_t total = histogram.getTotal();
    uint32_t frequency = histogram.getFrequency(symbol);
    if (frequency == 0)
    {
        symbol = 0;
        frequency = histogram.getFrequency(0);
    }
    uint32_t cumulative = histogram.getCumulative(symbol);
    escaped = symbol == 0;
    encode(cumulative, frequency, total);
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
        contexts[context].addSymbol(value + 1);
    }
}

void U3dBitStreamWriter::writeCompressedU32(uint32_t context, uint32_t value)
{
    compressed = true;
    if (context == 0 || context >= MaxRange)
    {
        writeU32(value);
        return;
    }
    bool escaped = false;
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

void U3dBitStreamWriter::alignTo4Bytes()
{
    bitPosition = (bitPosition + 31) & ~uint64_t(31);
    size_t needed = static_cast<size_t>(bitPosition >> 3);
    if (bytes.size() < needed)
    {
        bytes.resize(needed, 0);
    }
}

void U3dBitStreamWriter::writeRawBytes(const std::vector<uint8_t>& data)
{
    assert(coderIsIdle() && (bitPosition & 7) == 0);
    size_t start = static_cast<size_t>(bitPosition >> 3);
    bytes.resize(start);
    bytes.insert(bytes.end(), data.begin(), data.end());
    bitPosition += uint64_t(data.size()) * 8;
}

std::vector<uint8_t> U3dBitStreamWriter::finish()
{
    if (compressed)
    {
        writeU32(0);
        compressed = false;
    }
    std::vector<uint8_t> result(bytes);
    result.resize(static_cast<size_t>((bitPosition + 7) >> 3), 0);
    return result;
}
