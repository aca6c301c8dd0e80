/*
 * Puts a widget through updates, a click and a drawn frame on the recording device, so that a
 * sweep can try it with altered numbers.
 */
#include "GamePackSweep.h"

#include "GameWidgetKinds.h"

#include "support/TextFiles.h"

#include "vx/graphics/D3D9Batcher.h"
#include "vx/gui/BaseWidget.h"
#include "vx/misc/FloatToInt.h"

namespace game::test
{

CGamePackSweep::CGamePackSweep() : CGamePackFixture("en", 960, 540, vx::platform::gfx::Backend::Recording)
{
    EXPECT_TRUE(m_Info.Merge(vx::test::ReadXmlBody(VX_DATA_SOURCE "/main/config/config.xml")));
    game::RegisterGameWidgets();
    m_Renderer.DisableAspectKeeping();
    m_Renderer.SetSourceSize(1920, 1080);
}

void CGamePackSweep::Exercise(vx::gui::CBaseWidget& widget)
{
    widget.Update();
    const vx::core::CVector2 size = widget.GetSize();
    // Altered data can make a size too large for an integer, so the halves are clamped while
    // converting.
    const vx::gui::CBaseWidget::Point centre{vx::misc::SaturateToInt32(size.X / 2, 0),
                                             vx::misc::SaturateToInt32(size.Y / 2, 0)};
    for (const bool listener : {false, true})
        widget.OnMouseDown(centre, 0, 0, listener);
    for (const bool listener : {false, true})
        widget.OnMouseUp(centre, 0, 0, listener);
    // Moves the clock on so that the second update comes at a later time than the click.
    vx::core::CTimeSystem::Instance().Advance();
    widget.Update();
    if (m_Renderer.BeginFrame())
    {
        widget.Draw(m_Renderer);
        m_Renderer.GetBatcher().EndScene();
    }
    // Keeps the records from piling up over many calls.
    m_Graphics.Recording().ClearRecords();
}

} // namespace game::test
