#pragma once

#include "vx/fs/GamePackView.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vx::fs
{

// Finds the entries of a mapped pack by their stored name hashes: an open-addressing table built once per
// mapping, so a lookup reads one slot run and compares the names of equal hashes only. Entries whose data
// lies outside the file are left out.
class CGamePackIndex
{
public:
    // `view` must have passed Validate.
    void Build(const CGamePackView& view);
    void Clear() { m_Slots.clear(); }

    // The entry named `name` (already lowered) whose stored hash is `hash`.
    std::optional<uint32_t> Find(const CGamePackView& view, std::u16string_view name, uint16_t hash) const;

private:
    struct SSlot
    {
        uint32_t entry = s_Empty;
        uint16_t hash = 0;
    };
    static constexpr uint32_t s_Empty = 0xFFFFFFFF;

    std::vector<SSlot> m_Slots; // a power of two long, at most half full
};

} // namespace vx::fs
