/*
 * Hashes the usable entries of a pack into an open-addressing table, so that a name is found
 * without searching the whole name table. Build fills the slots from a view, and Find must be
 * given a view of the same pack, because slots hold entry numbers rather than names.
 */
#include "vx/fs/GamePackIndex.h"

#include <bit>

namespace vx::fs
{

void CGamePackIndex::Build(const CGamePackView& view)
{
    const uint32_t count = view.GetEntryCount();
    // Twice the count plus one, rounded up to a power of two, leaves a free slot to end every
    // probe: 3 entries give 7, so 8 slots.
    m_Slots.assign(std::bit_ceil(2 * uint64_t{count} + 1), SSlot());
    const std::size_t mask = m_Slots.size() - 1;
    for (uint32_t entry = 0; entry < count; ++entry)
    {
        if (!view.IsDataInside(entry))
            continue;
        const uint16_t hash = view.GetNameHash(entry);
        std::size_t slot = hash & mask;
        while (m_Slots[slot].entry != s_Empty)
            slot = (slot + 1) & mask;
        m_Slots[slot] = {entry, hash};
    }
}

std::optional<uint32_t> CGamePackIndex::Find(const CGamePackView& view, std::u16string_view name,
                                             uint16_t hash) const
{
    if (m_Slots.empty())
        return std::nullopt;
    const std::size_t mask = m_Slots.size() - 1;
    for (std::size_t slot = hash & mask; m_Slots[slot].entry != s_Empty; slot = (slot + 1) & mask)
    {
        const SSlot& candidate = m_Slots[slot];
        if (candidate.hash == hash && view.GetNameLength(candidate.entry) == name.size() &&
            view.CompareName(candidate.entry, name) == 0)
            return candidate.entry;
    }
    return std::nullopt;
}

} // namespace vx::fs
