#pragma once

#include "vx/res/AnimImageAssetDescV3.h"
#include "vx/res/ImageAssetDesc.h"

#include <memory>
#include <string>
#include <string_view>

namespace vx::test
{

// Image descriptors bound from the children and attributes of their XML form, e.g.
// ImageDesc(R"(file="a.png" internal_format="BGRA8")", R"(<image_size width="8" height="8"/>)").
// Not validated yet; owned.
std::unique_ptr<res::CImageAssetDesc> ImageDesc(std::string_view attributes, std::string_view children);
std::unique_ptr<res::CAnimImageAssetDescV3> AnimDesc(std::string_view attributes, std::string_view children);

// The XML of an animation's frames: n frames of w x h laid out left to right from (0, 0), a sequence
// showing frame i for delays[i], and the frame size.
std::string FrameStrip(int width, int height, std::initializer_list<int> delays, std::string_view type);

} // namespace vx::test
