#include "SampleScreen.h"

#include "vx/graphics/Color.h"
#include "vx/graphics/Quad.h"
#include "vx/graphics/Renderer.h"

namespace game
{
namespace
{

const vx::IdString kBackgroundId("bg_meadow");
const vx::IdString kWindmillId("windmill");
const vx::graphics::CColor kPanelColor(0, 0, 0, 140);

} // namespace

CSampleScreen::CSampleScreen() : m_Background(kBackgroundId), m_Windmill(kWindmillId) {}

vx::graphics::CFloatRect CSampleScreen::BackgroundRect(float sourceWidth)
{
    return {(sourceWidth - kBackgroundWidth) / 2, 0.0f, kBackgroundWidth, kBackgroundHeight};
}

vx::graphics::CFloatRect CSampleScreen::WindmillRect(float sourceWidth)
{
    return {sourceWidth / 2 + kWindmill.m_X, kWindmill.m_Y, kWindmill.m_Width, kWindmill.m_Height};
}

void CSampleScreen::Render(vx::graphics::CRenderer& renderer)
{
    const float sourceWidth = static_cast<float>(renderer.m_SourceWidth);
    const float cx = sourceWidth / 2;
    m_Background.Draw(renderer, BackgroundRect(sourceWidth), m_Background.m_Transform);
    m_Windmill.Draw(renderer, WindmillRect(sourceWidth), m_Windmill.m_Transform);
    const vx::graphics::CQuad panel = {{{cx - kPanelHalfWidth, kPanelTop},
                                        {cx + kPanelHalfWidth, kPanelTop},
                                        {cx + kPanelHalfWidth, kPanelBottom},
                                        {cx - kPanelHalfWidth, kPanelBottom}}};
    renderer.FillQuad(panel, kPanelColor);
}

} // namespace game
