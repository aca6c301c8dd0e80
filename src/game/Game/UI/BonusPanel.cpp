/*
 * Drives the bonus buttons of a level window and the timed activation that a press starts. Setup
 * finds the widgets and fills the type-to-button map that the other methods use. OnCommand routes
 * a press to ApplyBonus, which pauses the level, starts the clip and notes its end time. OnUpdate
 * compares that time with the window's clock and calls OnBonusApplied, which applies the bonus,
 * spends the unit and resumes the level. m_Applying and m_PendingBonus carry the state between
 * these calls.
 */
#include "Game/UI/BonusPanel.h"

#include "Common/UI/ClipDuration.h"
#include "Common/UI/ToolTips/BonusToolTipWidget.h"
#include "Core/GameEvents.h"
#include "Core/UiEvents.h"
#include "Game/LevelObjects.h"
#include "Game/LevelView.h"
#include "Game/UI/BonusDialog.h"
#include "Game/UI/GameWindow.h"
#include "Misc/ClipEdits.h"
#include "Misc/GameTexts.h"
#include "Shop/Shop.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include "vx/core/TimeGroup.h"
#include "vx/gui/ButtonWidget.h"
#include "vx/gui/ClipWidget.h"
#include "vx/gui/LabelWidget.h"
#include "vx/gui/PushBehaviour.h"
#include "vx/misc/Assert.h"
#include "vx/misc/TextConversion.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace game
{
namespace
{

struct SBonusButton
{
    int m_Type;
    const char* m_Id;
    const char16_t* m_Entry; // the map entry an assertion names
};

// Setup and FindButtonType both walk this table, so an id changed here changes for both. A seventh
// entry would not compile, while a left-out one would leave a null id at the end.
constexpr std::array<SBonusButton, CBonusPanel::BonusCount> s_Buttons{{
    {CLevelObjects::INSTANT_TRANSPORT, "car_buff_button", u"m_Bonuses[INSTANT_TRANSPORT]"},
    {CLevelObjects::INSTANT_GRASS, "ground_buff_button", u"m_Bonuses[INSTANT_GRASS]"},
    {CLevelObjects::INSTANT_CAGE, "bear_buff_button", u"m_Bonuses[INSTANT_CAGE]"},
    {CLevelObjects::INSTANT_PRODUCTS, "meet_buff_button", u"m_Bonuses[INSTANT_PRODUCTS]"},
    {CLevelObjects::INSTANT_FACTORIES, "house_buff_button", u"m_Bonuses[INSTANT_FACTORIES]"},
    {CLevelObjects::IMMORTAL_ANIMALS, "animal_buff_button", u"m_Bonuses[IMMORTAL_ANIMALS]"},
}};

const vx::IdString s_PanelId("bonuses_container");
const vx::IdString s_ClipId("booster_ef");
const vx::IdString s_PathId("path");
const vx::IdString s_ObjectId("object");
constexpr std::string_view s_DialogButton = "bonuses_button";

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    // Both ranges are passed with their ends, so texts of different length compare as unequal
    // instead of being read past the shorter one.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y)
                      {
                          // The casts matter because tolower is undefined for negative values
                          // other than EOF, which a plain char can hold.
                          return std::tolower(static_cast<unsigned char>(x)) ==
                                 std::tolower(static_cast<unsigned char>(y));
                      });
}

// The bonus item of the type in the current profile's shop; null without a profile.
CShopBonusItem* FindBonusItem(int type)
{
    // The profile is asked for at every call, so counts and texts come from whichever one is
    // current at that moment.
    CProfile* const profile = CProfileManager::Instance().GetCurrentProfile();
    return profile ? profile->GetShop().GetBonusItem(type) : nullptr;
}

vx::core::CVector2 CentreOf(const vx::gui::CWidget& widget)
{
    // A widget at (100, 40) with size 60 by 20 has its centre at (130, 50).
    const vx::core::CVector2 position = widget.GetAbsolutePosition(false);
    const vx::core::CVector2& size = widget.GetSize();
    return {position.X + size.X * 0.5f, position.Y + size.Y * 0.5f};
}

} // namespace

CBonusPanel::CBonusPanel(CGameWindow& window, CLevelView& level) : m_Window(window), m_Level(level) {}

