/*
 * Assembles a complete U3D file. Modifier chains hold their already serialised modifier blocks as
 * raw bytes after their own fields. build() sizes every block first, so the header can give the
 * declaration and file sizes before any block is laid out.
 */
#include "U3dFileBuilder.h"

#include "U3dBitStreamWriter.h"

namespace
{
constexpr uint32_t Utf8Encoding = 106; // IANA MIB enum of UTF-8
// 12 block-header bytes plus 24 data bytes: two U16s, a U32 profile, a U32 size, a U64 size and a
// U32 encoding.
constexpr size_t HeaderBlockSize = 12 + 24;
} // namespace

U3dBlock U3dFileBuilder::makeModifierChain(const std::string& name, ChainType type,
                                           const std::vector<U3dBlock>& modifiers)
{
    U3dBitStreamWriter stream;
    stream.writeString(name);
    stream.writeU32(type);
    stream.writeU32(0); // no bounding sphere, no bounding box
    // The name's length varies, so padding makes the nested blocks start on a 4-byte boundary.
    stream.alignTo4Bytes();
    stream.writeU32(static_cast<uint32_t>(modifiers.size()));
    for (const U3dBlock& modifier : modifiers)
    {
        std::vector<uint8_t> nested;
        modifier.appendTo(nested);
        // writeRawBytes needs an idle coder on a byte boundary, which holds here because only
        // plain values came before.
        stream.writeRawBytes(nested);
    }
    U3dBlock chain;
    chain.type = U3dBlock::ModifierChain;
    chain.data = stream.finish();
    return chain;
}

std::vector<uint8_t> U3dFileBuilder::build() const
{
    // The declaration size includes the header block itself; for example, one declaration with 20
    // data bytes gives 36 + 32 = 68.
    size_t declarationSize = HeaderBlockSize;
    for (const U3dBlock& block : declarations)
    {
        declarationSize += block.paddedSize();
    }
    size_t fileSize = declarationSize;
    for (const U3dBlock& block : continuations)
    {
        fileSize += block.paddedSize();
    }

    U3dBitStreamWriter header;
    header.writeU16(0); // major version
    header.writeU16(0); // minor version
    header.writeU32(0); // base profile: compressed, no units
    header.writeU32(static_cast<uint32_t>(declarationSize));
    header.writeU64(fileSize);
    header.writeU32(Utf8Encoding);
    U3dBlock headerBlock;
    headerBlock.type = U3dBlock::FileHeader;
    headerBlock.data = header.finish();

    std::vector<uint8_t> file;
    file.reserve(fileSize);
    headerBlock.appendTo(file);
    for (const U3dBlock& block : declarations)
    {
        block.appendTo(file);
    }
    for (const U3dBlock& block : continuations)
    {
        block.appendTo(file);
    }
    return file;
}
