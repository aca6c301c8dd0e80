#pragma once

#include "vx/core/AppGraphics.h"

namespace vx::graphics
{

// The application's graphics on the renderer, the device holder and the batcher.
class CD3D9AppGraphics final : public core::IAppGraphics
{
public:
    void EnumerateDisplayModes(CRenderer& renderer) override;
    bool InitGraphics(CRenderer& renderer, core::CSystemIntegration& shell) override;
    void ReleaseGraphics(CRenderer& renderer, bool keepDevice) override;
    void PrepareWindowedReset(CRenderer& renderer, core::CSystemIntegration& shell, int width,
                              int height) override;
    void SetSourceSize(CRenderer& renderer, int width, int height) override;
    void DisableAspectKeeping(CRenderer& renderer) override;
    bool BeginFrame(CRenderer& renderer) override;
    // The draw operations come with the textures and surfaces; until then nothing is drawn.
    void FillQuad(CRenderer& renderer, const core::CVector2 (&points)[4], const core::CColor& color) override;
    void EndFrame(CRenderer& renderer) override;
    void PauseMovies(bool pause) override;
};

} // namespace vx::graphics
