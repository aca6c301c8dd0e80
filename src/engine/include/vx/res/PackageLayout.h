#pragma once

#include "vx/res/IdRecord.h"

#include <cstdint>

namespace vx::res
{

// The ".pkg" layout, little-endian, offsets from the start of the file:
//   header (112 bytes), P profile records of 96 + 12 N bytes, then, only when flags is exactly 1, the alias
//   table: u32 K and K entries {alias name, target profile name}. Descriptor offsets add to the descriptor
//   base, block offsets to the data base; a block is u32 byte count then the bytes.
struct SPackageLayout
{
    static constexpr uint8_t Magic[4] = {'V', 'X', 'G', 0x01};
    static constexpr uint32_t DescBaseOffset = 4;
    static constexpr uint32_t DataBaseOffset = 8;
    static constexpr uint32_t PackageIdOffset = 12;
    static constexpr uint32_t AssetCountOffset = 108;
    static constexpr uint32_t ProfileCountOffset = 110;
    static constexpr uint32_t FlagsOffset = 111;
    static constexpr uint32_t HeaderSize = 112;
    static_assert(AssetCountOffset == PackageIdOffset + IdRecordSize);

    // Profile record: its name, then one entry per asset.
    static constexpr uint32_t ProfileNameOffset = 0;
    static constexpr uint32_t ProfileEntriesOffset = IdRecordSize;
    static constexpr uint32_t EntrySize = 12;
    static constexpr uint32_t EntryDescOffset = 0;
    static constexpr uint32_t EntryBlockOffset[2] = {4, 8};
    static constexpr uint32_t NoBlock = 0xFFFFFFFF;

    static constexpr uint8_t FlagsAliasTable = 1;
    static constexpr uint32_t AliasCountSize = 4;
    static constexpr uint32_t AliasEntrySize = 2 * IdRecordSize;
    static constexpr uint32_t AliasNameOffset = 0;
    static constexpr uint32_t AliasTargetOffset = IdRecordSize;

    static constexpr uint32_t BlockCountSize = 4;

    static constexpr uint64_t ProfileRecordSize(uint32_t assetCount)
    {
        return ProfileEntriesOffset + uint64_t{EntrySize} * assetCount;
    }
};

} // namespace vx::res
