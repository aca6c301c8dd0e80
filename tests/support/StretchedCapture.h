#pragma once

#include "support/TestGraphics.h"

#include "vx/graphics/Renderer.h"
#include "vx/gui/BaseWidget.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vx::test
{

// The widget drawn stretched from the design's virtual screen over the whole frame of the headless device,
// and the frame read back.
inline std::vector<uint8_t> CaptureStretched(graphics::CRenderer& renderer, gui::CBaseWidget& root,
                                             CTestGraphics& graphics, float designWidth, float designHeight)
{
    renderer.DisableAspectKeeping();
    renderer.SetSourceSize(static_cast<int>(designWidth), static_cast<int>(designHeight));
    EXPECT_TRUE(renderer.BeginFrame());
    root.Draw(renderer);
    renderer.GetBatcher().EndScene();
    return graphics.Gl().CaptureBackBuffer();
}

} // namespace vx::test
