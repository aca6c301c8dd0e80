/*
 * Releases the file data blocks an asset holds, or just drops the holder when freeBlocks is false.
 */
#include "vx/res/AssetData.h"

#include "vx/fs/ReleaseFileData.h"

namespace vx::res
{

void CAssetData::Destroy(std::unique_ptr<CAssetData> data, bool freeBlocks)
{
    if (!data || !freeBlocks)
        return;
    for (uint32_t i = 0; i < data->blockCount && i < MaxBlocks; ++i)
        fs::ReleaseFileData(&data->blocks[i]);
    data->blockCount = 0;
}

} // namespace vx::res
