#include "U3dTestReader.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

namespace
{
constexpr uint32_t StaticBase = 0x400;
constexpr uint32_t UncompressedFrom = 0x400 + 0x3FFF;

[[noreturn]] void fail(const std::string& what)
{
    throw std::runtime_error(what);
}

// Symbol counts of an adaptive context, with sums per run of 256 symbols.
class Histogram
{
public:
    Histogram() { add(0); }
    uint32_t total() const { return sum; }
    uint32_t frequency(uint32_t s) const { return s < counts.size() ? counts[s] : 0; }
    uint32_t below(uint32_t s) const
    {
        uint32_t result = 0;
        for (uint32_t run = 0; run < s / 256 && run < runs.size(); ++run)
            result += runs[run];
        for (uint32_t i = s / 256 * 256; i < s && i < counts.size(); ++i)
            result += counts[i];
        return result;
    }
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
    std::vector<uint32_t> counts;
    std::vector<uint32_t> runs;
    uint32_t sum = 0;
};

// Reads the data of one block: bits least significant first, decoded by the
// context arithmetic coder (16-bit low/high registers and an underflow count).
class BitReader
{
public:
    explicit BitReader(const std::vector<uint8_t>& blockData) : data(blockData) {}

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
    uint32_t readCompressed(uint32_t context, int bytes)
    {
        if (context == 0 || context >= UncompressedFrom)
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
    void alignTo4Bytes() { position = (position + 31) / 32 * 32; }
    size_t bytePosition() const { return static_cast<size_t>(position / 8); }
    void skipBytes(size_t n) { position += n * 8; }

private:
    uint32_t readPlain(int bytes)
    {
        return bytes == 1 ? readU8() : bytes == 2 ? readU16() : readU32();
    }
    uint32_t bit(uint64_t index) const
    {
        size_t byte = static_cast<size_t>(index / 8);
        return byte < data.size() ? (data[byte] >> (index % 8)) & 1u : 0u;
    }
    // Static contexts (histogram null) have symbols 1..count, each once.
    uint32_t decode(uint32_t staticCount, Histogram* histogram)
    {
        uint32_t code = bit(position);
        for (uint32_t i = 0; i < 15; ++i)
            code = (code << 1) | bit(position + 1 + underflow + i);
        const uint32_t total = histogram ? histogram->total() : staticCount;
        const uint32_t range = high + 1 - low;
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
        high = low - 1 + range * (below + frequency) / total;
        low = low + range * below / total;
        if (histogram)
            histogram->update(symbol);
        uint32_t shifts = 0;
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
        while ((low & 0x4000) && !(high & 0x4000))
        {
            low = (low << 1) & 0x7FFF;
            high = ((high << 1) & 0x7FFF) | 0x8001;
            ++underflow;
        }
        return symbol;
    }

    const std::vector<uint8_t>& data;
    uint64_t position = 0;
    uint32_t low = 0, high = 0xFFFF, underflow = 0;
    std::map<uint32_t, Histogram> contexts;
};

struct RawBlock
{
    uint32_t type = 0;
    std::vector<uint8_t> data;
};

uint32_t le32(const std::vector<uint8_t>& bytes, size_t at)
{
    if (at + 4 > bytes.size())
        fail("truncated block header");
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
           (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

// Parses one block at offset and checks its zero padding; returns the next offset.
size_t parseBlock(const std::vector<uint8_t>& bytes, size_t offset, RawBlock& block)
{
    block.type = le32(bytes, offset);
    uint32_t size = le32(bytes, offset + 4);
    uint32_t metaSize = le32(bytes, offset + 8);
    size_t dataStart = offset + 12;
    size_t paddedData = (size + 3u) & ~size_t(3);
    size_t paddedMeta = (metaSize + 3u) & ~size_t(3);
    if (dataStart + paddedData + paddedMeta > bytes.size())
        fail("block runs past the end of the file");
    block.data.assign(bytes.begin() + dataStart, bytes.begin() + dataStart + size);
    for (size_t i = dataStart + size; i < dataStart + paddedData; ++i)
        if (bytes[i] != 0)
            fail("non-zero block padding");
    return dataStart + paddedData + paddedMeta;
}

void readParents(BitReader& in, U3dTestNode& node)
{
    uint32_t parents = in.readU32();
    if (parents != 1)
        fail("expected one parent");
    node.parent = in.readString();
    for (float& element : node.matrix)
        element = in.readF32();
}

void readModifier(const RawBlock& block, U3dTestFile& file);

void readChain(const RawBlock& block, U3dTestFile& file)
{
    BitReader in(block.data);
    in.readString();
    uint32_t chainType = in.readU32();
    uint32_t attributes = in.readU32();
    if (chainType > 2)
        fail("unknown chain type");
    if (attributes & 1)
        for (int i = 0; i < 4; ++i)
            in.readF32();
    if (attributes & 2)
        for (int i = 0; i < 6; ++i)
            in.readF32();
    in.alignTo4Bytes();
    uint32_t count = in.readU32();
    size_t offset = in.bytePosition();
    for (uint32_t i = 0; i < count; ++i)
    {
        RawBlock modifier;
        offset = parseBlock(block.data, offset, modifier);
        readModifier(modifier, file);
    }
    if (offset != block.data.size())
        fail("modifier chain size does not match its modifiers");
}

void readClodDeclaration(BitReader& in, U3dTestFile& file)
{
    U3dTestModel model;
    model.isMesh = true;
    model.name = in.readString();
    in.readU32(); // chain index
    model.excludeNormals = (in.readU32() & 1) != 0;
    model.declaredFaces = in.readU32();
    model.declaredPositions = in.readU32();
    model.declaredNormals = in.readU32();
    model.declaredColors = in.readU32();
    in.readU32();
    in.readU32();
    uint32_t shadings = in.readU32();
    for (uint32_t i = 0; i < shadings; ++i)
    {
        in.readU32();
        uint32_t layers = in.readU32();
        for (uint32_t l = 0; l < layers; ++l)
            in.readU32();
        in.readU32();
    }
    if (in.readU32() != model.declaredPositions || in.readU32() != model.declaredPositions)
        fail("CLOD resolution range is not the full mesh");
    file.models[model.name] = model;
}

void readPointSetDeclaration(BitReader& in, U3dTestFile& file)
{
    U3dTestModel model;
    model.name = in.readString();
    in.readU32(); // chain index
    in.readU32(); // reserved
    in.readU32(); // points
    model.declaredPositions = in.readU32();
    model.declaredNormals = in.readU32();
    model.declaredColors = in.readU32();
    in.readU32();
    in.readU32();
    uint32_t shadings = in.readU32();
    for (uint32_t i = 0; i < shadings; ++i)
    {
        if (in.readU32() != 0)
            fail("point colours are not expected");
        uint32_t layers = in.readU32();
        for (uint32_t l = 0; l < layers; ++l)
            in.readU32();
        in.readU32();
    }
    for (int i = 0; i < 3; ++i)
        in.readU32();
    model.inverseQuantPosition = in.readF32();
    model.inverseQuantNormal = in.readF32();
    file.models[model.name] = model;
}

void readModifier(const RawBlock& block, U3dTestFile& file)
{
    BitReader in(block.data);
    switch (block.type)
    {
    case 0xFFFFFF21: // group node
    case 0xFFFFFF22: // model node
    case 0xFFFFFF24: // view node
    {
        U3dTestNode node;
        node.type = block.type;
        node.name = in.readString();
        readParents(in, node);
        if (block.type != 0xFFFFFF21)
            node.resource = in.readString();
        if (block.type == 0xFFFFFF22)
            node.visibility = in.readU32();
        file.nodes.push_back(node);
        break;
    }
    case 0xFFFFFF45: // shading modifier
    {
        in.readString();
        in.readU32();
        file.shadingAttributes = in.readU32();
        uint32_t lists = in.readU32();
        for (uint32_t l = 0; l < lists; ++l)
        {
            uint32_t shaders = in.readU32();
            for (uint32_t s = 0; s < shaders; ++s)
                file.shadingModifierShaders.push_back(in.readString());
        }
        break;
    }
    case 0xFFFFFF31:
        readClodDeclaration(in, file);
        break;
    case 0xFFFFFF36:
        readPointSetDeclaration(in, file);
        break;
    default:
        fail("unexpected modifier block type");
    }
}

U3dTestModel& modelNamed(U3dTestFile& file, const std::string& name)
{
    auto found = file.models.find(name);
    if (found == file.models.end())
        fail("continuation of an undeclared resource " + name);
    return found->second;
}

void readBaseMesh(const RawBlock& block, U3dTestFile& file)
{
    BitReader in(block.data);
    U3dTestModel& model = modelNamed(file, in.readString());
    in.readU32(); // chain index
    uint32_t faces = in.readU32(), positions = in.readU32(), normals = in.readU32();
    uint32_t colors = in.readU32(), speculars = in.readU32(), textures = in.readU32();
    if (speculars || textures)
        fail("unexpected specular colours or texture coordinates");
    for (uint32_t i = 0; i < positions; ++i)
        model.positions.push_back({in.readF32(), in.readF32(), in.readF32()});
    for (uint32_t i = 0; i < normals; ++i)
        model.normals.push_back({in.readF32(), in.readF32(), in.readF32()});
    for (uint32_t i = 0; i < colors; ++i)
        model.colors.push_back({in.readF32(), in.readF32(), in.readF32(), in.readF32()});
    for (uint32_t f = 0; f < faces; ++f)
    {
        if (in.readCompressedU32(1) != 0)
            fail("unknown shading id");
        std::array<uint32_t, 3> triangle{};
        for (uint32_t& corner : triangle)
        {
            corner = in.readCompressedU32(StaticBase + positions);
            if (!model.excludeNormals && in.readCompressedU32(StaticBase + normals) != corner)
                fail("normal index differs from position index");
            if (colors && in.readCompressedU32(StaticBase + colors) != corner)
                fail("colour index differs from position index");
            if (corner >= positions)
                fail("position index out of range");
        }
        model.triangles.push_back(triangle);
    }
    ++model.continuationBlocks;
}

void readPointSetContinuation(const RawBlock& block, U3dTestFile& file)
{
    BitReader in(block.data);
    U3dTestModel& model = modelNamed(file, in.readString());
    in.readU32(); // chain index
    uint32_t start = in.readU32(), end = in.readU32();
    if (start != model.positions.size() || end > model.declaredPositions || end < start)
        fail("point set resolution range out of order");
    for (uint32_t index = start; index < end; ++index)
    {
        uint32_t split = in.readCompressedU32(StaticBase + (index > 1 ? index : 1));
        if (index > 0 && split >= index)
            fail("split position not yet known");
        auto decodeVector = [&](uint32_t signContext, uint32_t magnitudeContext, float step,
                                const std::array<float, 3>& predicted)
        {
            uint8_t signs = in.readCompressedU8(signContext);
            std::array<float, 3> value{};
            for (uint32_t axis = 0; axis < 3; ++axis)
            {
                float delta =
                    step * static_cast<float>(in.readCompressedU32(magnitudeContext + axis));
                value[axis] = predicted[axis] + ((signs >> axis) & 1 ? -delta : delta);
            }
            return value;
        };
        std::array<float, 3> zero{};
        model.positions.push_back(decodeVector(20, 21, model.inverseQuantPosition,
                                               index > 0 ? model.positions[split] : zero));
        uint32_t newNormals = in.readCompressedU32(40);
        for (uint32_t n = 0; n < newNormals; ++n)
            model.normals.push_back(decodeVector(
                41, 42, model.inverseQuantNormal,
                index > 0 && split < model.normals.size() ? model.normals[split] : zero));
        uint32_t newPoints = in.readCompressedU32(1);
        for (uint32_t p = 0; p < newPoints; ++p)
        {
            if (in.readCompressedU32(1) != 0)
                fail("unknown point shading id");
            in.readCompressedU32(45); // normal local index
        }
        model.pointCount += newPoints;
    }
    ++model.continuationBlocks;
}

void readTopLevel(const RawBlock& block, U3dTestFile& file)
{
    BitReader in(block.data);
    switch (block.type)
    {
    case 0xFFFFFF14:
        readChain(block, file);
        break;
    case 0xFFFFFF53:
        in.readString();
        file.shaderAttributes = in.readU32();
        in.readF32();
        in.readU32();
        in.readU32();
        in.readU32();
        if (in.readU32() != 0)
            fail("unexpected texture channels");
        in.readU32();
        file.shaderMaterial = in.readString();
        break;
    case 0xFFFFFF54:
        in.readString();
        in.readU32();
        for (int i = 0; i < 3; ++i)
            in.readF32(); // ambient
        for (float& c : file.materialDiffuse)
            c = in.readF32();
        for (int i = 0; i < 7; ++i)
            in.readF32(); // specular, emissive, reflectivity
        file.materialOpacity = in.readF32();
        break;
    case 0xFFFFFF52:
        file.viewResources.push_back(in.readString());
        break;
    case 0xFFFFFF3B:
        readBaseMesh(block, file);
        break;
    case 0xFFFFFF3E:
        readPointSetContinuation(block, file);
        break;
    default:
        fail("unexpected top-level block type");
    }
}
} // namespace

U3dTestFile readU3dTestFile(const std::vector<uint8_t>& bytes)
{
    U3dTestFile file;
    RawBlock header;
    size_t offset = parseBlock(bytes, 0, header);
    if (header.type != 0x00443355)
        fail("no file header");
    BitReader in(header.data);
    if (in.readU32() != 0)
        fail("unexpected version");
    file.profile = in.readU32();
    file.declarationSize = in.readU32();
    file.fileSize = in.readU64();
    file.encoding = in.readU32();
    if (file.fileSize != bytes.size())
        fail("file size in the header is wrong");
    bool inContinuations = false;
    while (offset < bytes.size())
    {
        RawBlock block;
        size_t next = parseBlock(bytes, offset, block);
        bool isContinuation = block.type == 0xFFFFFF3B || block.type == 0xFFFFFF3E;
        if (isContinuation && !inContinuations)
        {
            if (offset != file.declarationSize)
                fail("declaration size in the header is wrong");
            inContinuations = true;
        }
        if (!isContinuation && inContinuations)
            fail("declaration after a continuation");
        file.blockTypes.push_back(block.type);
        readTopLevel(block, file);
        offset = next;
    }
    if (!inContinuations && file.declarationSize != bytes.size())
        fail("declaration size in the header is wrong");
    return file;
}

U3dTestFile readU3dTestFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail("cannot open " + path);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    return readU3dTestFile(bytes);
}
