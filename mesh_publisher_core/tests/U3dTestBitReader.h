/*
 * All reads, plain ones included, go through the reader's single private decode, and plain values
 * use a static context of 256 equally likely symbols. readCompressed chooses, per context number,
 * between a plain read, a static range and an adaptive Histogram that the reader creates on first
 * use and keeps for its whole life. Histograms change with every symbol and the low/high registers
 * carry over between calls. Compressed reads must therefore be issued in the order their values
 * appear in the stream, or later values come out wrong.
 */
#ifndef U3DTESTBITREADER_H
#define U3DTESTBITREADER_H

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

// The decoding side of the U3D bitstream for the tests, written from the
// format: the context arithmetic decoder with its adaptive histograms.
namespace u3dtest
{
// Context numbers above this are static, with (context - StaticBase) equally likely symbols;
// numbers from UncompressedFrom up are read as plain values.
constexpr uint32_t StaticBase = 0x400;
constexpr uint32_t UncompressedFrom = 0x400 + 0x3FFF;

[[noreturn]] inline void fail(const std::string& what)
{
    throw std::runtime_error(what);
}

// Symbol counts of an adaptive context, with sums per run of 256 symbols.
class Histogram
{
public:
    // Symbol 0 starts with count 1, so a fresh context can already decode the escape symbol.
    Histogram() { add(0); }
    uint32_t total() const { return sum; }
    uint32_t frequency(uint32_t s) const { return s < counts.size() ? counts[s] : 0; }
    // Cumulative count of all symbols below s: whole 256-symbol runs first, then single counts
    // inside s's own run; for s = 300 this adds runs[0] and counts[256..299].
    uint32_t below(uint32_t s) const
    {
        uint32_t result = 0;
        for (uint32_t run = 0; run < s / 256 && run < runs.size(); ++run)
            result += runs[run];
        for (uint32_t i = s / 256 * 256; i < s && i < counts.size(); ++i)
            result += counts[i];
        return result;
    }
    // Inverse of below: skips whole runs while f is past them, then single counts. An f at or
    // beyond total() walks off the end, and counts.at throws std::out_of_range.
    uint32_t symbolAt(uint32_t f) const
    {
        uint32_t run = 0;
        while (run < runs.size() && f >= runs[run])
        {
            f -= runs[run];
            ++run;
        }
        uint32_t s = run * 256;
        while (f >= counts.at(s))
        {
            f -= counts[s];
            ++s;
        }
        return s;
    }
    // Symbols above 0xFFFF are never counted. Once the total reaches 0x1FFF every count is halved,
    // rounding down, before adding; symbol 0 gets one extra so it stays at least 1. For example,
    // counts 3 and 5 become 2 and 2. Runs and sum are then rebuilt from the halved counts.
    void update(uint32_t s)
    {
        if (s > 0xFFFF)
            return;
        if (sum >= 0x1FFF)
        {
            sum = 0;
            std::fill(runs.begin(), runs.end(), 0);
            for (size_t i = 0; i < counts.size(); ++i)
            {
                counts[i] = counts[i] / 2 + (i == 0 ? 1 : 0);
                runs[i / 256] += counts[i];
                sum += counts[i];
            }
        }
        add(s);
    }

private:
    // Grows storage to the next multiple of 256 past s, so runs stays exactly counts.size() / 256
    // long; s = 300 gives 512 counts and 2 runs.
    void add(uint32_t s)
    {
        if (s >= counts.size())
        {
            counts.resize((s / 256 + 1) * 256, 0);
            runs.resize(counts.size() / 256, 0);
        }
        ++counts[s];
        ++runs[s / 256];
        ++sum;
    }
    // counts[s] is the frequency of symbol s, runs[k] the sum of counts[256k..256k+255], and sum
    // the total of all counts.
    std::vector<uint32_t> counts;
    std::vector<uint32_t> runs;
    uint32_t sum = 0;
};

// Reads the data of one block: bits least significant first, decoded by the
// context arithmetic coder (16-bit low/high registers and an underflow count).
class U3dTestBitReader
{
public:
    // noCompression: the file header's profile says values are never coded.
    explicit U3dTestBitReader(const std::vector<uint8_t>& blockData, bool noCompression = false)
        : data(blockData), plainOnly(noCompression)
    {
    }

