/*
 * Fills one bonus row from the current profile's shop and turns presses on its buttons into events
 * for the windows around it. Loading keeps raw pointers to the labels and the highlight; a later
 * refresh writes through them and looks the two buttons up again. The shop item is fetched by type
 * at each read, so the row holds no count of its own. A press goes to the nearest window above the
 * row, and for the apply button also to that window's parent.
 */
#include "Game/UI/BonusWidget.h"

#include "Common/UI/LabelExtWidget.h"
#include "Game/UI/BonusDialog.h"
#include "Game/UI/GameWindow.h"
#include "Misc/GameTexts.h"
#include "Shop/Shop.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include "vx/gui/ButtonWidget.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/PushBehaviour.h"
#include "vx/gui/Window.h"
#include "vx/misc/Assert.h"
#include "vx/misc/TextConversion.h"

#include <array>

namespace game
{
namespace
{

using vx::gui::CBaseWidget;

const vx::IdString s_Count("count");
const vx::IdString s_Caption("caption");
const vx::IdString s_Description("description");
const vx::IdString s_Highlight("highlight");
const vx::IdString s_Icon("icon");
const vx::IdString s_Apply("apply_button");
const vx::IdString s_Roulette("roulette_button");

// The dialog's picture of each bonus type.
constexpr std::array<const char*, 6> s_IconImages{
    "bonus_car_description",   "bonus_ground_description", "bonus_bear_description",
    "bonus_meet_description",  "bonus_house_description",  "bonus_animal_description",
};

// Null without a current profile, so callers test the result before they read from it.
const CShopBonusItem* FindBonusItem(int type)
{
    CProfile* const profile = CProfileManager::Instance().GetCurrentProfile();
    return profile ? profile->GetShop().GetBonusItem(type) : nullptr;
}

// The child of that id as a T; null, after the assertion of the text, when missing or of another kind.
template <typename T> T* FindRowPart(const CBaseWidget& row, const vx::IdString& id, const char16_t* cast,
                                  const char16_t* member)
{
    // The cast of a null pointer gives null, so a missing child needs no test of its own here.
    T* const part = dynamic_cast<T*>(row.FindChild(id, true).Get());
    VX_ASSERT_MSG(part, cast);
    VX_ASSERT_MSG(part, member);
    return part;
}

// Shown and enabled, or hidden and disabled.
void SetOn(CBaseWidget* widget, bool on)
{
    // Callers hand lookup results straight in, so null has to be accepted.
    if (!widget)
        return;
    constexpr uint32_t flags = CBaseWidget::FlagHidden | CBaseWidget::FlagDisabled;
    on ? widget->ClearFlags(flags) : widget->SetFlags(flags);
}

// The window the row is in: the bonus dialog, whose parent is the level window.
vx::gui::CWindow* OwningWindow(const CBaseWidget& row)
{
    // The walk starts above the row and stops at the nearest window, passing over plain widgets on
    // the way.
    for (CBaseWidget* widget = row.m_Parent; widget; widget = widget->m_Parent)
        if (auto* const window = dynamic_cast<vx::gui::CWindow*>(widget))
            return window;
    return nullptr;
}

} // namespace

const vx::IdString CBonusWidget::TemplateId("bonus_widget");

CBonusWidget::CBonusWidget(int bonusType) : m_BonusType(bonusType) {}

void CBonusWidget::LoadFromXml(const vx::core::CSettingsGroup& group, const vx::core::CSettingsGroup& templates)
{
    // The base goes first: the lookups below search the children it creates.
    vx::gui::CWidget::LoadFromXml(group, templates);
    constexpr char16_t labelCast[] = u"dynamic_cast<CLabelExtWidget*>(__widget.get())";
    constexpr char16_t imageCast[] = u"dynamic_cast<vx::gui::CImageWidget*>(__widget.get())";
    m_CounterLabel = FindRowPart<CLabelExtWidget>(*this, s_Count, labelCast, u"m_CounterLabel");
    m_Caption = FindRowPart<CLabelExtWidget>(*this, s_Caption, labelCast, u"m_Caption");
    m_Description = FindRowPart<CLabelExtWidget>(*this, s_Description, labelCast, u"m_Description");
    m_Highlight = FindRowPart<vx::gui::CImageWidget>(*this, s_Highlight, imageCast, u"m_Highlight");
    // The highlight starts off whatever the count is. The two buttons are not touched here; only
    // Refresh matches them to the count.
    SetOn(m_Highlight, false);
    if (auto* const icon = FindRowPart<vx::gui::CImageWidget>(*this, s_Icon, imageCast, u"image"))
    {
        // With six pictures the types 0 to 5 are known. A type of -1 or 6 would index outside the
        // array, so it skips SetImage.
        const bool known = m_BonusType >= 0 && m_BonusType < static_cast<int>(s_IconImages.size());
        if (known)
            icon->SetImage(vx::IdString(s_IconImages[static_cast<size_t>(m_BonusType)]));
        icon->GetImage().Reset();
    }
    if (m_CounterLabel)
        m_CounterLabel->SetText(ToWString(GetCount()));
    // Without an item the caption and the description keep the text they had after the base's
    // load, while the counter shows 0.
    const CShopBonusItem* const item = FindBonusItem(m_BonusType);
    if (m_Caption && item)
        m_Caption->SetText(vx::misc::Utf8ToWide(item->m_Name));
    if (m_Description && item)
        m_Description->SetText(vx::misc::Utf8ToWide(item->m_Description));
}

int CBonusWidget::GetCount() const
{
    const CShopBonusItem* const item = FindBonusItem(m_BonusType);
    return item ? item->m_Count : 0;
}

void CBonusWidget::Refresh()
{
    auto* const apply = dynamic_cast<vx::gui::CButtonWidget*>(FindChild(s_Apply, true).Get());
    VX_ASSERT_MSG(apply, u"dynamic_cast<vx::gui::CButtonWidget*>(__widget.get())");
    VX_ASSERT_MSG(apply, u"applyButton");
    auto* const roulette = dynamic_cast<vx::gui::CButtonWidget*>(FindChild(s_Roulette, true).Get());
    VX_ASSERT_MSG(roulette, u"dynamic_cast<vx::gui::CButtonWidget*>(__widget.get())");
    VX_ASSERT_MSG(roulette, u"rouletteButton");
    const int count = GetCount();
    if (m_CounterLabel)
        m_CounterLabel->SetText(ToWString(count));
    // The two conditions are exact opposites, so one button shows at a time: a count of 0 gives
    // the roulette button alone, a count of 1 the apply button and the highlight.
    SetOn(m_Highlight, count >= 1);
    SetOn(apply, count >= 1);
    SetOn(roulette, count < 1);
}

void CBonusWidget::OnEvent(std::string_view name, vx::gui::CWidget* sender)
{
    // A press without a sender also goes to the base, since the id is read from the sender below.
    if (name != vx::gui::CPushBehaviour::EventPressed || !sender)
    {
        vx::gui::CWidget::OnEvent(name, sender);
        return;
    }
    const vx::core::CSettingsKey id = sender->GetId();
    vx::gui::CWindow* const dialog = OwningWindow(*this);
    if (id.Equals(s_Apply))
    {
        // The level window outlives the closing dialog: it holds the dialog as its modal window.
        vx::misc::CPtr<vx::gui::CWindow> level(dialog ? dialog->GetParentWindow() : nullptr);
        // The level window was taken from the dialog before this event, so it is not looked up
        // through a dialog that is already closing.
        if (dialog)
            dialog->OnEvent(CBonusDialog::EventClose, this);
        // With a parent of another kind, or none, the cast gives null and the press only closes
        // the dialog.
        if (auto* const window = dynamic_cast<CGameWindow*>(level.Get()))
            window->ApplyBonus(m_BonusType);
    }
    else if (id.Equals(s_Roulette))
    {
        // The row passes itself as the sender, not the pressed button, so the dialog receives the
        // widget that knows the bonus type.
        if (dialog)
            dialog->OnEvent(CBonusDialog::EventShowRoulette, this);
    }
}

} // namespace game
