/*
 * Fills the sample progress bar once the layout is loaded and opens a second window of widget
 * samples over the dialog. A press on "more" is handled here, while other events go to the base
 * class, which closes the dialog on "ok".
 */
#include "MainMenu/SampleDialog.h"

#include "vx/gui/GuiFactory.h"
#include "vx/gui/GuiHost.h"
#include "vx/gui/ProgressBarWidget.h"

namespace game
{

const vx::IdString CSampleDialog::LayoutId("sample_dialog");
const vx::IdString CSampleDialog::OkId("ok");
const vx::IdString CSampleDialog::MoreId("more");
const vx::IdString CSampleDialog::WidgetsLayoutId("sample_widgets");
const vx::IdString CSampleDialog::WidgetsCloseId("close");
const vx::IdString CSampleDialog::ProgressId("harvest");

void CSampleDialog::OnLoaded()
{
    if (auto* bar = dynamic_cast<vx::gui::CProgressBarWidget*>(FindChild(ProgressId, true).Get()))
        bar->SetValue(kProgress);
}

void CSampleDialog::OnEvent(std::string_view name, vx::gui::CWidget* sender)
{
    if (IsPressOf(name, sender, MoreId))
        ShowWidgets();
    else
        CCloseOnPressWindow::OnEvent(name, sender);
}

void CSampleDialog::ShowWidgets()
{
    const vx::misc::CPtr<vx::gui::CWindow> widgets = new CCloseOnPressWindow(WidgetsCloseId);
    // Without a factory or the layout nothing is shown and the dialog stays as it was.
    if (!g_GuiFactory || !g_GuiFactory->LoadWindow(WidgetsLayoutId, widgets.Get()))
        return;
    // Its layout places it on the screen; a modal window's position is its parent's frame.
    const vx::core::CVector2 dialog = GetAbsolutePosition(true);
    float x = widgets->GetPosition().X;
    if (const vx::gui::IGuiHost* host = vx::gui::GetGuiHost())
        x = (host->GetVirtualScreenSize().X - widgets->GetSize().X) / 2;
    // Turns screen coordinates into the dialog's own. On a screen 1000 wide a window 600 wide gets
    // x = 200; with the dialog at 150 it is placed at 50.
    widgets->SetPosition(x - dialog.X, widgets->GetPosition().Y - dialog.Y);
    ShowModal(widgets);
}

} // namespace game
