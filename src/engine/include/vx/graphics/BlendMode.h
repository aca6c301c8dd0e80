#pragma once

#include <cstdint>

namespace vx::graphics
{

// How colour channels blend with the target.
enum BlendMode : uint32_t
{
    BlendNone = 1,     // ONE, ZERO
    BlendNormal = 2,   // SRCALPHA, INVSRCALPHA
    BlendAdditive = 3, // SRCALPHA, ONE
};

// How the alpha channel blends; FollowRGB takes the mode that matches the colour mode.
enum AlphaBlendMode : uint32_t
{
    AlphaBlendFollowRGB = 1,
    AlphaBlendNone = 2,
    AlphaBlendNormal = 3,
    AlphaBlendAdditive = 4,
};

} // namespace vx::graphics