void CBonusPanel::Setup()
{
    // The panel: parked one width to the left of its laid-out place.
    const vx::misc::CPtr<vx::gui::CWidget> panel = m_Window.FindChild(s_PanelId, true);
    m_WidgetPanelBonuses = panel.Get();
    VX_ASSERT_MSG(m_WidgetPanelBonuses, u"m_WidgetPanelBonuses");
    if (m_WidgetPanelBonuses)
    {
        // A panel laid out at x 20 with width 200 is parked at x -180. The shift starts from the
        // current position, so a second Setup without a freshly loaded layout would move it by
        // another width.
        const vx::core::CVector2 at = m_WidgetPanelBonuses->GetPosition();
        m_WidgetPanelBonuses->SetPosition(at.X - m_WidgetPanelBonuses->GetSize().X, at.Y);
    }

    // The activation's clip: hidden and disabled until a bonus is applied.
    const vx::misc::CPtr<vx::gui::CWidget> clip = m_Window.FindChild(s_ClipId, true);
    m_BonusApplyClipWidget = dynamic_cast<vx::gui::CClipWidget*>(clip.Get());
    VX_ASSERT_MSG(!clip || m_BonusApplyClipWidget, u"dynamic_cast<vx::gui::CClipWidget*>(__widget.get())");
    VX_ASSERT_MSG(m_BonusApplyClipWidget, u"m_BonusApplyClipWidget");
    if (m_BonusApplyClipWidget)
        m_BonusApplyClipWidget->SetFlags(vx::gui::CBaseWidget::FlagHidden | vx::gui::CBaseWidget::FlagDisabled);

    // The buttons with their counts and tool tips.
    m_Bonuses.clear();
    for (const SBonusButton& entry : s_Buttons)
    {
        // A button that is missing or of another kind is asserted and stays out of the map, so the
        // loops over m_Bonuses meet no null pointer.
        const vx::misc::CPtr<vx::gui::CWidget> found = m_Window.FindChild(vx::IdString(entry.m_Id), true);
        auto* const button = dynamic_cast<vx::gui::CButtonWidget*>(found.Get());
        VX_ASSERT_MSG(button, entry.m_Entry);
        if (button)
            m_Bonuses[entry.m_Type] = button;
    }
    for (const auto& [type, button] : m_Bonuses)
        UpdateBonusButton(type);
    for (const auto& [type, button] : m_Bonuses)
        AttachToolTip(type, *button);
}

void CBonusPanel::AttachToolTip(int type, vx::gui::CButtonWidget& button)
{
    const vx::misc::CPtr<CBonusToolTipWidget> tip = new CBonusToolTipWidget();
    // Without a profile or an item the tip is still attached, but with no text set here.
    if (const CShopBonusItem* item = FindBonusItem(type))
        tip->SetText(vx::misc::Utf8ToWide(item->m_Description)).SetTitle(vx::misc::Utf8ToWide(item->m_Name));
    // A detached button reads as size 0, which puts the tip point on its corner. Only the button's own
    // watcher asks for the point, so the button outlives every call; holding it here would make a cycle
    // (button, watcher, tip, button) that outlives the window.
    tip->m_TipPointSource = [target = &button]
    {
        // The size is read when the point is asked for, not when the tip is attached. For a button
        // of 80 by 40 the point is (40, 10): centred across, a quarter of the way down.
        const vx::core::CVector2& size = target->GetSize();
        return vx::core::CVector2{size.X * 0.5f, size.Y * 0.25f};
    };
    tip->Attach(nullptr, &button, nullptr, &m_Window);
}

bool CBonusPanel::OnCommand(std::string_view name, vx::gui::CWidget* sender)
{
    if (name != vx::gui::CPushBehaviour::EventPressed || !sender)
        return false;
    const vx::core::CSettingsKey id = sender->GetId();
    // This id must match exactly, while the bonus buttons' ids are compared without case.
    if (id.Text() == s_DialogButton)
    {
        if (!m_Applying)
            CBonusDialog::Show(m_Window);
        // The press counts as handled even when an activation in progress keeps the dialog from
        // opening.
        return true;
    }
    const int type = FindButtonType(vx::IdString(id.Text()));
    if (type < 0)
        return false;
    // True is returned whether or not the bonus starts, because the press belonged to the panel
    // either way.
    ApplyBonus(type);
    return true;
}

int CBonusPanel::FindButtonType(const vx::IdString& id) const
{
    for (const SBonusButton& entry : s_Buttons)
        if (EqualsNoCase(id.CStr(), entry.m_Id))
            return entry.m_Type;
    return -1;
}

void CBonusPanel::OnUpdate()
{
    // With the clock at 5000 and a clip of 1500, m_DelayEnd is 6500 and the first update at or
    // after that ends the activation. Without a clock both sides are 0, so the next update ends
    // it.
    if (m_Applying && Now() >= m_DelayEnd)
        OnBonusApplied();
}

int32_t CBonusPanel::Now() const
{
    const vx::core::CTimeGroup* const clock = m_Window.GetTimeGroup();
    return clock ? clock->GetTotal() : 0;
}

vx::gui::CButtonWidget* CBonusPanel::GetButton(int type) const
{
    const auto found = m_Bonuses.find(type);
    return found != m_Bonuses.end() ? found->second : nullptr;
}

