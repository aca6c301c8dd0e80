/*
 * Answers whether a pixel of an image is opaque, using a packed block of alpha masks. The block
 * holds a header, a table of fixed-size entries sorted by image id, and run-length data that the
 * entries point to. Validate has to accept a block before the other methods read it, since they do
 * not check its bounds again. Find turns an id into an entry number, and HitTest takes that
 * number.
 */
#include "vx/res/AlphaBindump.h"

#include "vx/misc/LittleEndian.h"
#include "vx/misc/Log.h"

namespace vx::res
{
namespace
{

using misc::ReadLeU16;
using misc::ReadLeU32;

// Offsets within one table entry, after the id record at its start. WriteAlphaBindump writes the
// same positions as plain numbers, so both must change together.
constexpr size_t kWidthOffset = 96;
constexpr size_t kHeightOffset = 98;
constexpr size_t kRunOffset = 100;
constexpr size_t kRunSizeOffset = 104;
constexpr size_t kUniformOffset = 108;
constexpr size_t kStateOffset = 109;
constexpr size_t kOrderOffset = 110;
constexpr uint16_t kOpaqueBit = 0x8000;

bool Refuse(std::span<const uint8_t> block)
{
    // The revision is the top byte of the little-endian magic number; a block too short to have
    // one reports 0.
    const uint32_t revision = block.size() >= 4 ? block[3] : 0;
    VX_LOG("res", 3,
           "Textures alpha bindump is corrupted or has another version. Current revision: %u, bindump's "
           "revision%u",
           CAlphaBindump::kRevision, revision);
    return false;
}

} // namespace

bool CAlphaBindump::Validate(std::span<const uint8_t> block)
{
    if (block.size() < kHeaderSize || ReadLeU32(block, 0) != kMagic)
        return Refuse(block);
    // 64-bit, so that a huge count cannot wrap the table size below and pass the check.
    const uint64_t count = ReadLeU32(block, 4);
    if (kHeaderSize + kEntrySize * count > block.size())
        return Refuse(block);
    for (uint64_t i = 0; i < count; ++i)
    {
        const std::span<const uint8_t> entry = block.subspan(kHeaderSize + kEntrySize * i, kEntrySize);
        IdString id;
        // Added in 64 bits: an offset of 0xFFFFFFFF plus a size of 1 would wrap to 0 in 32 bits
        // and look valid.
        const uint64_t runEnd = uint64_t(ReadLeU32(entry, kRunOffset)) + ReadLeU32(entry, kRunSizeOffset);
        if (!id.ReadRecord(entry.data(), IdString::RecordSize) || runEnd > block.size())
            return Refuse(block);
    }
    return true;
}

uint32_t CAlphaBindump::GetEntryCount() const
{
    return ReadLeU32(m_Block, 4);
}

std::span<const uint8_t> CAlphaBindump::GetEntry(uint32_t entry) const
{
    return m_Block.subspan(kHeaderSize + size_t(kEntrySize) * entry, kEntrySize);
}

IdString CAlphaBindump::GetId(uint32_t entry) const
{
    // A copy: comparing stores hashes, which must never reach the block.
    IdString id;
    id.ReadRecord(GetEntry(entry).data(), IdString::RecordSize);
    return id;
}

int CAlphaBindump::Find(const IdString& id) const
{
    // Signed, because hi becomes -1 for an empty table and when the search runs off the front.
    int64_t lo = 0;
    int64_t hi = int64_t(GetEntryCount()) - 1;
    while (lo <= hi)
    {
        const int64_t mid = (lo + hi) / 2;
        const IdString candidate = GetId(uint32_t(mid));
        if (candidate.Equals(id))
            return int(mid);
        // The search relies on the writer's sort order. With 5 entries it starts at 2; a candidate
        // that sorts after the id leaves entries 0 and 1.
        if (candidate.CompareText(id.CStr()) > 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return -1;
}

// The entry must be a result of Find other than -1, and x and y must lie within the mask.
AlphaHit CAlphaBindump::HitTest(int entry, uint32_t x, uint32_t y) const
{
    const std::span<const uint8_t> fields = GetEntry(uint32_t(entry));
    // A mask of a single state has no runs, so its stored state answers for each pixel.
    if (fields[kUniformOffset])
        return fields[kStateOffset] ? AlphaHitOpaque : AlphaHitTransparent;

    // Unsigned 32-bit arithmetic throughout, as the masks were indexed when built.
    const uint32_t index = fields[kOrderOffset] == 1 ? x + y * ReadLeU16(fields, kWidthOffset)
                                                     : y + x * ReadLeU16(fields, kHeightOffset);
    const std::span<const uint8_t> runs =
        m_Block.subspan(ReadLeU32(fields, kRunOffset), ReadLeU32(fields, kRunSizeOffset));
    uint32_t end = 0;
    // Adds up run lengths until they pass the index. With runs of 5 and 7, index 9 is not below 5
    // but is below 12, so the second run decides. An index beyond the last run counts as
    // transparent.
    for (size_t i = 0; i + 1 < runs.size(); i += 2)
    {
        const uint16_t run = ReadLeU16(runs, i);
        end += run & kMaxRun;
        if (end > index)
            return run & kOpaqueBit ? AlphaHitOpaque : AlphaHitTransparent;
    }
    return AlphaHitTransparent;
}

} // namespace vx::res
