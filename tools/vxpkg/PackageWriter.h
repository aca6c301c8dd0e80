#pragma once

#include "vx/misc/String.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace vx::tools
{

// One asset in one profile: its descriptor record and its data blocks (block 1 only after block 0).
struct SPackageAsset
{
    std::vector<uint8_t> record;
    std::optional<std::vector<uint8_t>> blocks[2];
};

// A package in memory: assets[profile][asset], the same asset count in every profile.
struct SPackageContent
{
    IdString id;
    std::vector<IdString> profiles;
    std::vector<std::pair<IdString, IdString>> aliases; // alias -> profile; written with flags 1
    std::vector<std::vector<SPackageAsset>> assets;
};

// Lays a package out exactly as the engine reads it: header, profile records, the alias table when there
// are aliases, then the descriptor area and the data area, each part 8-aligned and zero-padded. Identical
// records and identical blocks are stored once. Ids are written hashed. Deterministic.
class CPackageWriter
{
public:
    static constexpr uint32_t Alignment = 8;
    static constexpr size_t MaxAssets = 0xFFFF;
    static constexpr size_t MaxProfiles = 0xFF;

    // Empty when the package would pass 4 GiB (offsets are 32-bit) or the asset or profile count its field.
    static std::vector<uint8_t> Write(const SPackageContent& content);
};

} // namespace vx::tools