void CBonusPanel::UpdateBonusButton(int type)
{
    vx::gui::CButtonWidget* const button = GetButton(type);
    VX_ASSERT_MSG(button, u"m_Bonuses.find(_type) != m_Bonuses.end()");
    if (!button)
        return;
    const CShopBonusItem* const item = FindBonusItem(type);
    // No profile or no item counts as owning nothing, which shows 0 and disables the button.
    const int count = item ? item->m_Count : 0;
    if (const vx::misc::CPtr<vx::gui::CLabelWidget>& label = button->GetLabel())
        label->SetText(ToWString(count));
    button->SetDisabled(count <= 0);
}

void CBonusPanel::UpdateAllButtons()
{
    // Walks only the buttons that were found, so the assertion in UpdateBonusButton does not fire
    // for one the layout lacks.
    for (const auto& [type, button] : m_Bonuses)
        UpdateBonusButton(type);
}

void CBonusPanel::ApplyBonus(int type)
{
    // Both refusals come before any state changes, so a rejected request leaves a running
    // activation and the pause as they are.
    if (!m_Level.CanApplyBonus(type))
        return;
    CShopBonusItem* const item = FindBonusItem(type);
    if (!item || item->m_Count <= 0)
        return;
    // Overwriting the pending item is what drops an earlier activation. Its unit needs no return,
    // since units are spent only in OnBonusApplied.
    m_PendingBonus = item;
    // An activation still running gives way; its pause serves this one.
    if (!m_Applying)
        m_Level.SetPaused(true);
    if (m_WidgetPanelBonuses)
        m_WidgetPanelBonuses->SetFlags(vx::gui::CBaseWidget::FlagDisabled);
    // Stays 0 when there is no clip, so the activation then ends at the next update.
    int32_t duration = 0;
    if (m_BonusApplyClipWidget)
    {
        m_BonusApplyClipWidget->ClearFlags(vx::gui::CBaseWidget::FlagHidden | vx::gui::CBaseWidget::FlagDisabled);
        vx::anim::CClip& clip = m_BonusApplyClipWidget->m_Clip;
        if (const vx::gui::CButtonWidget* button = GetButton(type))
        {
            // The path's ends are needed in scene coordinates, so both screen points are
            // converted. In a window of 1024 by 768 the far end starts out as (512, 384).
            const vx::core::CVector2 from = CentreOf(*button);
            const vx::core::CVector2& size = m_Window.GetSize();
            SetClipPathEnds(clip, m_Level.ScreenToScene(from.X, from.Y),
                            m_Level.ScreenToScene(size.X * 0.5f, size.Y * 0.5f), s_PathId);
        }
        // An item without a picture leaves the clip its own.
        if (const vx::IdString image = item->GetImage(); !image.IsEmpty())
            ReplaceClipImage(clip, s_ObjectId, image);
        // From its beginning: every object stopped, then started, last to first.
        clip.Stop();
        clip.Play();
        // Measured after the path and the picture are replaced, so it is the duration of the clip
        // as edited.
        duration = GetClipDuration(clip);
    }
    // Without the clock "game" the activation ends at the next frame.
    m_DelayEnd = Now() + (m_Window.GetTimeGroup() ? duration : 0);
    m_Applying = true;
    // Raised last, when the end time and m_Applying are set, so a listener that asks IsApplying
    // gets true.
    CGameEvents::Instance().GetUiEvents().LevelBonusApplied.Raise(&m_Window);
}

void CBonusPanel::OnBonusApplied()
{
    if (m_WidgetPanelBonuses)
        m_WidgetPanelBonuses->ClearFlags(vx::gui::CBaseWidget::FlagDisabled);
    if (m_BonusApplyClipWidget)
        m_BonusApplyClipWidget->SetFlags(vx::gui::CBaseWidget::FlagHidden | vx::gui::CBaseWidget::FlagDisabled);
    // The item moves to a local and the field is cleared before the level acts, so no pending
    // bonus is left behind while the effect runs.
    CShopBonusItem* const item = m_PendingBonus;
    m_PendingBonus = nullptr;
    // A bonus whose last unit went during the activation acts on nothing.
    if (item && item->m_Count > 0)
    {
        // The duration is stored under the bonus's type before ApplyBonus runs, so it is already
        // in place when the level applies the effect.
        m_Level.TimedBonuses()[item->m_BonusType] = item->m_Duration;
        m_Level.ApplyBonus(item->m_BonusType);
        item->Use();
    }
    // Comes after Use, so the label shows what is left; when the last unit has gone, the button is
    // disabled.
    if (item)
        UpdateBonusButton(item->m_BonusType);
    // Reached on every path, even when no bonus was applied, so the pause taken in ApplyBonus is
    // always given back.
    m_Level.SetPaused(false);
    m_Applying = false;
}

} // namespace game
