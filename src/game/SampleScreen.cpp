/*
 * Draws an opening scene of a background, an animated clip and a windmill, with a modal dialog on
 * top. The constructor loads the clip, Open starts the sounds and the dialog, and OnUpdate
 * advances the clip before the window's own update. Render works the layout out from the
 * renderer's source width at each call, so the scene stays centred when that width changes.
 */
#include "SampleScreen.h"

#include "SampleDialog.h"

#include "vx/graphics/Renderer.h"
#include "vx/gui/GuiFactory.h"
#include "vx/gui/GuiHost.h"
#include "vx/sound/BaseAudioManager.h"

namespace game
{
namespace
{

const vx::IdString kBackgroundId("bg_meadow");
const vx::IdString kWindmillId("windmill");
const vx::IdString kMeadowId("meadow");

} // namespace

CSampleScreen::CSampleScreen(vx::core::CTimeSystem& time)
    : m_Background(kBackgroundId), m_Windmill(kWindmillId), m_Meadow(time)
{
    m_Meadow.Load(kMeadowId);
}

void CSampleScreen::Open()
{
    CWindow::Open();
    if (vx::sound::CBaseAudioManager* audio = g_AudioManager)
        for (const char* sound : {kThemeId, kBirdsId})
            audio->PlaySound(vx::IdString(sound), -2.0f, -2.0f, -2, -2, -2.0f);
    const vx::misc::CPtr<vx::gui::CWindow> dialog = new CSampleDialog();
    // Without a factory or the layout the screen stays open with no dialog.
    if (!g_GuiFactory || !g_GuiFactory->LoadWindow(CSampleDialog::LayoutId, dialog.Get()))
        return;
    // Only X is centred, Y keeps its value: a dialog 1000 wide on a screen of 2732 gets X = 866.
    if (const vx::gui::IGuiHost* host = vx::gui::GetGuiHost())
        dialog->SetPosition((host->GetVirtualScreenSize().X - dialog->GetSize().X) / 2, dialog->GetPosition().Y);
    ShowModal(dialog);
}

void CSampleScreen::OnUpdate()
{
    m_Meadow.Update();
    CWindow::OnUpdate();
}

vx::graphics::CFloatRect CSampleScreen::BackgroundRect(float sourceWidth)
{
    // A width of 2048 gives (2048 - 2732) / 2 = -342, so the background reaches 342 units past
    // each side.
    return {(sourceWidth - kBackgroundWidth) / 2, 0.0f, kBackgroundWidth, kBackgroundHeight};
}

vx::graphics::CFloatRect CSampleScreen::WindmillRect(float sourceWidth)
{
    return {sourceWidth / 2 + kWindmill.m_X, kWindmill.m_Y, kWindmill.m_Width, kWindmill.m_Height};
}

void CSampleScreen::Render(vx::graphics::CRenderer& renderer)
{
    const float sourceWidth = static_cast<float>(renderer.m_SourceWidth);
    const vx::graphics::CFloatRect background = BackgroundRect(sourceWidth);
    m_Background.Draw(renderer, background, m_Background.m_Transform);
    // The meadow's design rectangle lies on the background at the background's scale.
    const float* design = m_Meadow.GetDesignRect();
    // Half the design width and height are added to its corner, so this is the rectangle's centre.
    // It is set before the clip's Render because background.m_X follows the source width.
    m_Meadow.m_Position = {background.m_X + design[0] + design[2] / 2, background.m_Y + design[1] + design[3] / 2};
    m_Meadow.Render(renderer);
    // Drawn after the clip, so the windmill lies over it where they overlap.
    m_Windmill.Draw(renderer, WindmillRect(sourceWidth), m_Windmill.m_Transform);
    // The welcome dialog and its tool-tip over the meadow.
    CWindow::Render(renderer);
}

} // namespace game
