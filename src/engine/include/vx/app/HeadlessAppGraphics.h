#pragma once

#include "vx/app/AppGraphics.h"

namespace vx::app
{

// Graphics without a device: the display modes are the display's, the back buffer is the window's client
// area, and no frame is ever drawn.
class CHeadlessAppGraphics final : public IAppGraphics
{
public:
    void EnumerateDisplayModes(graphics::CRenderer& renderer) override;
    bool InitGraphics(graphics::CRenderer& renderer, CSystemIntegration& shell) override;
    void ReleaseGraphics(graphics::CRenderer& /*renderer*/, bool /*keepDevice*/) override {}
    void PrepareWindowedReset(graphics::CRenderer& /*renderer*/, CSystemIntegration& /*shell*/, int /*width*/,
                              int /*height*/) override
    {
    }
    void SetSourceSize(graphics::CRenderer& renderer, int width, int height) override;
    void DisableAspectKeeping(graphics::CRenderer& renderer) override;
    bool BeginFrame(graphics::CRenderer& /*renderer*/) override { return false; }
    void FillQuad(graphics::CRenderer& /*renderer*/, const core::CVector2 (&/*points*/)[4],
                  const core::CColor& /*color*/) override
    {
    }
    void EndFrame(graphics::CRenderer& /*renderer*/) override {}
    void PauseMovies(bool /*pause*/) override {}
};

} // namespace vx::app
