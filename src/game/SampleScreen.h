#pragma once

#include "vx/anim/Clip.h"
#include "vx/core/TimeSystem.h"
#include "vx/graphics/FloatRect.h"
#include "vx/graphics/Image.h"
#include "vx/gui/Window.h"

namespace game
{

// The first screen until the main menu exists: the meadow, its clip (the animated sky, pollen, a butterfly
// and the farm sign over the field), the turning windmill and the welcome dialog from the GUI data, centred.
// Positions are virtual-screen units around the centre column cx = source width / 2.
class CSampleScreen final : public vx::gui::CWindow
{
public:
    static constexpr float kBackgroundWidth = 2732.0f;
    static constexpr float kBackgroundHeight = 1536.0f;
    // The windmill at (cx + offset, top).
    static constexpr vx::graphics::CFloatRect kWindmill = {360.0f, 560.0f, 512.0f, 512.0f};
    static constexpr const char* kThemeId = "snd_meadow_theme";
    static constexpr const char* kBirdsId = "snd_birds";

    // The meadow clip runs on the time system.
    explicit CSampleScreen(vx::core::CTimeSystem& time);

    // Starts the theme and the birdsong, which loop until stopped, and shows the welcome dialog
    // "sample_dialog" modally; its OK button closes it at the screen's next update.
    void Open() override;
    void OnUpdate() override;
    void Render(vx::graphics::CRenderer& renderer) override;

    // The rectangles for a virtual screen of the width.
    static vx::graphics::CFloatRect BackgroundRect(float sourceWidth);
    static vx::graphics::CFloatRect WindmillRect(float sourceWidth);

    vx::graphics::CImage m_Background;
    vx::graphics::CImage m_Windmill; // its clock runs in the root time group
    vx::anim::CClip m_Meadow;        // over the whole background, in its design size
};

} // namespace game
