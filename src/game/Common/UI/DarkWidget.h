#pragma once

#include "vx/core/Color.h"
#include "vx/gui/Widget.h"

#include <cstdint>

namespace game
{

// The dimming layer of a game window: a rectangle of its own size in its colour, whose alpha is the current
// darkness. Owners set the fields; a fade runs while m_FadeFinished is cleared.
class CDarkWidget : public vx::gui::CWidget
{
public:
    CDarkWidget();

    void Render(vx::graphics::CRenderer& renderer) override;
    // Steps a running fade by the frame's delta: the alpha runs to m_TargetAlpha (fading in) or to 0.
    void OnUpdate() override;

    int32_t m_FadeTime = 0;      // ms
    int32_t m_FadeRemaining = 0; // ms
    vx::core::CColor m_DarkColor{0, 0, 0, 0};
    int32_t m_TargetAlpha = 0;
    bool m_FadeFinished = true;
    bool m_FadeIn = false; // true: darken, false: clear
};

} // namespace game
