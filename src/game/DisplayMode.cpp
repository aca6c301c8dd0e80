/*
 * Derives the virtual screen's width and the window's size by applying the work area's aspect to
 * the fixed design height.
 */
#include "DisplayMode.h"

#include "Misc/GameScreen.h"

#include <algorithm>

namespace game
{
namespace
{

constexpr int kDesignHeight = CGameScreen::DesignHeight;
constexpr float kMinAspect = 1.35f;
constexpr float kMaxAspect = 1.77777f;

} // namespace

SDisplayMode PickDisplayMode(int workWidth, int workHeight, bool square, bool fullscreen)
{
    // Replaced before the division below, which needs a height above zero.
    if (workWidth <= 0 || workHeight <= 0)
    {
        workWidth = CGameScreen::DesignWidth;
        workHeight = kDesignHeight;
    }
    const float aspect = static_cast<float>(workWidth) / static_cast<float>(workHeight);
    SDisplayMode mode;
    // A 1920 x 1080 area has an aspect just above the limit, so it is held to 1.77777.
    mode.m_SourceWidth = square ? CGameScreen::SquareSourceWidth
                                : static_cast<int>(kDesignHeight * std::clamp(aspect, kMinAspect, kMaxAspect));
    mode.m_Fullscreen = fullscreen;
    if (!fullscreen)
    {
        // The window's aspect is not clamped: a 2560 x 1080 area gives a window about 2.37 times
        // as wide as high.
        mode.m_Width = static_cast<int>(aspect * kDesignHeight);
        mode.m_Height = kDesignHeight;
    }
    return mode;
}

} // namespace game
