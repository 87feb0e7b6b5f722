#ifndef U3DFILEBUILDER_H
#define U3DFILEBUILDER_H

#include "U3dBlock.h"

#include <string>
#include <vector>

// Collects the declaration and continuation blocks of a U3D file and lays
// them out after the file header, whose sizes it fills in.
class U3dFileBuilder
{
public:
    // Chain types of a modifier chain.
    enum ChainType : uint32_t
    {
        NodeChain = 0,
        ModelResourceChain = 1
    };

    void addDeclaration(U3dBlock block) { declarations.push_back(std::move(block)); }
    void addContinuation(U3dBlock block) { continuations.push_back(std::move(block)); }

    // A modifier chain named name holding the given modifier blocks.
    static U3dBlock makeModifierChain(const std::string& name, ChainType type,
                                      const std::vector<U3dBlock>& modifiers);

    std::vector<uint8_t> build() const;

private:
    std::vector<U3dBlock> declarations;
    std::vector<U3dBlock> continuations;
};

#endif
