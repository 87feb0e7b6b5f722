/*
 * Reads a whole U3D file back into a U3dTestFile and throws std::runtime_error through fail on the
 * first departure from the layout the tests expect. readU3dTestFile parses the header block, then
 * walks the remaining blocks with parseBlock and hands each one to readTopLevel, which dispatches
 * on the block type. Modifier chains hold nested blocks, read by readChain and readModifier.
 * Declarations fill a shared ReadState with shading descriptions and names, which the later CLOD
 * base mesh and point set continuation blocks look up by resource name. checkReferences runs once
 * every block has been read, to match names and declared counts.
 */
#include "U3dTestReader.h"

#include "U3dTestBitReader.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

namespace
{
using u3dtest::fail;
using u3dtest::StaticBase;

// Block type codes, compared with the first word of each block header.
constexpr uint32_t FileHeader = 0x00443355;
constexpr uint32_t ModifierChain = 0xFFFFFF14;
constexpr uint32_t GroupNode = 0xFFFFFF21;
constexpr uint32_t ModelNode = 0xFFFFFF22;
constexpr uint32_t ViewNode = 0xFFFFFF24;
constexpr uint32_t ClodDeclaration = 0xFFFFFF31;
constexpr uint32_t PointSetDeclaration = 0xFFFFFF36;
constexpr uint32_t ClodBaseMesh = 0xFFFFFF3B;
constexpr uint32_t PointSetContinuation = 0xFFFFFF3E;
constexpr uint32_t ShadingModifier = 0xFFFFFF45;
constexpr uint32_t ViewResource = 0xFFFFFF52;
constexpr uint32_t LitTextureShader = 0xFFFFFF53;
constexpr uint32_t MaterialResource = 0xFFFFFF54;

// Any other character encoding in the header fails the read.
constexpr uint32_t Utf8 = 106;
// Profile bits: 0x4 turns every continuation value into a plain read, 0x8 adds a 64-bit units
// field to the header.
constexpr uint32_t ProfileNoCompression = 0x4;
constexpr uint32_t ProfileUnitsScale = 0x8;

// Contexts of the point set continuation.
constexpr uint32_t ContextNumNewPoints = 1;
// Same number as ContextNumNewPoints, so reads in either context share one adaptive histogram and
// update the same counts.
constexpr uint32_t ContextShadingId = 1;
constexpr uint32_t ContextPositionDiffSigns = 20;
// Y and Z use the two following context numbers, added per axis in decodeVector; the same holds
// for ContextNormalDiffMagX.
constexpr uint32_t ContextPositionDiffMagX = 21;
constexpr uint32_t ContextNumLocalNormals = 40;
constexpr uint32_t ContextNormalDiffSigns = 41;
constexpr uint32_t ContextNormalDiffMagX = 42;
constexpr uint32_t ContextNormalLocalIndex = 45;

// Type and unpadded data of one block; parseBlock does not keep the metadata.
struct RawBlock
{
    uint32_t type = 0;
    std::vector<uint8_t> data;
};

// What a shading description lets a face or point carry.
struct Shading
{
    bool diffuse = false;
    bool specular = false;
    uint32_t textureLayers = 0;
};

// State of one read beyond what the tests look at.
struct ReadState
{
    // The caller's result object; every reader writes into it directly.
    U3dTestFile& file;
    bool noCompression = false;
    std::map<std::string, std::vector<Shading>> shadings; // per model resource
    // Declared shader and material names, matched against references only in checkReferences.
    std::set<std::string> shaderNames, materialNames;
    std::vector<std::string> modelResources; // named by model nodes
};

// Read straight from the bytes, without the bit decoder. The top byte is widened to uint32_t
// before shifting, so a value of 0x80 or more does not land in the sign bit of int.
uint32_t le32(const std::vector<uint8_t>& bytes, size_t at)
{
    if (at + 4 > bytes.size())
        fail("truncated block header");
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
           (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

// Parses one block at offset and checks that data and metadata are each padded
// with zeros to 4 bytes; returns the next offset.
size_t parseBlock(const std::vector<uint8_t>& bytes, size_t offset, RawBlock& block)
{
    block.type = le32(bytes, offset);
    uint32_t size = le32(bytes, offset + 4);
    uint32_t metaSize = le32(bytes, offset + 8);
    size_t dataStart = offset + 12;
    // The 12-byte header gives type, data size and metadata size. Each size is rounded up to a
    // multiple of 4 (5 becomes 8), and the whole padded block must fit before anything is copied.
    size_t paddedData = (size + 3u) & ~size_t(3);
    size_t paddedMeta = (metaSize + 3u) & ~size_t(3);
    if (dataStart + paddedData + paddedMeta > bytes.size())
        fail("block runs past the end of its container");
    // Only the declared size is kept; padding bytes are checked, not returned.
    block.data.assign(bytes.begin() + dataStart, bytes.begin() + dataStart + size);
    for (size_t i = dataStart + size; i < dataStart + paddedData; ++i)
        if (bytes[i] != 0)
            fail("non-zero data padding");
    size_t metaStart = dataStart + paddedData;
    for (size_t i = metaStart + metaSize; i < metaStart + paddedMeta; ++i)
        if (bytes[i] != 0)
            fail("non-zero metadata padding");
    // The next block starts after the metadata padding.
    return metaStart + paddedMeta;
}

// A block of plain values must hold exactly the fields of its type.
void expectConsumed(const U3dTestBitReader& in, const char* what)
{
    // The bit reader yields zeros past the data instead of failing, so over-reading shows up only
    // here.
    if (in.bitPosition() > in.dataBits())
        fail(std::string(what) + " block is shorter than its fields");
    if (in.bitPosition() != in.dataBits())
        fail(std::string(what) + " block has bytes beyond its fields");
}

// Coded data ends with a coded U32 zero and is padded to a whole byte; every
// bit the decoder looked at for the fields lies inside the block.
void expectCodedEnd(U3dTestBitReader& in, const char* what)
{
    // Checked before the closing zero is read: the decode windows of the fields themselves must
    // stay inside the data.
    if (in.furthestBitExamined() >= in.dataBits())
        fail(std::string(what) + " block ends before its coded fields are flushed");
    if (in.readU32() != 0)
        fail(std::string(what) + " block does not end with the closing zero");
    // After the zero, less than one byte may remain: the bits that fill the block to a whole byte.
    if (in.bitPosition() > in.dataBits() || in.dataBits() - in.bitPosition() >= 8)
        fail(std::string(what) + " block size does not match its coded content");
}

void readParents(U3dTestBitReader& in, U3dTestNode& node)
{
    // Exactly one parent is accepted; its name and the node's transform matrix follow the count.
    uint32_t parents = in.readU32();
    if (parents != 1)
        fail("expected one parent");
    node.parent = in.readString();
    for (float& element : node.matrix)
        element = in.readF32();
}

std::vector<Shading> readShadingDescriptions(U3dTestBitReader& in)
{
    // One Shading per description, from a U32 count. Bit 0 of the attributes enables diffuse
    // colour indices and bit 1 specular ones; each texture layer's dimension is read and dropped.
    std::vector<Shading> shadings(in.readU32());
    for (Shading& shading : shadings)
    {
        uint32_t attributes = in.readU32();
        shading.diffuse = attributes & 1;
        shading.specular = attributes & 2;
        shading.textureLayers = in.readU32();
        for (uint32_t l = 0; l < shading.textureLayers; ++l)
            in.readU32(); // texture coordinate dimensions
        in.readU32();     // original shading id
    }
    if (shadings.empty())
        fail("resource without a shading description");
    return shadings;
}

// Quality factors, inverse quantisation, resource parameters and skeleton,
// shared by the CLOD mesh and point set declarations.
void readResourceTail(U3dTestBitReader& in, U3dTestModel& model)
{
    for (int i = 0; i < 3; ++i)
        in.readU32(); // quality factors
    model.inverseQuantPosition = in.readF32();
    model.inverseQuantNormal = in.readF32();
    for (int i = 0; i < 3; ++i)
        in.readF32(); // texture coordinate, diffuse and specular inverse quantisation
    for (int i = 0; i < 3; ++i)
        in.readU32(); // normal crease, update and tolerance (point sets: reserved)
    // A skeleton is rejected: the bone count must be 0.
    if (in.readU32() != 0)
        fail("no bones expected");
}

void readClodDeclaration(U3dTestBitReader& in, ReadState& state)
{
    U3dTestModel model;
    model.isMesh = true;
    model.name = in.readString();
    if (in.readU32() != 0)
        fail("resource declaration not first in its chain");
    // Bit 0 excludes normals, which removes the normal index from every face corner in
    // readBaseMesh.
    model.excludeNormals = (in.readU32() & 1) != 0;
    model.declaredFaces = in.readU32();
    model.declaredPositions = in.readU32();
    model.declaredNormals = in.readU32();
    model.declaredColors = in.readU32();
    in.readU32(); // specular colours
    in.readU32(); // texture coordinates
    state.shadings[model.name] = readShadingDescriptions(in);
    // Minimum and maximum resolution must both equal the position count.
    if (in.readU32() != model.declaredPositions || in.readU32() != model.declaredPositions)
        fail("CLOD resolution range is not the full mesh");
    readResourceTail(in, model);
    expectConsumed(in, "CLOD mesh declaration");
    // A later declaration with the same name replaces the earlier one.
    state.file.models[model.name] = model;
}

void readPointSetDeclaration(U3dTestBitReader& in, ReadState& state)
{
    U3dTestModel model;
    model.name = in.readString();
    if (in.readU32() != 0)
        fail("resource declaration not first in its chain");
    in.readU32(); // reserved
    in.readU32(); // points
    model.declaredPositions = in.readU32();
    model.declaredNormals = in.readU32();
    model.declaredColors = in.readU32();
    in.readU32();
    in.readU32();
    std::vector<Shading> shadings = readShadingDescriptions(in);
    // Rejecting colours and textures leaves each continuation point with only a shading id and a
    // normal index.
    for (const Shading& shading : shadings)
        if (shading.diffuse || shading.specular || shading.textureLayers)
            fail("point colours are not expected");
    state.shadings[model.name] = shadings;
    readResourceTail(in, model);
    expectConsumed(in, "point set declaration");
    state.file.models[model.name] = model;
}

void readViewNodeTail(U3dTestBitReader& in)
{
    uint32_t attributes = in.readU32();
    in.readF32(); // near clip
    in.readF32(); // far clip
    // Bit 0 sets the viewport units; then 0 three-point perspective, 2 orthographic,
    // 4 two-point and 6 one-point perspective, the last two with three values.
    uint32_t projection = attributes & ~1u;
    if (projection != 0 && projection != 2 && projection != 4 && projection != 6)
        fail("unknown view projection");
    // Projection 4 reads 3 + 4 = 7 floats below; projection 0 or 2 reads 5.
    int projectionValues = projection >= 4 ? 3 : 1;
    for (int i = 0; i < projectionValues + 4; ++i)
        in.readF32();                                   // projection, viewport size and position
    for (int layerKind = 0; layerKind < 2; ++layerKind) // backdrops, overlays
    {
        uint32_t layers = in.readU32();
        for (uint32_t l = 0; l < layers; ++l)
        {
            in.readString();
            for (int i = 0; i < 4; ++i)
                in.readF32();
            in.readU32();
            in.readU32();
            in.readF32();
            in.readF32();
        }
    }
}

// One modifier of a chain named chainName at position index.
void readModifier(const RawBlock& block, const std::string& chainName, uint32_t chainType,
                  uint32_t index, ReadState& state)
{
    U3dTestBitReader in(block.data);
    const bool isNode =
        block.type == GroupNode || block.type == ModelNode || block.type == ViewNode;
    const bool isResource = block.type == ClodDeclaration || block.type == PointSetDeclaration;
    // Nodes belong only to chain type 0 and resource declarations only to type 1. Either must be
    // the chain's first modifier, and no other modifier may come first.
    if ((isNode && chainType != 0) || (isResource && chainType != 1))
        fail("modifier in a chain of the wrong type");
    if ((isNode || isResource) && index != 0)
        fail("node or resource declaration not first in its chain");
    if (!isNode && !isResource && index == 0)
        fail("chain does not start with its node or resource");
    // A second reader over the same data checks the name without advancing in, so each case below
    // still reads its block from the start.
    U3dTestBitReader nameReader(block.data);
    if (nameReader.readString() != chainName)
        fail("modifier name differs from its chain's name");

    switch (block.type)
    {
    case GroupNode:
    case ModelNode:
    case ViewNode:
    {
        U3dTestNode node;
        node.type = block.type;
        node.name = in.readString();
        readParents(in, node);
        if (block.type == ModelNode)
        {
            node.resource = in.readString();
            node.visibility = in.readU32();
            state.modelResources.push_back(node.resource);
        }
        if (block.type == ViewNode)
        {
            node.resource = in.readString();
            readViewNodeTail(in);
        }
        expectConsumed(in, "node");
        state.file.nodes.push_back(node);
        break;
    }
    case ShadingModifier:
    {
        in.readString();
        if (in.readU32() != index)
            fail("shading modifier's chain index differs from its place in the chain");
        // Each shading modifier overwrites the stored attributes, so the last one read is kept;
        // shader names from all its lists are appended in order.
        state.file.shadingAttributes = in.readU32();
        uint32_t lists = in.readU32();
        for (uint32_t l = 0; l < lists; ++l)
        {
            uint32_t shaders = in.readU32();
            for (uint32_t s = 0; s < shaders; ++s)
                state.file.shadingModifierShaders.push_back(in.readString());
        }
        expectConsumed(in, "shading modifier");
        break;
    }
    case ClodDeclaration:
        readClodDeclaration(in, state);
        break;
    case PointSetDeclaration:
        readPointSetDeclaration(in, state);
        break;
    default:
        fail("unexpected modifier block type");
    }
}

void readChain(const RawBlock& block, ReadState& state)
{
    U3dTestBitReader in(block.data);
    const std::string name = in.readString();
    uint32_t chainType = in.readU32();
    uint32_t attributes = in.readU32();
    if (chainType > 2)
        fail("unknown chain type");
    // Attribute bit 0 adds four floats and bit 1 six; all are skipped.
    if (attributes & 1)
        for (int i = 0; i < 4; ++i)
            in.readF32();
    if (attributes & 2)
        for (int i = 0; i < 6; ++i)
            in.readF32();
    // The padding brings the count to a 4-byte boundary of the block data.
    const size_t padding = (4 - ((2 + name.size()) & 3)) & 3;
    // Only the name affects alignment: its U16 length and bytes take 2 + size bytes, and every
    // other field before the count is a whole 4 bytes. A name "Box" takes 5 bytes, so 3 zero bytes
    // follow.
    for (size_t i = 0; i < padding; ++i)
        if (in.readU8() != 0)
            fail("non-zero modifier chain padding");
    uint32_t count = in.readU32();
    // With full registers each plain byte costs exactly 8 bits, so the bit position gives the byte
    // offset of the nested modifier blocks, which are then cut straight from the raw data.
    size_t offset = in.bytePosition();
    if (offset % 4 != 0)
        fail("modifier chain count not on a 4-byte boundary");
    for (uint32_t i = 0; i < count; ++i)
    {
        RawBlock modifier;
        offset = parseBlock(block.data, offset, modifier);
        readModifier(modifier, name, chainType, i, state);
    }
    // The modifiers must fill the chain block exactly.
    if (offset != block.data.size())
        fail("modifier chain size does not match its modifiers");
}

// Returns a reference into file.models, so continuation blocks extend the declared model in place.
U3dTestModel& modelNamed(U3dTestFile& file, const std::string& name)
{
    auto found = file.models.find(name);
    if (found == file.models.end())
        fail("continuation of an undeclared resource " + name);
    return found->second;
}

// Index of one face corner of a kind with count entries.
uint32_t readCorner(U3dTestBitReader& in, uint32_t count)
{
    // A static context of count symbols keeps a coded index below count; the check catches plain
    // reads. With count 0 no index passes.
    uint32_t index = in.readCompressedU32(StaticBase + count);
    if (index >= count)
        fail("face index out of range");
    return index;
}

void readBaseMesh(const RawBlock& block, ReadState& state)
{
    // Continuation readers take the profile's no-compression flag, which turns all their coded
    // reads plain.
    U3dTestBitReader in(block.data, state.noCompression);
    const std::string name = in.readString();
    U3dTestModel& model = modelNamed(state.file, name);
    const std::vector<Shading>& shadings = state.shadings.at(name);
    if (in.readU32() != 0)
        fail("continuation not for the chain's first modifier");
    uint32_t faces = in.readU32(), positions = in.readU32(), normals = in.readU32();
    uint32_t diffuse = in.readU32(), speculars = in.readU32(), textures = in.readU32();
    // Counts may fall short of the declaration; checkReferences later requires positions, and
    // faces for meshes, to reach the declared totals.
    if (faces > model.declaredFaces || positions > model.declaredPositions ||
        normals > model.declaredNormals || diffuse > model.declaredColors)
        fail("base mesh larger than its declaration");
    for (uint32_t i = 0; i < positions; ++i)
        model.positions.push_back({in.readF32(), in.readF32(), in.readF32()});
    for (uint32_t i = 0; i < normals; ++i)
        model.normals.push_back({in.readF32(), in.readF32(), in.readF32()});
    for (uint32_t i = 0; i < diffuse; ++i)
        model.colors.push_back({in.readF32(), in.readF32(), in.readF32(), in.readF32()});
    // Specular colours and texture coordinates take four floats each and are skipped.
    for (uint32_t i = 0; i < 4 * (speculars + textures); ++i)
        in.readF32();
    for (uint32_t f = 0; f < faces; ++f)
    {
        // Each face starts with its shading id, which decides which indices its three corners
        // carry.
        uint32_t shadingId = in.readCompressedU32(ContextShadingId);
        if (shadingId >= shadings.size())
            fail("unknown shading id");
        const Shading& shading = shadings[shadingId];
        std::array<uint32_t, 3> triangle{};
        for (uint32_t& corner : triangle)
        {
            // Which indices a corner has follows the declaration, not the counts.
            corner = readCorner(in, positions);
            // Normal and diffuse indices must equal the position index; specular and texture
            // indices are read only to stay in step with the stream.
            if (!model.excludeNormals && readCorner(in, normals) != corner)
                fail("normal index differs from position index");
            if (shading.diffuse && readCorner(in, diffuse) != corner)
                fail("colour index differs from position index");
            if (shading.specular)
                readCorner(in, speculars);
            for (uint32_t l = 0; l < shading.textureLayers; ++l)
                readCorner(in, textures);
        }
        model.triangles.push_back(triangle);
    }
    expectCodedEnd(in, "CLOD base mesh");
    ++model.continuationBlocks;
}

void readPointSetContinuation(const RawBlock& block, ReadState& state)
{
    U3dTestBitReader in(block.data, state.noCompression);
    const std::string name = in.readString();
    U3dTestModel& model = modelNamed(state.file, name);
    const size_t shadingCount = state.shadings.at(name).size();
    if (in.readU32() != 0)
        fail("continuation not for the chain's first modifier");
    uint32_t start = in.readU32(), end = in.readU32();
    // start must equal the number of positions read so far, so continuation blocks cover the
    // points in order without gaps. end may stop short of the declaration, and a later block
    // carries on from there.
    if (start != model.positions.size() || end > model.declaredPositions || end < start)
        fail("point set resolution range out of order");
    for (uint32_t index = start; index < end; ++index)
    {
        // The split is read from a static context of max(index, 1) symbols: index 5 allows 0 to 4,
        // while points 0 and 1 both allow only 0. For point 0 the split is unused. The check below
        // matters for plain reads.
        uint32_t split = in.readCompressedU32(StaticBase + (index > 1 ? index : 1));
        if (index > 0 && split >= index)
            fail("split position not yet known");
        // Differences are added to the prediction in single precision.
        auto decodeVector = [&](uint32_t signContext, uint32_t magnitudeContext, float step,
                                const std::array<float, 3>& predicted)
        {
            // Bit n of the sign byte negates axis n, and each magnitude is scaled by the inverse
            // quantisation step. For example, step 0.5, magnitude 3 with its sign bit set and
            // prediction 1.0 give -1.5 + 1.0 = -0.5.
            uint8_t signs = in.readCompressedU8(signContext);
            std::array<float, 3> value{};
            for (uint32_t axis = 0; axis < 3; ++axis)
            {
                float delta =
                    step * static_cast<float>(in.readCompressedU32(magnitudeContext + axis));
                value[axis] = ((signs >> axis) & 1 ? -delta : delta) + predicted[axis];
            }
            return value;
        };
        std::array<float, 3> zero{};
        model.positions.push_back(decodeVector(ContextPositionDiffSigns, ContextPositionDiffMagX,
                                               model.inverseQuantPosition,
                                               index > 0 ? model.positions[split] : zero));
        // The normal is predicted by the one of the point at the split position.
        const std::array<float, 3> predictedNormal =
            index > 0 && split < model.normals.size() ? model.normals[split] : zero;
        // The prediction is a copy, so the normals appended here cannot invalidate it. It is zero
        // for point 0, or when model.normals has no entry at the split index. Every new normal of
        // this point uses the same prediction.
        uint32_t newNormals = in.readCompressedU32(ContextNumLocalNormals);
        for (uint32_t n = 0; n < newNormals; ++n)
            model.normals.push_back(decodeVector(ContextNormalDiffSigns, ContextNormalDiffMagX,
                                                 model.inverseQuantNormal, predictedNormal));
        // Each new point has a shading id, checked against the declaration, and a local normal
        // index, checked only when this point added normals.
        uint32_t newPoints = in.readCompressedU32(ContextNumNewPoints);
        for (uint32_t p = 0; p < newPoints; ++p)
        {
            if (in.readCompressedU32(ContextShadingId) >= shadingCount)
                fail("unknown point shading id");
            uint32_t localNormal = in.readCompressedU32(ContextNormalLocalIndex);
            if (newNormals > 0 && localNormal >= newNormals)
                fail("point normal index out of range");
        }
        model.pointCount += newPoints;
    }
    expectCodedEnd(in, "point set continuation");
    ++model.continuationBlocks;
}

void readShader(U3dTestBitReader& in, ReadState& state)
{
    // All shader names are collected, but each shader overwrites the attributes and material name
    // stored by the one before.
    state.shaderNames.insert(in.readString());
    state.file.shaderAttributes = in.readU32();
    in.readF32(); // alpha test reference
    in.readU32(); // alpha test function
    in.readU32(); // colour blend function
    in.readU32(); // render passes
    uint32_t channels = in.readU32();
    in.readU32(); // alpha texture channels
    state.file.shaderMaterial = in.readString();
    for (uint32_t layer = 0; layer < 8; ++layer)
    {
        // Bit n of channels says texture layer n follows, each with a fixed field sequence that
        // includes 32 transform floats.
        if (!(channels & (1u << layer)))
            continue;
        in.readString();
        in.readF32();
        in.readU8();
        in.readU8();
        in.readF32();
        in.readU8();
        for (int i = 0; i < 32; ++i)
            in.readF32(); // texture and wrap transforms
        in.readU8();
    }
    expectConsumed(in, "lit texture shader");
}

void readMaterial(U3dTestBitReader& in, ReadState& state)
{
    // Only the name, the diffuse colour and the opacity are kept.
    state.materialNames.insert(in.readString());
    in.readU32();
    for (int i = 0; i < 3; ++i)
        in.readF32(); // ambient
    for (float& c : state.file.materialDiffuse)
        c = in.readF32();
    for (int i = 0; i < 7; ++i)
        in.readF32(); // specular, emissive, reflectivity
    state.file.materialOpacity = in.readF32();
    expectConsumed(in, "material");
}

void readViewResource(U3dTestBitReader& in, ReadState& state)
{
    // Only the resource name is kept; every pass field is skipped.
    state.file.viewResources.push_back(in.readString());
    uint32_t passes = in.readU32();
    for (uint32_t p = 0; p < passes; ++p)
    {
        in.readString(); // root node, empty for the world
        in.readU32();    // render attributes
        in.readU32();    // fog mode
        for (int i = 0; i < 6; ++i)
            in.readF32(); // fog colour, near and far
    }
    expectConsumed(in, "view resource");
}

void readTopLevel(const RawBlock& block, ReadState& state)
{
    // Chains and continuations build their own readers from the block, the continuations with the
    // no-compression flag; this one serves the other plain blocks.
    U3dTestBitReader in(block.data);
    switch (block.type)
    {
    case ModifierChain:
        readChain(block, state);
        break;
    case LitTextureShader:
        readShader(in, state);
        break;
    case MaterialResource:
        readMaterial(in, state);
        break;
    case ViewResource:
        readViewResource(in, state);
        break;
    case ClodBaseMesh:
        readBaseMesh(block, state);
        break;
    case PointSetContinuation:
        readPointSetContinuation(block, state);
        break;
    default:
        fail("unexpected top-level block type");
    }
}

// Every name a block refers to is declared somewhere in the file.
void checkReferences(const ReadState& state)
{
    const U3dTestFile& file = state.file;
    // The empty name is accepted as a parent, so nodes under the world root pass.
    std::set<std::string> nodeNames{""};
    for (const U3dTestNode& node : file.nodes)
        nodeNames.insert(node.name);
    for (const U3dTestNode& node : file.nodes)
    {
        if (!nodeNames.count(node.parent))
            fail("parent node " + node.parent + " is not declared");
        if (node.type == ViewNode && std::find(file.viewResources.begin(), file.viewResources.end(),
                                               node.resource) == file.viewResources.end())
            fail("view resource " + node.resource + " is not declared");
    }
    for (const std::string& resource : state.modelResources)
        if (!file.models.count(resource))
            fail("model resource " + resource + " is not declared");
    for (const std::string& shader : file.shadingModifierShaders)
        if (!state.shaderNames.count(shader))
            fail("shader " + shader + " is not declared");
    // Checked only if a shader was read, and then only against the material of the last shader.
    if (!state.shaderNames.empty() && !state.materialNames.count(file.shaderMaterial))
        fail("material " + file.shaderMaterial + " is not declared");
    for (const auto& entry : file.models)
    {
        const U3dTestModel& model = entry.second;
        // The declared totals must be reached by the end of the file, whatever the number of
        // continuation blocks.
        if (model.positions.size() != model.declaredPositions)
            fail("resource " + model.name + " has fewer positions than declared");
        if (model.isMesh && model.triangles.size() != model.declaredFaces)
            fail("mesh " + model.name + " has fewer faces than declared");
    }
}
} // namespace

U3dTestFile readU3dTestFile(const std::vector<uint8_t>& bytes)
{
    U3dTestFile file;
    ReadState state{file};
    RawBlock header;
    // The header must be the first block, at offset 0.
    size_t offset = parseBlock(bytes, 0, header);
    if (header.type != FileHeader)
        fail("no file header");
    U3dTestBitReader in(header.data);
    if (in.readU32() != 0)
        fail("unexpected version");
    file.profile = in.readU32();
    file.declarationSize = in.readU32();
    file.fileSize = in.readU64();
    file.encoding = in.readU32();
    // The units field exists only with the units-scale bit, and the header must end right after
    // it.
    if (file.profile & ProfileUnitsScale)
        in.readU64(); // units as F64
    expectConsumed(in, "file header");
    if (file.encoding != Utf8)
        fail("names are not in UTF-8");
    if (file.fileSize != bytes.size())
        fail("file size in the header is wrong");
    // Used only by continuation readers; the header, chains and resource blocks are read plain.
    state.noCompression = (file.profile & ProfileNoCompression) != 0;
    bool inContinuations = false;
    while (offset < bytes.size())
    {
        RawBlock block;
        size_t next = parseBlock(bytes, offset, block);
        bool isContinuation = block.type == ClodBaseMesh || block.type == PointSetContinuation;
        // Blocks form a declaration part and then a continuation part: the first continuation must
        // start at declarationSize, and no declaration may follow it.
        if (isContinuation && !inContinuations)
        {
            if (offset != file.declarationSize)
                fail("declaration size in the header is wrong");
            inContinuations = true;
        }
        if (!isContinuation && inContinuations)
            fail("declaration after a continuation");
        file.blockTypes.push_back(block.type);
        readTopLevel(block, state);
        offset = next;
    }
    // Without continuations, the declaration part is the whole file.
    if (!inContinuations && file.declarationSize != bytes.size())
        fail("declaration size in the header is wrong");
    // Run after all blocks, so nodes and shading modifiers may name things declared later in the
    // file.
    checkReferences(state);
    return file;
}

U3dTestFile readU3dTestFile(const std::string& path)
{
    // The whole file is read in binary mode and parsed from memory.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail("cannot open " + path);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    return readU3dTestFile(bytes);
}
