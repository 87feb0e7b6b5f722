#include "U3dTestReader.h"

#include "U3dTestBitReader.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

namespace
{
using u3dtest::fail;
using u3dtest::StaticBase;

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

void readParents(U3dTestBitReader& in, U3dTestNode& node)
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
    U3dTestBitReader in(block.data);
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

void readClodDeclaration(U3dTestBitReader& in, U3dTestFile& file)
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

void readPointSetDeclaration(U3dTestBitReader& in, U3dTestFile& file)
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
    U3dTestBitReader in(block.data);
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
    U3dTestBitReader in(block.data);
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
    U3dTestBitReader in(block.data);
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
    U3dTestBitReader in(block.data);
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
    U3dTestBitReader in(header.data);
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
