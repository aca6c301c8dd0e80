/*
 * Turns an SPackageContent into the bytes of a package in two passes. The first places the records
 * and blocks in two CArea objects, which keep one copy of equal byte strings and hand back
 * offsets. Their final sizes give the base offsets and the total, which are checked against the
 * 32-bit limits before the output is allocated. The second pass writes the header and tables from
 * the saved offsets and copies both areas in behind them.
 */
#include "PackageWriter.h"

#include "vx/misc/ByteView.h"
#include "vx/res/IdRecord.h"
#include "vx/res/PackageLayout.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace vx::tools
{

namespace
{

using L = res::SPackageLayout;

// Rounds up and leaves multiples alone: 13 gives 20 / 8 * 8 = 16, and 16 gives 23 / 8 * 8 = 16.
uint64_t Align(uint64_t offset)
{
    return (offset + CPackageWriter::Alignment - 1) / CPackageWriter::Alignment * CPackageWriter::Alignment;
}

// Byte strings placed once each in an area, in first-use order; offsets relative to the area.
class CArea
{
public:
    uint64_t Place(const std::vector<uint8_t>& bytes)
    {
        // The current end is offered as the offset, but emplace keeps the existing entry when the
        // bytes are known. Placing 5 bytes, 8 other bytes and the first 5 again returns 0, 8 and
        // 0, with a size of 16.
        const auto [found, inserted] = m_Offsets.emplace(bytes, m_Size);
        if (inserted)
        {
            // Pointers to the keys stay valid because a std::map does not move its nodes on
            // insertion.
            m_Order.push_back(&found->first);
            m_Size = Align(m_Size + bytes.size());
        }
        return found->second;
    }

    uint64_t Size() const { return m_Size; }

    // `out` needs room for Size() bytes and must be zeroed beforehand, as the gaps between entries
    // are not written.
    void CopyTo(uint8_t* out) const
    {
        for (const std::vector<uint8_t>* bytes : m_Order)
            std::memcpy(out + m_Offsets.at(*bytes), bytes->data(), bytes->size());
    }

private:
    // Ordered by std::lexicographical_compare: GCC 12 takes the three-way comparison of two byte vectors
    // for a memcmp of unbounded length.
    struct SBytesLess
    {
        bool operator()(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) const
        {
            return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
        }
    };
    std::map<std::vector<uint8_t>, uint64_t, SBytesLess> m_Offsets;
    std::vector<const std::vector<uint8_t>*> m_Order;
    uint64_t m_Size = 0;
};

// Prefixes the data with its little-endian length, not counting the prefix. The data must be
// shorter than 4 GiB to fit the cast.
std::vector<uint8_t> BlockBytes(const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> bytes(L::BlockCountSize + data.size());
    misc::WriteLeU32(bytes.data(), static_cast<uint32_t>(data.size()));
    std::copy(data.begin(), data.end(), bytes.begin() + L::BlockCountSize);
    return bytes;
}

} // namespace

std::vector<uint8_t> CPackageWriter::Write(const SPackageContent& content)
{
    // Taken from the first profile; the loops below index the others by it, so they must hold as
    // many assets.
    const size_t assetCount = content.assets.empty() ? 0 : content.assets[0].size();
    if (assetCount > MaxAssets || content.profiles.size() > MaxProfiles)
        return {};
    const uint64_t recordSize = L::ProfileRecordSize(static_cast<uint32_t>(assetCount));
    const bool hasAliases = !content.aliases.empty();
    const uint64_t tableEnd =
        L::HeaderSize + content.profiles.size() * recordSize +
        (hasAliases ? L::AliasCountSize + content.aliases.size() * L::AliasEntrySize : 0);

    CArea descs;
    CArea blocks;
    struct SOffsets
    {
        uint64_t desc;
        uint64_t block[2];
    };
    std::vector<std::vector<SOffsets>> offsets(content.assets.size());
    for (size_t profile = 0; profile < content.assets.size(); ++profile)
    {
        for (const SPackageAsset& asset : content.assets[profile])
        {
            // A block that is absent keeps the NoBlock marker as its offset.
            SOffsets placed{descs.Place(asset.record), {L::NoBlock, L::NoBlock}};
            for (int block = 0; block < 2 && asset.blocks[block]; ++block)
                placed.block[block] = blocks.Place(BlockBytes(*asset.blocks[block]));
            offsets[profile].push_back(placed);
        }
    }

    // Area sizes are multiples of 8, so aligning the first base aligns the second too: a table end
    // of 100 and 16 bytes of records give 104 and 120.
    const uint64_t descBase = Align(tableEnd);
    const uint64_t dataBase = descBase + descs.Size();
    const uint64_t total = dataBase + blocks.Size();
    // The sums are 64-bit and so do not wrap before this test. Keeping each area below NoBlock
    // stops a real offset from equalling the marker.
    if (total > 0xFFFFFFFFull || descs.Size() >= L::NoBlock || blocks.Size() >= L::NoBlock)
        return {};

    // The zero fill supplies the padding that nothing below writes.
    std::vector<uint8_t> out(total, 0);
    std::memcpy(out.data(), L::Magic, sizeof(L::Magic));
    misc::WriteLeU32(&out[L::DescBaseOffset], static_cast<uint32_t>(descBase));
    misc::WriteLeU32(&out[L::DataBaseOffset], static_cast<uint32_t>(dataBase));
    res::WriteIdRecord(content.id, &out[L::PackageIdOffset]);
    misc::WriteLeU16(&out[L::AssetCountOffset], static_cast<uint16_t>(assetCount));
    out[L::ProfileCountOffset] = static_cast<uint8_t>(content.profiles.size());
    out[L::FlagsOffset] = hasAliases ? L::FlagsAliasTable : 0;

    for (size_t profile = 0; profile < content.profiles.size(); ++profile)
    {
        uint8_t* record = &out[L::HeaderSize + profile * recordSize];
        res::WriteIdRecord(content.profiles[profile], record + L::ProfileNameOffset);
        for (size_t asset = 0; asset < assetCount; ++asset)
        {
            uint8_t* entry = record + L::ProfileEntriesOffset + asset * L::EntrySize;
            const SOffsets& placed = offsets[profile][asset];
            misc::WriteLeU32(entry + L::EntryDescOffset, static_cast<uint32_t>(placed.desc));
            for (int block = 0; block < 2; ++block)
                misc::WriteLeU32(entry + L::EntryBlockOffset[block], static_cast<uint32_t>(placed.block[block]));
        }
    }
    if (hasAliases)
    {
        // Follows the last profile record directly, matching the space counted in `tableEnd`.
        uint8_t* table = &out[L::HeaderSize + content.profiles.size() * recordSize];
        misc::WriteLeU32(table, static_cast<uint32_t>(content.aliases.size()));
        for (size_t i = 0; i < content.aliases.size(); ++i)
        {
            uint8_t* entry = table + L::AliasCountSize + i * L::AliasEntrySize;
            res::WriteIdRecord(content.aliases[i].first, entry + L::AliasNameOffset);
            res::WriteIdRecord(content.aliases[i].second, entry + L::AliasTargetOffset);
        }
    }
    descs.CopyTo(out.data() + descBase);
    blocks.CopyTo(out.data() + dataBase);
    return out;
}

} // namespace vx::tools
