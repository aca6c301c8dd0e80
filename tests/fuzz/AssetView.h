#pragma once

#include "ReadOnlyCopy.h"

#include "vx/res/AssetData.h"

#include <memory>

namespace vx::fuzz
{

// The input as a factory receives a prebuilt asset from a mapped package: one block viewing read-only
// bytes that nobody frees.
inline std::unique_ptr<res::CAssetData> AssetView(const CReadOnlyCopy& bytes)
{
    auto data = std::make_unique<res::CAssetData>();
    data->blocks[0] = {bytes.Data(), static_cast<uint32_t>(bytes.Size()), fs::FileDataView};
    data->blockCount = 1;
    return data;
}

} // namespace vx::fuzz
