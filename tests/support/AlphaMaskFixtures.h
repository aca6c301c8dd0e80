/*
 * Builds small alpha masks in memory, packs them into a bindump and offers that to an alphamasks
 * factory without any package file. The steps chain: MakeMask, WriteBindump, then OfferBindump.
 */
#pragma once

#include "vx/fs/FileData.h"
#include "vx/graphics/factories/AlphamasksFactory.h"
#include "vx/res/AlphaBindumpWriter.h"
#include "vx/res/AssetData.h"
#include "vx/res/AssetRecordView.h"
#include "vx/res/ResourceNames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace vx::test
{

// A mask whose pixel (x, y) is opaque where opaque(x, y) is not 0.
inline res::SAlphaMask MakeMask(const char* id, uint32_t width, uint32_t height,
                                uint8_t (*opaque)(uint32_t x, uint32_t y))
{
    res::SAlphaMask mask;
    mask.m_Id = id;
    mask.m_Width = width;
    mask.m_Height = height;
    // Filled row by row, so pixel (x, y) lands at index y * width + x: in a mask 4 wide, (1, 2) is
    // element 9.
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            mask.m_Opaque.push_back(opaque(x, y));
    return mask;
}

inline std::vector<uint8_t> WriteBindump(std::vector<res::SAlphaMask> masks)
{
    std::vector<uint8_t> out;
    EXPECT_TRUE(res::WriteAlphaBindump(std::move(masks), out));
    return out;
}

// The bindump handed to the factory as the prebuilt asset "masks".
inline res::Result OfferBindump(graphics::CAlphamasksFactory& masks, const std::vector<uint8_t>& bindump)
{
    res::SAssetDescHead head;
    head.id = "masks";
    head.type = res::AssetTypeAlphamasks;
    head.firstFile = "_b_masks.xml";
    auto data = std::make_unique<res::CAssetData>();
    data->blockCount = 1;
    // The block only points into the caller's vector, which must stay alive and unchanged for as
    // long as the factory may read it.
    data->blocks[0] = {bindump.data(), static_cast<uint32_t>(bindump.size()), fs::FileDataView};
    return masks.OnNewResource(res::CAssetRecordView(misc::CByteView(), head), std::move(data));
}

} // namespace vx::test
