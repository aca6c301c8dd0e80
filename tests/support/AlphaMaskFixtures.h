#pragma once

#include "vx/res/AlphaBindumpWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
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

} // namespace vx::test
