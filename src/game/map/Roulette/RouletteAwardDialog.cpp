/*
 * Shows what a roulette spin has won as a modal dialog with a row of pictures and counts. The
 * static Open builds the dialog, loads its layout and one entry per prize through Setup, then
 * hands it to the parent. The prize is copied, so the caller's object need not outlive the call.
 * Both closing buttons lead to Dismiss, which notifies the parent before the hide effect runs.
 */
#include "map/Roulette/RouletteAwardDialog.h"

#include "Common/UI/Widget.h"
#include "Misc/GameTexts.h"

#include "vx/gui/GuiFactory.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/LabelWidget.h"
#include "vx/gui/PushBehaviour.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"

namespace game
{
namespace
{

const vx::IdString s_Items("items");

} // namespace

const vx::IdString CRouletteAwardDialog::LayoutId("roulette_award_dialog");
const vx::IdString CRouletteAwardDialog::CRouleteWinWidget::TemplateId("roll_win_item");

CRouletteAwardDialog::CRouleteWinWidget::CRouleteWinWidget()
    : vx::gui::CWidget(vx::IdString(), 0, 0, AnchorLeft | AnchorTop)
{
}

void CRouletteAwardDialog::CRouleteWinWidget::Show(int32_t count, const vx::IdString& image)
{
    if (auto* const picture = FindDescendantAs<vx::gui::CImageWidget>(*this, vx::IdString("image")))
        picture->SetImage(image);
    if (auto* const value = FindDescendantAs<vx::gui::CLabelWidget>(*this, vx::IdString("value")))
        value->SetText(ToWString(count));
}

void CRouletteAwardDialog::Open(const CRoulettePrize& prize, CWindow& parent)
{
    const vx::misc::CPtr<CRouletteAwardDialog> dialog = new CRouletteAwardDialog(prize);
    // The layout is loaded first, because centring needs the dialog's final size.
    dialog->Setup();
    parent.CenterWidget(*dialog, parent);
    parent.ShowModal(dialog);
}

CRouletteAwardDialog::CRouletteAwardDialog(const CRoulettePrize& prize) : m_Prize(prize) {}

void CRouletteAwardDialog::Setup()
{
    if (!g_GuiFactory || !g_GuiFactory->LoadWindow(LayoutId, this))
        VX_LOG("game", vx::misc::LogError, "The roulette's prize dialog layout '%s' is missing", LayoutId.CStr());
    CWindow::Setup();
    ArrangeWholeBox(*this);
    // Setup may run again, and entries of an earlier layout must not count towards the new row's
    // width.
    m_Row.clear();
    if (vx::gui::CWidget* const items = GetWidget<vx::gui::CWidget>(s_Items))
        items->SetPosition((GetSize().X - items->GetSize().X) * 0.5f, items->GetPosition().Y);
    for (const CRoulettePrize::SEntry& entry : m_Prize.m_Entries)
        AddWinItem(entry.m_Count, entry.m_Image);
}

void CRouletteAwardDialog::AddWinItem(int32_t count, const vx::IdString& image)
{
    vx::gui::CWidget* const items = GetWidget<vx::gui::CWidget>(s_Items);
    if (!items)
        return;
    const vx::misc::CPtr<CRouleteWinWidget> entry = new CRouleteWinWidget();
    if (!entry->LoadFromTemplate(CRouleteWinWidget::TemplateId))
        VX_LOG("game", vx::misc::LogError, "The roulette's prize entry template '%s' is missing",
               CRouleteWinWidget::TemplateId.CStr());
    entry->Show(count, image);
    items->AddChild(entry);
    m_Row.push_back(entry);
    // The first entry's width stands for all, as they share one template. With "items" 300 wide
    // and entries 80 wide, two entries start at 70 and sit at 70 and 150; a third shifts the row
    // to 30, 110 and 190. A row wider than "items" starts at a negative x and overhangs both sides
    // equally.
    const float width = m_Row.front()->GetSize().X;
    const float x0 = (items->GetSize().X - width * static_cast<float>(m_Row.size())) * 0.5f;
    for (size_t m = 0; m < m_Row.size(); ++m)
        m_Row[m]->SetPosition(x0 + width * static_cast<float>(m), m_Row[m]->GetPosition().Y);
}

void CRouletteAwardDialog::Open()
{
    CWindow::Open();
    RunEffect(CreateShowEffect(nullptr), [this] { OnAppearFinished(); });
}

void CRouletteAwardDialog::Dismiss()
{
    // A second press during the hide effect stops here, so the parent is notified once.
    if (m_Closing)
        return;
    m_Closing = true;
    if (vx::gui::CWindow* const parent = GetParentWindow())
        parent->OnEvent(EventUpdateValues, nullptr);
    CloseWithEffect(FinishedCallback());
}

void CRouletteAwardDialog::OnEvent(std::string_view name, vx::gui::CWidget* sender)
{
    // Other events end here and are not passed to the base.
    if (name != vx::gui::CPushBehaviour::EventPressed || !sender)
        return;
    const std::string_view id = sender->GetId().Text();
    if (id == "ok" || id == "close")
        Dismiss();
}

} // namespace game
