/*
 * Serialises a block as three little-endian U32 words (type, data size, zero metadata size), then
 * its data zero-padded to a multiple of 4 bytes.
 */
#include "U3dBlock.h"

namespace
{
void appendU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
    {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}
} // namespace

void U3dBlock::appendTo(std::vector<uint8_t>& out) const
{
    appendU32(out, type);
    appendU32(out, static_cast<uint32_t>(data.size()));
    appendU32(out, 0); // metadata size
    out.insert(out.end(), data.begin(), data.end());
    out.resize(out.size() + ((4 - data.size() % 4) % 4), 0);
}
