#include "SampleScreen.h"

#include "vx/core/Color.h"
#include "vx/graphics/Font.h"
#include "vx/graphics/Quad.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/factories/FontsFactory.h"
#include "vx/res/factories/StringsFactory.h"

namespace game
{
namespace
{

const vx::IdString kBackgroundId("bg_meadow");
const vx::IdString kWindmillId("windmill");
const vx::IdString kMeadowId("meadow");
const vx::IdString kFontId("font_text");
const vx::core::CColor kPanelColor(0, 0, 0, 140);
const vx::core::CColor kTextColor(255, 255, 255, 255);
const vx::core::CColor kNoBackground(0, 0, 0, 0);

std::u16string WelcomeText()
{
    const char16_t* text =
        g_StringsFactory ? g_StringsFactory->GetString(CSampleScreen::kWelcomeStringId) : nullptr;
    return text ? text : u"";
}

} // namespace

CSampleScreen::CSampleScreen(vx::core::CTimeSystem& time)
    : m_Background(kBackgroundId), m_Windmill(kWindmillId), m_Meadow(time),
      m_Font(g_FontsFactory ? g_FontsFactory->GetFont(kFontId) : nullptr), m_Welcome(WelcomeText())
{
    m_Meadow.Load(kMeadowId);
}

void CSampleScreen::OnUpdate()
{
    m_Meadow.Update();
}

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
    const vx::graphics::CFloatRect background = BackgroundRect(sourceWidth);
    m_Background.Draw(renderer, background, m_Background.m_Transform);
    // The meadow's design rectangle lies on the background at the background's scale.
    const float* design = m_Meadow.GetDesignRect();
    m_Meadow.m_Position = {background.m_X + design[0] + design[2] / 2, background.m_Y + design[1] + design[3] / 2};
    m_Meadow.Render(renderer);
    m_Windmill.Draw(renderer, WindmillRect(sourceWidth), m_Windmill.m_Transform);
    const vx::graphics::CQuad panel = {{{cx - kPanelHalfWidth, kPanelTop},
                                        {cx + kPanelHalfWidth, kPanelTop},
                                        {cx + kPanelHalfWidth, kPanelBottom},
                                        {cx - kPanelHalfWidth, kPanelBottom}}};
    renderer.FillQuad(panel, kPanelColor);
    DrawWelcome(renderer, cx);
}

void CSampleScreen::DrawWelcome(vx::graphics::CRenderer& renderer, float cx) const
{
    if (!m_Font || m_Welcome.empty())
        return;
    const float width = static_cast<float>(m_Font->GetTextWidth(m_Welcome));
    const float top = (kPanelTop + kPanelBottom - static_cast<float>(m_Font->m_PixHeight)) / 2;
    renderer.DrawString(*m_Font, m_Welcome, cx - width / 2, top, kTextColor, kNoBackground);
}

} // namespace game
