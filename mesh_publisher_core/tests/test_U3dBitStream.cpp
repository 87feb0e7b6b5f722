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