    // The static 256-symbol decode yields the next 8 stream bits with the first one most
    // significant; the loop reverses them so the first bit read becomes bit 0. From low 0 and high
    // 0xFFFF the decode narrows to a 1/256 slice, shifts out exactly 8 bits and returns to the
    // full range, so plain reads advance like raw bytes.
    uint8_t readU8()
    {
        uint32_t symbol = decode(256, nullptr);
        uint32_t reversed = symbol - 1, value = 0;
        for (int i = 0; i < 8; ++i)
            value |= ((reversed >> i) & 1u) << (7 - i);
        return static_cast<uint8_t>(value);
    }
    uint16_t readU16()
    {
        // The low byte is read in its own statement because the operands of | are evaluated in
        // unspecified order; the wider reads below follow the same little-endian pattern.
        uint16_t lowByte = readU8();
        return static_cast<uint16_t>(lowByte | (readU8() << 8));
    }
    uint32_t readU32()
    {
        uint32_t lowHalf = readU16();
        return lowHalf | (static_cast<uint32_t>(readU16()) << 16);
    }
    uint64_t readU64()
    {
        uint64_t lowHalf = readU32();
        return lowHalf | (static_cast<uint64_t>(readU32()) << 32);
    }
    float readF32()
    {
        uint32_t bits = readU32();
        float value;
        std::memcpy(&value, &bits, 4);
        return value;
    }
    std::string readString()
    {
        uint16_t length = readU16();
        std::string text;
        for (uint16_t i = 0; i < length; ++i)
            text.push_back(static_cast<char>(readU8()));
        return text;
    }
    // bytes picks the plain width (1, 2, else 4). A fresh context has total 1, so its escape
    // consumes no bits: a first 7 costs only the plain bytes and is then counted as symbol 8,
    // which a second 7 decodes to. The escape symbol 0 is followed by the plain value, added as
    // value + 1 so it can be coded next time.
    uint32_t readCompressed(uint32_t context, int bytes)
    {
        if (plainOnly || context == 0 || context >= UncompressedFrom)
            return readPlain(bytes);
        if (context > StaticBase)
            return decode(context - StaticBase, nullptr) - 1;
        Histogram& histogram = contexts[context];
        uint32_t symbol = decode(0, &histogram);
        if (symbol != 0)
            return symbol - 1;
        uint32_t value = readPlain(bytes);
        histogram.update(value + 1);
        return value;
    }
    uint32_t readCompressedU32(uint32_t context) { return readCompressed(context, 4); }
    uint8_t readCompressedU8(uint32_t context)
    {
        return static_cast<uint8_t>(readCompressed(context, 1));
    }
    // Rounds the bit position up to a multiple of 32: 33 becomes 64, 64 stays.
    void alignTo4Bytes() { position = (position + 31) / 32 * 32; }
    size_t bytePosition() const { return static_cast<size_t>(position / 8); }
    void skipBytes(size_t n) { position += n * 8; }
    uint64_t bitPosition() const { return position; }
    uint64_t dataBits() const { return uint64_t(data.size()) * 8; }
    // The last bit any decoding step has looked at (its 16-bit code window);
    // a reader that does not pad blocks with zeros needs it inside the data.
    uint64_t furthestBitExamined() const { return furthest; }

private:
    uint32_t readPlain(int bytes)
    {
        return bytes == 1 ? readU8() : bytes == 2 ? readU16() : readU32();
    }
    // Bits past the data read as 0, so over-reading never throws; callers detect it by comparing
    // bitPosition() with dataBits().
    uint32_t bit(uint64_t index) const
    {
        size_t byte = static_cast<size_t>(index / 8);
        return byte < data.size() ? (data[byte] >> (index % 8)) & 1u : 0u;
    }
    // Static contexts (histogram null) have symbols 1..count, each once.
    uint32_t decode(uint32_t staticCount, Histogram* histogram)
    {
        // The 16-bit window starts with the bit at position and continues after the pending
        // underflow bits, skipping them.
        uint32_t code = bit(position);
        for (uint32_t i = 0; i < 15; ++i)
            code = (code << 1) | bit(position + 1 + underflow + i);
        furthest = std::max(furthest, position + 15 + underflow);
        const uint32_t total = histogram ? histogram->total() : staticCount;
        const uint32_t range = high + 1 - low;
        // Maps the window into [0, total): with full registers, total 256 and code 0x1234, target
        // is (256 * 0x1235 - 1) / 0x10000 = 0x12.
        const uint32_t target = (total * (code - low + 1) - 1) / range;
        uint32_t symbol, below, frequency;
        if (histogram)
        {
            symbol = histogram->symbolAt(target);
            below = histogram->below(symbol);
            frequency = histogram->frequency(symbol);
        }
        else
        {
            if (target >= staticCount)
                fail("static symbol out of range");
            symbol = target + 1;
            below = target;
            frequency = 1;
        }
        // high is computed first because both bounds use the old low.
        high = low - 1 + range * (below + frequency) / total;
        low = low + range * below / total;
        // The count grows only after the interval is fixed, so this decode used the counts from
        // before it.
        if (histogram)
            histogram->update(symbol);
        uint32_t shifts = 0;
        // While the top bits of low and high agree, that bit is settled: both shift left, high
        // filling with 1. The position then moves past the settled bits and any pending underflow
        // bits.
        while (((low ^ high) & 0x8000) == 0)
        {
            low = (low << 1) & 0xFFFF;
            high = ((high << 1) & 0xFFFF) | 1;
            ++shifts;
        }
        if (shifts > 0)
        {
            position += shifts + underflow;
            underflow = 0;
        }
        // With low 01... and high 10..., neither top bit settles; the second bit is dropped from
        // both while the top bits stay 0 and 1, and is counted as pending underflow.
        while ((low & 0x4000) && !(high & 0x4000))
        {
            low = (low << 1) & 0x7FFF;
            high = ((high << 1) & 0x7FFF) | 0x8001;
            ++underflow;
        }
        return symbol;
    }

    // Held by reference: the vector passed in must outlive the reader.
    const std::vector<uint8_t>& data;
    bool plainOnly = false;
    uint64_t furthest = 0;
    uint64_t position = 0;
    // underflow counts bits removed by the underflow step that position has not yet passed.
    uint32_t low = 0, high = 0xFFFF, underflow = 0;
    // One adaptive histogram per context number, created on first use and kept across all reads.
    std::map<uint32_t, Histogram> contexts;
};

} // namespace u3dtest

using u3dtest::U3dTestBitReader;

#endif
