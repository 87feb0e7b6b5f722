#include "U3dDynamicContext.h"

U3dDynamicContext::U3dDynamicContext() : counts(128, 0), tree(129, 0)
{
    counts[0] = 1;
    rebuildTree();
}

uint32_t U3dDynamicContext::getFrequency(uint32_t symbol) const
{
    return symbol < counts.size() ? counts[symbol] : 0;
}

uint32_t U3dDynamicContext::getCumulative(uint32_t symbol) const
{
    if (symbol >= counts.size())
    {
        return total;
    }
    uint32_t sum = 0;
    for (size_t i = symbol; i > 0; i -= i & (~i + 1))
    {
        sum += tree[i];
    }
    return sum;
}

uint32_t U3dDynamicContext::findSymbol(uint32_t frequency) const
{
    // Descend the Fenwick tree to the last position whose prefix sum is <= frequency.
    size_t position = 0;
    size_t step = 1;
    while (step * 2 <= counts.size())
    {
        step *= 2;
    }
    uint32_t remaining = frequency;
    for (; step > 0; step /= 2)
    {
        size_t next = position + step;
        if (next <= counts.size() && tree[next] <= remaining)
        {
            position = next;
            remaining -= tree[next];
        }
    }
    // position symbols have a prefix sum <= frequency; zero-count symbols were skipped.
    return static_cast<uint32_t>(position);
}

void U3dDynamicContext::addSymbol(uint32_t symbol)
{
    if (symbol > MaxCountedSymbol)
    {
        return;
    }
    if (total >= HalvingThreshold)
    {
        for (uint32_t& count : counts)
        {
            count >>= 1;
        }
        counts[0] += 1; // the escape must stay possible
        rebuildTree();
    }
    if (symbol >= counts.size())
    {
        grow(symbol);
    }
    counts[symbol] += 1;
    total += 1;
    for (size_t i = symbol + 1; i < tree.size(); i += i & (~i + 1))
    {
        tree[i] += 1;
    }
}

void U3dDynamicContext::grow(uint32_t symbol)
{
    // Sizes are powers of two. The new symbols all count 0, so the tree keeps its old
    // entries; of the new ones only those at powers of two reach back over the old
    // symbols, and they hold the total.
    const size_t oldSize = counts.size();
    size_t size = oldSize;
    while (size <= symbol)
    {
        size *= 2;
    }
    counts.resize(size, 0);
    tree.resize(size + 1, 0);
    for (size_t reach = 2 * oldSize; reach <= size; reach *= 2)
    {
        tree[reach] = total;
    }
}

void U3dDynamicContext::rebuildTree()
{
    tree.assign(counts.size() + 1, 0);
    total = 0;
    for (size_t i = 1; i <= counts.size(); ++i)
    {
        tree[i] += counts[i - 1];
        total += counts[i - 1];
        size_t parent = i + (i & (~i + 1));
        if (parent <= counts.size())
        {
            tree[parent] += tree[i];
        }
    }
}
