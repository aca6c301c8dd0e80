/*
 * Fills a rectangle after the base widget's drawing and fades its alpha linearly. To start a fade,
 * set the total and remaining time, the target and the direction, then clear m_FadeFinished.
 */
#include "Common/UI/DarkWidget.h"

#include "vx/core/TimeSystem.h"
#include "vx/graphics/Quad.h"
#include "vx/graphics/Renderer.h"

#include <algorithm>

namespace game
{

CDarkWidget::CDarkWidget() : vx::gui::CWidget(vx::IdString("dark_widget"), 0, 0, AnchorLeft | AnchorTop) {}

void CDarkWidget::Render(vx::graphics::CRenderer& renderer)
{
    vx::gui::CWidget::Render(renderer);
    // Only the all-zero colour skips the quad.
    if (m_DarkColor == vx::core::CColor(0, 0, 0, 0))
        return;
    const vx::core::CVector2& size = GetSize();
    renderer.FillQuad({{{0.0f, 0.0f}, {size.X, 0.0f}, {size.X, size.Y}, {0.0f, size.Y}}}, m_DarkColor);
}

void CDarkWidget::OnUpdate()
{
    if (m_FadeFinished)
        return;
    m_FadeRemaining = std::max(0, m_FadeRemaining - vx::core::CTimeSystem::Instance().GetLastFrameDelta());
    // A fade time of 0 or less ends here, before the division below.
    if (m_FadeRemaining == 0 || m_FadeTime <= 0)
    {
        m_FadeFinished = true;
        m_DarkColor.a = static_cast<int16_t>(m_FadeIn ? m_TargetAlpha : 0);
        return;
    }
    // With 100 of 400 ms left and a target of 200, elapsed is 0.75: alpha 150 fading in, 50 fading
    // out.
    const float elapsed = static_cast<float>(m_FadeTime - m_FadeRemaining) / static_cast<float>(m_FadeTime);
    const float alpha = m_FadeIn ? static_cast<float>(m_TargetAlpha) * elapsed
                                 : (1.0f - elapsed) * static_cast<float>(m_TargetAlpha);
    m_DarkColor.a = static_cast<int16_t>(alpha);
}

} // namespace game
