#pragma once

#include "vx/misc/String.h"

#include <cstdint>
#include <map>
#include <memory>

namespace vx::res
{

struct CStringTable;

// Lookup over a 16-bit packed string table block that someone else owns (a package view, a container or
// a parsed table). The block is checked once when it is read; lookups then trust it.
class CPackedStringTable
{
public:
    // Reads a block {u32 N, N bytes of UTF-16 strings, index pairs {u32 id, u32 offset} to the end}.
    // N must be even and inside the block and the area must end in a 0 unit, else false with a level-3
    // line naming the asset. Pairs whose offset lies outside the area are dropped; a repeated id keeps the
    // later pair. A null or empty block gives an empty table with a level-2 line.
    bool Read(const uint8_t* block, uint32_t size, const IdString& assetId);
    // Takes over the map of a table packed in memory with 16-bit units; the block must outlive this.
    void Adopt(const CStringTable& parsed);

    // The zero-terminated text of `id`, or null.
    const char16_t* Find(int32_t id) const;
    bool IsEmpty() const { return m_Offsets.empty(); }
    // Calls visit(id, text) for every string in ascending id order.
    template <typename Visit> void ForEachString(const Visit& visit) const
    {
        for (const auto& [id, offset] : m_Offsets)
            visit(id, m_Area + offset);
    }

private:
    void SetArea(const uint8_t* area, uint32_t areaBytes);

    const char16_t* m_Area = nullptr;
    // Holds the area when the block does not put it on a 2-byte boundary.
    std::unique_ptr<char16_t[]> m_AlignedArea;
    std::map<int32_t, uint32_t> m_Offsets;
};

} // namespace vx::res
