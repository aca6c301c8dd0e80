#pragma once

#include "vx/anim/Clip.h"
#include "vx/core/TimeSystem.h"
#include "vx/graphics/FloatRect.h"
#include "vx/graphics/Image.h"
#include "vx/gui/Window.h"

#include <string>

namespace vx::graphics
{
class CFont;
}

namespace game
{

// The first screen until the main menu exists: the meadow, its clip (the animated sky, pollen, a butterfly
// and the farm sign over the field), the turning windmill and the welcome line on a dark panel. Positions
// are virtual-screen units around the centre column cx = source width / 2.
class CSampleScreen final : public vx::gui::CWindow
{
public:
    static constexpr float kBackgroundWidth = 2732.0f;
    static constexpr float kBackgroundHeight = 1536.0f;
    // The windmill at (cx + offset, top).
    static constexpr vx::graphics::CFloatRect kWindmill = {360.0f, 560.0f, 512.0f, 512.0f};
    // The panel from (cx - half width, top) to (cx + half width, bottom).
    static constexpr float kPanelHalfWidth = 940.0f;
    static constexpr float kPanelTop = 1170.0f;
    static constexpr float kPanelBottom = 1310.0f;
    static constexpr int kWelcomeStringId = 9001;

    // The meadow clip runs on the time system.
    explicit CSampleScreen(vx::core::CTimeSystem& time);

    void OnUpdate() override;
    void Render(vx::graphics::CRenderer& renderer) override;

    // The rectangles for a virtual screen of the width.
    static vx::graphics::CFloatRect BackgroundRect(float sourceWidth);
    static vx::graphics::CFloatRect WindmillRect(float sourceWidth);

    vx::graphics::CImage m_Background;
    vx::graphics::CImage m_Windmill; // its clock runs in the root time group
    vx::anim::CClip m_Meadow;        // over the whole background, in its design size

private:
    void DrawWelcome(vx::graphics::CRenderer& renderer, float cx) const;

    const vx::graphics::CFont* m_Font;
    std::u16string m_Welcome;
};

} // namespace game
