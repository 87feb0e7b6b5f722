// The exporter's bitstream writer against the independent decoder of the tests.
#include "U3dBitStreamWriter.h"
#include "U3dTestBitReader.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
enum class Kind
{
    U8,
    U16,
    U32,
    F32,
    CompressedU32,
    CompressedU8
};

struct Operation
{
    Kind kind;
    uint32_t context;
    uint32_t value;
};

void apply(U3dBitStreamWriter& out, const Operation& op)
{
    switch (op.kind)
    {
    case Kind::U8:
        out.writeU8(static_cast<uint8_t>(op.value));
        break;
    case Kind::U16:
        out.writeU16(static_cast<uint16_t>(op.value));
        break;
    case Kind::U32:
        out.writeU32(op.value);
        break;
    case Kind::F32:
    {
        float f;
        std::memcpy(&f, &op.value, 4);
        out.writeF32(f);
        break;
    }
    case Kind::CompressedU32:
        out.writeCompressedU32(op.context, op.value);
        break;
    case Kind::CompressedU8:
        out.writeCompressedU8(op.context, static_cast<uint8_t>(op.value));
        break;
    }
}

uint32_t read(U3dTestBitReader& in, const Operation& op)
{
    switch (op.kind)
    {
    case Kind::U8:
        return in.readU8();
    case Kind::U16:
        return in.readU16();
    case Kind::U32:
        return in.readU32();
    case Kind::F32:
    {
        float f = in.readF32();
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        return bits;
    }
    case Kind::CompressedU32:
        return in.readCompressedU32(op.context);
    case Kind::CompressedU8:
        return in.readCompressedU8(op.context);
    }
    return 0;
}

void expectRoundTrip(const std::vector<Operation>& ops)
{
    U3dBitStreamWriter out;
    for (const Operation& op : ops)
        apply(out, op);
    std::vector<uint8_t> data = out.finish();
    U3dTestBitReader in(data);
    for (size_t i = 0; i < ops.size(); ++i)
        ASSERT_EQ(read(in, ops[i]), ops[i].value) << "operation " << i;
}
} // namespace

TEST(U3dBitStream, PlainValuesAreLittleEndianBytes)
{
    U3dBitStreamWriter out;
    out.writeU32(0x12345678);
    out.writeU16(0xBEEF);
    out.writeString("ab");
    out.writeF32(1.0f);
    EXPECT_EQ(out.finish(), (std::vector<uint8_t>{0x78, 0x56, 0x34, 0x12, 0xEF, 0xBE, 2, 0, 'a',
                                                  'b', 0x00, 0x00, 0x80, 0x3F}));
}

TEST(U3dBitStream, AlignmentMovesToTheNextWord)
{
    U3dBitStreamWriter out;
    out.writeString("abc"); // 5 bytes
    out.alignTo4Bytes();
    out.writeU32(7);
    std::vector<uint8_t> data = out.finish();
    ASSERT_EQ(data.size(), 12u);
    EXPECT_EQ(data[8], 7);
    U3dTestBitReader in(data);
    EXPECT_EQ(in.readString(), "abc");
    in.alignTo4Bytes();
    EXPECT_EQ(in.readU32(), 7u);
}

