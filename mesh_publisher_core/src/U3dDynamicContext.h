#ifndef U3DDYNAMICCONTEXT_H
#define U3DDYNAMICCONTEXT_H

#include <cstddef>
#include <cstdint>
#include <vector>

// Adaptive symbol histogram of one dynamic context of the U3D arithmetic coder.
// Symbol 0 is the escape; it starts with count 1. Readers rebuild the same
// histogram while decoding, so every rule here (which symbols are counted, when
// the counts halve) must match theirs exactly.
class U3dDynamicContext
{
public:
    // Counts are halved before an update once the total reaches this value.
    static constexpr uint32_t HalvingThreshold = 0x1FFF;
    // Larger symbols are never counted: they are always sent escaped.
    static constexpr uint32_t MaxCountedSymbol = 0xFFFF;

    U3dDynamicContext();

    uint32_t getTotal() const { return total; }
    uint32_t getFrequency(uint32_t symbol) const;
    // Sum of the counts of all symbols below symbol.
    uint32_t getCumulative(uint32_t symbol) const;
    // The symbol whose cumulative interval holds frequency (frequency < total).
    uint32_t findSymbol(uint32_t frequency) const;
    void addSymbol(uint32_t symbol);

private:
    void grow(uint32_t symbol);
    void rebuildTree();

    std::vector<uint32_t> counts;
    std::vector<uint32_t> tree; // Fenwick tree over counts, 1-based
    uint32_t total = 0;
};

#endif
