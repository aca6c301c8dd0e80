#include "vx/res/AssetData.h"

#include "vx/res/ResourceEnvironment.h"

#include <cstdlib>

namespace vx::res
{

namespace
{

void FreeBlock(fs::CFileData& block)
{
    switch (block.kind)
    {
    case fs::FileDataArray:
        delete[] block.data;
        break;
    case fs::FileDataHeap:
        std::free(const_cast<uint8_t*>(block.data));
        break;
    case fs::FileDataMapped:
    case fs::FileDataMobilePackage:
        GetResourceEnvironment().ReleaseFileData(block);
        break;
    default: // views and empty blocks belong to someone else
        break;
    }
    block = fs::CFileData();
}

} // namespace

void CAssetData::Destroy(std::unique_ptr<CAssetData> data, bool freeBlocks)
{
    if (!data || !freeBlocks)
        return;
    for (uint32_t i = 0; i < data->blockCount && i < MaxBlocks; ++i)
        FreeBlock(data->blocks[i]);
    data->blockCount = 0;
}

} // namespace vx::res
