#pragma once

#include "vx/fs/FileData.h"

#include <cstdint>
#include <memory>

namespace vx::res
{

// Carries an asset's data from a package to its factory: up to two blocks. Whoever holds the record owns
// it; the blocks are freed by their kind only when the owner says so.
class CAssetData
{
public:
    static constexpr uint32_t MaxBlocks = 2;

    uint32_t blockCount = 0;
    fs::CFileData blocks[MaxBlocks];

    // With freeBlocks, frees each of the first blockCount blocks by its kind (views and empty blocks are
    // left alone); then the record goes.
    static void Destroy(std::unique_ptr<CAssetData> data, bool freeBlocks);
};

} // namespace vx::res