// Byte sequences worked out apart from the writer, operation by operation from the
// coding rules (renormalisation, underflow bits, escapes, static contexts, the
// closing zero); the tests' decoder must read them back too.
TEST(U3dBitStream, MatchesWorkedOutBytes)
{
    U3dBitStreamWriter out;
    out.writeU32(0x102);           // coder idle: plain bytes
    out.writeCompressedU32(21, 5); // escaped while the coder is still idle
    out.writeCompressedU32(21, 5); // now coded in its context
    out.writeCompressedU32(21, 5);
    out.writeCompressedU32(21, 0x10000);  // too large to be learnt
    out.writeU8(0xA5);                    // a plain byte inside coded data
    out.writeCompressedU32(0x400 + 3, 2); // static context of three symbols
    out.writeCompressedU8(41, 7);         // U8 escape, then a hit
    out.writeCompressedU8(41, 7);
    out.writeCompressedU32(0x400 + 0x3FFF, 99); // beyond the static range: plain
    const std::vector<uint8_t> expected{0x02, 0x01, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00,
                                        0xAB, 0xAA, 0x10, 0x01, 0xD0, 0xA0, 0xF2, 0x47,
                                        0x25, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(out.finish(), expected);

    U3dTestBitReader in(expected);
    EXPECT_EQ(in.readU32(), 0x102u);
    EXPECT_EQ(in.readCompressedU32(21), 5u);
    EXPECT_EQ(in.readCompressedU32(21), 5u);
    EXPECT_EQ(in.readCompressedU32(21), 5u);
    EXPECT_EQ(in.readCompressedU32(21), 0x10000u);
    EXPECT_EQ(in.readU8(), 0xA5u);
    EXPECT_EQ(in.readCompressedU32(0x400 + 3), 2u);
    EXPECT_EQ(in.readCompressedU8(41), 7u);
    EXPECT_EQ(in.readCompressedU8(41), 7u);
    EXPECT_EQ(in.readCompressedU32(0x400 + 0x3FFF), 99u);
    EXPECT_EQ(in.readU32(), 0u); // the closing zero
}

TEST(U3dBitStream, LongRunsThroughHalvingMatchWorkedOutBytes)
{
    // Two contexts of 15000 skewed symbols each (the counts halve four times),
    // with a value too large to be learnt every 97th symbol.
    U3dBitStreamWriter out;
    uint32_t x = 12345;
    for (uint32_t i = 0; i < 30000; ++i)
    {
        x = (x * 1103515245u + 12345u) & 0x7FFFFFFFu;
        uint32_t y = x >> 1, zeros = 0;
        while (zeros < 12 && !((y >> zeros) & 1u))
            ++zeros;
        out.writeCompressedU32(1 + i % 2, i % 97 ? zeros : 70000 + i);
    }
    std::vector<uint8_t> data = out.finish();
    uint64_t hash = 0xcbf29ce484222325ull; // FNV-1a
    for (uint8_t b : data)
        hash = (hash ^ b) * 0x100000001b3ull;
    EXPECT_EQ(data.size(), 9097u);
    EXPECT_EQ(hash, 0x2522e32ecb13f68full);
}

TEST(U3dBitStream, EscapesStaticAndUncompressedContexts)
{
    const uint32_t dynamic = 21;
    std::vector<Operation> ops = {
        {Kind::CompressedU32, dynamic, 5},          // first time: escaped, then learnt
        {Kind::CompressedU32, dynamic, 5},          // now coded in the context
        {Kind::CompressedU32, dynamic, 0x10000},    // too large to be learnt
        {Kind::CompressedU32, dynamic, 0x10000},    // so escaped again
        {Kind::CompressedU32, dynamic, 0xFFFFFFFF}, // value + 1 wraps to the escape
        {Kind::CompressedU32, dynamic, 0},
        {Kind::U8, 0, 0xA5}, // plain values inside coded data
        {Kind::U32, 0, 0xDEADBEEF},
        {Kind::CompressedU8, 41, 255},
        {Kind::CompressedU32, 0x400 + 1, 0}, // one-symbol static context
        {Kind::CompressedU32, 0x400 + 2, 1},
        {Kind::CompressedU32, 0x400 + 300, 299},
        {Kind::CompressedU32, 0x400 + 0x3FFE, 0x3FFD},
        {Kind::CompressedU32, 0x400 + 0x3FFF, 123456}, // at the limit: not compressed
        {Kind::CompressedU32, 0, 77},                  // context 0: not compressed
        {Kind::F32, 0, 0x3F800000},
    };
    expectRoundTrip(ops);
}

TEST(U3dBitStream, HistogramsHalveAsTheDecoderExpects)
{
    // Far more symbols than the halving threshold, from a skewed alphabet.
    std::mt19937 generator(5);
    std::geometric_distribution<uint32_t> skewed(0.3);
    std::vector<Operation> ops;
    for (int i = 0; i < 30000; ++i)
        ops.push_back({Kind::CompressedU32, 1 + static_cast<uint32_t>(i % 3), skewed(generator)});
    expectRoundTrip(ops);

    U3dBitStreamWriter out;
    for (const Operation& op : ops)
        apply(out, op);
    // Adaptive coding of a skewed source takes far less than a byte a symbol.
    EXPECT_LT(out.finish().size(), ops.size() / 2);
}

TEST(U3dBitStream, RandomMixturesRoundTrip)
{
    for (unsigned seed = 1; seed <= 20; ++seed)
    {
        SCOPED_TRACE(seed);
        std::mt19937 generator(seed);
        std::uniform_int_distribution<int> kind(0, 5);
        std::uniform_int_distribution<uint32_t> any;
        std::uniform_int_distribution<uint32_t> small(0, 40);
        std::vector<Operation> ops;
        for (int i = 0; i < 3000; ++i)
        {
            Operation op{static_cast<Kind>(kind(generator)), 0, any(generator)};
            if (op.kind == Kind::U8 || op.kind == Kind::CompressedU8)
                op.value &= 0xFF;
            if (op.kind == Kind::U16)
                op.value &= 0xFFFF;
            if (op.kind == Kind::CompressedU32)
            {
                uint32_t choice = small(generator);
                if (choice < 20)
                    op = {op.kind, 20 + choice % 4, small(generator)}; // dynamic, learnable
                else if (choice < 30)
                    op = {op.kind, 0x400 + 1 + choice * 97, choice * 97 - 1};
                else
                    op.context = 30 + choice % 3; // dynamic, mostly escaped
            }
            if (op.kind == Kind::CompressedU8)
                op.context = 41 + op.value % 2;
            ops.push_back(op);
        }
        expectRoundTrip(ops);
    }
}
