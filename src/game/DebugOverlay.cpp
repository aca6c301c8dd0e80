/*
 * Counts rendered frames against a timer and draws the latest sample beside the texture memory. A
 * call passes the debug check, then needs the font, then the timer, so frames spent looking for
 * the font are not counted.
 */
#include "DebugOverlay.h"

#include "Misc/GameIds.h"

#include "vx/core/Color.h"
#include "vx/core/Matrix3.h"
#include "vx/core/TimeSystem.h"
#include "vx/fs/ApplicationInfo.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/factories/FontsFactory.h"
#include "vx/graphics/factories/GraphicsFactory.h"
#include "vx/misc/FormatWide.h"

#include <iterator>

namespace game
{
namespace
{

constexpr int32_t kSampleMs = 1000;
constexpr float kScale = 0.5f;
// Left of the virtual screen's right edge, in the overlay's half-size units.
constexpr float kRightMargin = 200.0f;

} // namespace

void CDebugOverlay::Render(vx::graphics::CRenderer& renderer)
{
    if (vx::fs::CApplicationInfo::Instance().GetDebug() <= 0)
        return;
    if (!m_Font)
    {
        m_Font = g_FontsFactory ? g_FontsFactory->GetFont(OverlayFont) : nullptr;
        return;
    }
    ++m_Frames;
    vx::core::CTimeSystem& time = vx::core::CTimeSystem::Instance();
    if (!m_Timer.Get())
    {
        m_Timer.Reset(time.CreateTimer(&time.GetRootGroup()));
        m_SampleTime = m_Timer->GetTotal();
    }
    const int32_t now = m_Timer->GetTotal();
    // The count is shown as it stands, not divided by the elapsed time: 61 frames over 1010 ms
    // show as 61. Until the first sample ends, 0 is shown.
    if (now - m_SampleTime > kSampleMs)
    {
        m_ShownFrameRate = m_Frames;
        m_Frames = 0;
        m_SampleTime = now;
    }
    const uint32_t textureMiB = g_GraphicsFactory ? g_GraphicsFactory->GetUsedMemory() >> 20 : 0;
    char16_t text[256];
    vx::misc::FormatWideString(text, std::size(text), u"%d %d", m_ShownFrameRate, static_cast<int>(textureMiB));

    // Opaque green on no background: the text renderer fills any background colour but (0, 0, 0, 0).
    const vx::core::CColor green(0, 255, 0, 255);
    const vx::core::CColor none(0, 0, 0, 0);
    renderer.PushTransform();
    renderer.SetTransform(vx::core::CMatrix3::Scaling(kScale, kScale));
    // The scale applies to the position too, hence the doubled width: for 1024 the text starts at
    // 2 * 1024 - 200 = 1848 units, which is 924 on the virtual screen.
    renderer.DrawText(*m_Font, text, 2.0f * static_cast<float>(renderer.m_SourceWidth) - kRightMargin, 0.0f,
                        green, none);
    renderer.PopTransform();
}

} // namespace game
