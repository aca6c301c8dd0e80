/*
 * Runs a spin from the button press to the paid prize. Spin() takes a token and starts the reels,
 * each reel reports to OnReelStopped(), and OnUpdate() calls FinishSpin() once all three are at
 * rest. The prize is granted there and then kept in m_PendingPrize until ShowPrize() opens the
 * dialog, after a delay or at once for a cheat. Between them m_Rolling and m_PendingPrize block
 * another spin, closing and award messages. RefreshLabels() brings the numbers and the roll button
 * in line with the profile whenever these change.
 */
#include "map/Roulette/RouletteWindow.h"

#include "Awards/Awards.h"
#include "Common/UI/ToolTips/BonusToolTipWidget.h"
#include "Common/UI/ToolTips/MouseMoveWatcherWidget.h"
#include "Common/UI/ToolTips/SimpleToolTipWidget.h"
#include "Common/UI/Widget.h"
#include "Core/GameEvents.h"
#include "Core/UiEvents.h"
#include "Misc/GameMath.h"
#include "Shop/ShopBonusItem.h"
#include "map/Roulette/RouletteAwardDialog.h"
#include "map/Roulette/RouletteConfig.h"
#include "map/Roulette/RoulettePurse.h"
#include "map/Roulette/RouletteRollWidgetBase.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include "qe/actions/DelayAction.h"
#include "vx/gui/ButtonWidget.h"
#include "vx/gui/GuiFactory.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/PushBehaviour.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"
#include "vx/misc/TextConversion.h"
#include "vx/res/factories/StringsFactory.h"
#include "vx/sound/BaseAudioManager.h"

#include <string>
#include <utility>

namespace game
{
namespace
{

constexpr std::string_view s_CheatScope = "roulette";
constexpr std::string_view s_Sync = "sync";
constexpr int32_t s_NoTokenString = 1026;
constexpr int s_BonusTypes = 6;

const vx::IdString s_RollButton("button_roll");
const vx::IdString s_CloseButton("close");
const vx::IdString s_Tokens("tokens");
const vx::IdString s_SpinSound("roulette");
const vx::IdString s_FanfareSound("fanfare_aim");
const vx::IdString s_NoTokenTipTemplate("simple_tool_tip_big");

// The index must be 0 .. 2; it is not checked.
const vx::IdString& ReelId(size_t reel)
{
    static const vx::IdString ids[3] = {vx::IdString("roll_1"), vx::IdString("roll_2"), vx::IdString("roll_3")};
    return ids[reel];
}

vx::IdString Numbered(const char* prefix, size_t n)
{
    return vx::IdString((prefix + std::to_string(n)).c_str());
}

// The records of the cheat's code, by name: R a bonus of a type below 5, drawn for each use.
std::array<std::string, 3> CheatRecordNames(int32_t code)
{
    // The upper bound is exclusive, so this yields "bonus_0" to "bonus_4".
    const auto random = [] { return "bonus_" + std::to_string(RandomRange(0, 5)); };
    const auto bonus = [](int32_t type) { return "bonus_" + std::to_string(type); };
    if (code == 0)
        return {"token", "token", "token"};
    if (code == 1)
        return {"stars", "stars", "stars"};
    // The same reversed numbering as in EvaluatePrize(): code 3 asks for three "bonus_5" and code
    // 8 for three "bonus_0".
    if (code >= 3 && code <= 8)
        return {bonus(8 - code), bonus(8 - code), bonus(8 - code)};
    if (code == 9)
        return {"token", "stars", "token"};
    if (code == 10)
        return {"token", "token", random()};
    if (code == 11)
        return {"stars", "stars", random()};
    if (code >= 12 && code <= 17)
        return {bonus(17 - code), bonus(17 - code), random()};
    if (code == 18)
        return {random(), "token", random()};
    if (code == 19)
        return {random(), "star", random()};
    // Code 20 ends here. Equal draws do no harm, because the cheat hands its code straight to
    // FinishSpin() and these records are not evaluated again.
    std::string first = random(), second = random();
    return {std::move(first), std::move(second), random()};
}

} // namespace

const vx::IdString CRouletteWindow::LayoutId("roulette_window");

CRouletteWindow* CRouletteWindow::Open(vx::gui::CWindow& parent, bool darkenParent)
{
    // Create() has to come first: the layout is loaded in it, and centring needs the window's
    // size. A window of 600 in a parent of 1000 is placed at 200.
    const vx::misc::CPtr<CRouletteWindow> window = Create(darkenParent);
    const vx::core::CVector2& outer = parent.GetSize();
    const vx::core::CVector2& inner = window->GetSize();
    window->SetPosition((outer.X - inner.X) * 0.5f, (outer.Y - inner.Y) * 0.5f);
    parent.ShowModal(window);
    return window.Get();
}

vx::misc::CPtr<CRouletteWindow> CRouletteWindow::Create(bool darkenParent)
{
    const vx::misc::CPtr<CRouletteWindow> window = new CRouletteWindow(darkenParent);
    window->Setup();
    window->ReadRollParams();
    return window;
}

CRouletteWindow::CRouletteWindow(bool darkenParent) : m_DarkenParentOnOpen(darkenParent)
{
    // The handler captures this window, so it must not outlive it; the destructor removes it under
    // the same scope name.
    CCheatEngine::Instance().SetHandler(s_CheatScope,
                                        [this](CCheatEngine::Cheat kind, int32_t value) { OnCheat(kind, value); });
}

CRouletteWindow::~CRouletteWindow()
{
    CCheatEngine::Instance().RemoveHandler(s_CheatScope);
    StopSpinSound();
}

void CRouletteWindow::Setup()
{
    // All state of an earlier layout is dropped first, since the reel and tip pointers refer to
    // widgets of that layout and the records would otherwise be kept beside new ones.
    m_Reels = {};
    m_ReelStopped = {};
    m_Rolling = false;
    m_NoTokenTip = nullptr;
    m_Items.clear();
    if (!g_GuiFactory || !g_GuiFactory->LoadWindow(LayoutId, this))
        VX_LOG("game", vx::misc::LogError, "The roulette window's layout '%s' is missing", LayoutId.CStr());
    CWindow::Setup();
    ArrangeWholeBox(*this);

    static const char16_t* const reelAssertions[3] = {u"widget1", u"widget2", u"widget3"};
    for (size_t reel = 0; reel < m_Reels.size(); ++reel)
    {
        // A child that is missing or of another kind gives null. The rest of the window accepts
        // null reels, so each use of m_Reels has to check.
        m_Reels[reel] = dynamic_cast<CRouletteRollWidgetBase*>(FindChild(ReelId(reel), true).Get());
        VX_ASSERT_MSG(m_Reels[reel], reelAssertions[reel]);
    }

    const vx::core::CSettingsGroup* const items = FindRouletteConfig(vx::IdString("roulette_items"));
    VX_ASSERT_MSG(items, u"items");
    if (items)
        m_Items = ReadRouletteItems(*items);
    for (size_t reel = 0; reel < m_Reels.size(); ++reel)
    {
        CRouletteRollWidgetBase* const widget = m_Reels[reel];
        if (!widget)
            continue;
        // The three strips are filled from the same records, so only the first reel reports a
        // short strip.
        FillStrip(*widget, reel == 0);
        widget->SetFlags(FlagHidden);
        // The callback keeps the reel's index rather than its widget, as the index also selects
        // its entries in m_Results and m_ReelStopped.
        widget->SetStopCallback([this, reel] { OnReelStopped(reel); });
    }

    AttachBonusTips();
}

void CRouletteWindow::FillStrip(CRouletteRollWidgetBase& reel, bool report) const
{
    // A strip too short to turn past the reel would never stop: it carries the records again, as often as
    // it takes (at most 64 times).
    int copies = 0;
    for (;;)
    {
        // The row count grows before the symbols are added; otherwise the new ones would exceed
        // the grid and be stacked on the last symbol.
        reel.m_Rows = static_cast<int32_t>(m_Items.size()) * (copies + 1);
        for (const CRouletteItem& item : m_Items)
            reel.AddItem(CRouletteRollItemWidget::Create(item));
        // Five records 100 high in a reel of 600 leave 400 above the last symbol, which is too
        // short. A second set makes that 900, so the loop ends with copies at 1 and the warning
        // says 2 times.
        if (m_Items.empty() || reel.CanWrap() || copies == 63)
            break;
        ++copies;
    }
    if (copies > 0 && report)
        VX_LOG("game", vx::misc::LogWarning,
               "The roulette's strip of %zu records is too short for its reels; it is repeated %d times",
               m_Items.size(), copies + 1);
}

void CRouletteWindow::AttachBonusTips()
{
    for (int type = 0; type < s_BonusTypes; ++type)
    {
        auto* const image =
            dynamic_cast<vx::gui::CImageWidget*>(FindChild(Numbered("bonus_image_", type), true).Get());
        VX_ASSERT_MSG(image, u"bonus_image");
        if (!image)
            continue;
        const vx::misc::CPtr<CBonusToolTipWidget> tip = new CBonusToolTipWidget();
        // Without a current profile there is no bonus item, and the tip is attached without text.
        if (const CShopBonusItem* const item = FindRouletteBonusItem(type))
            tip->SetText(vx::misc::Utf8ToWide(item->m_Description)).SetTitle(vx::misc::Utf8ToWide(item->m_Name));
        // The point is in the image's own coordinates, halfway across and a quarter down: (40, 20)
        // for an image of 80 by 80. It is worked out when asked for, so a later change of size is
        // followed.
        tip->m_TipPointSource = [image]
        {
            const vx::core::CVector2& size = image->GetSize();
            return vx::core::CVector2{size.X * 0.5f, size.Y * 0.25f};
        };
        tip->Attach(nullptr, image, nullptr, this);
    }
}

void CRouletteWindow::ReadRollParams()
{
    VX_ASSERT_MSG(m_RollParams.empty(), u"m_rollParams.size() == 0U");
    m_RollParams.clear();
    const vx::core::CSettingsGroup* const params = FindRouletteConfig(vx::IdString("roulette_roll_params"));
    VX_ASSERT_MSG(params, u"tag");
    // The game:: prefix is needed because the member function of the same name hides the free one.
    if (params)
        m_RollParams = game::ReadRollParams(*params);
}

void CRouletteWindow::Open()
{
    // The flag only ever switches darkening off, leaving CWindow's own setting when true, and it
    // must act before CWindow::Open().
    if (!m_DarkenParentOnOpen)
        m_DarkenParent = false;
    CWindow::Open();
    RefreshLabels();
    RunEffect(CreateShowEffect(nullptr), [this] { OnAppearFinished(); });
}

void CRouletteWindow::Dismiss()
{
    // A close request is dropped, not postponed, while the reels turn or a won prize waits for its
    // dialog.
    if (m_Rolling || m_PendingPrize)
        return;
    CloseWithEffect(FinishedCallback());
}

bool CRouletteWindow::OnKeyDown(uint32_t key, uint32_t modifiers, uint32_t keyData, bool listener)
{
    // During a spin or a pending prize this key counts as handled and does not reach CWindow.
    if (key == 'G' && (m_Rolling || m_PendingPrize))
        return true;
    return CWindow::OnKeyDown(key, modifiers, keyData, listener);
}

void CRouletteWindow::OnEvent(std::string_view name, vx::gui::CWidget* sender)
{
    if (name == vx::gui::CPushBehaviour::EventPressed)
    {
        const vx::IdString id = sender ? vx::IdString(sender->GetId().Text()) : vx::IdString();
        if (id == s_RollButton)
            Spin();
        else if (id == s_CloseButton)
            Dismiss();
    }
    else if (name == CRouletteAwardDialog::EventUpdateValues || name == s_Sync)
        RefreshLabels();
}

void CRouletteWindow::RefreshLabels()
{
    const int32_t tokens = GetRouletteTokens();
    SetLabelNumber(s_Tokens, tokens);
    ShowNoTokenTip(tokens < 1);
    // m_Rolling has to be up to date before this call. A pending prize is not considered here;
    // Spin() itself refuses a press in that case.
    EnableButton(s_RollButton, u"button", tokens >= 1 && !m_Rolling);
    for (int type = 0; type < s_BonusTypes; ++type)
    {
        const CShopBonusItem* const item = FindRouletteBonusItem(type);
        SetLabelNumber(Numbered("bonus_", type), item ? item->m_Count : 0);
    }
    // The walk begins at the parent, because this window answers the same event with
    // RefreshLabels() and would call itself without end.
    for (vx::gui::CWindow* ancestor = GetParentWindow(); ancestor; ancestor = ancestor->GetParentWindow())
        ancestor->OnEvent(s_Sync, nullptr);
}

void CRouletteWindow::ShowNoTokenTip(bool show)
{
    auto* const button = GetWidget<vx::gui::CButtonWidget>(s_RollButton);
    // m_NoTokenTip tells whether a tip exists, so repeated calls with the same argument neither
    // add a second one nor remove one twice.
    if (show && !m_NoTokenTip && button)
    {
        const vx::misc::CPtr<CSimpleToolTipWidget> tip = new CSimpleToolTipWidget(s_NoTokenTipTemplate);
        tip->SetText(g_StringsFactory ? std::u16string(g_StringsFactory->GetString(s_NoTokenString)) : u"");
        tip->Attach(nullptr, button, nullptr, this);
        m_NoTokenTip = tip.Get();
    }
    else if (!show && m_NoTokenTip)
    {
        // The watcher on the button holds the tip: both go.
        if (button)
        {
            // The loop runs over a copy, since RemoveChild() changes the button's own list of
            // children.
            const std::vector<vx::misc::CPtr<vx::gui::CWidget>> children = button->m_Children;
            for (const vx::misc::CPtr<vx::gui::CWidget>& child : children)
                if (dynamic_cast<CMouseMoveWatcherWidget*>(child.Get()))
                    button->RemoveChild(child);
        }
        m_NoTokenTip->HideTip(true);
        RemoveChild(vx::misc::CPtr<vx::gui::CWidget>(m_NoTokenTip));
        // Cleared last, because the two calls above still need it; once null, the next shortage of
        // tokens can create a new tip.
        m_NoTokenTip = nullptr;
    }
}

void CRouletteWindow::EnableButton(const vx::IdString& id, const char16_t* assertion, bool enabled)
{
    auto* const button = dynamic_cast<vx::gui::CButtonWidget*>(FindChild(id, true).Get());
    VX_ASSERT_MSG(button, assertion);
    if (button)
        button->SetDisabled(!enabled);
}

void CRouletteWindow::Spin()
{
    if (m_Rolling || m_PendingPrize)
        return;
    // Everything that could prevent the spin is checked before the token is spent, so a refused
    // spin costs nothing.
    if (m_Items.empty() || m_RollParams.empty())
    {
        VX_LOG("game", vx::misc::LogError, "The roulette cannot spin: %zu prize records, %zu reel settings",
               m_Items.size(), m_RollParams.size());
        return;
    }
    if (!SpendRouletteToken())
        return;
    // Set before RefreshLabels(), which would otherwise leave the roll button enabled when tokens
    // remain.
    m_Rolling = true;
    RefreshLabels();
    EnableButton(s_RollButton, u"button_Roll", false);
    EnableButton(s_CloseButton, u"button_Close", false);
    for (size_t n = 1; n <= 3; ++n)
        if (const vx::misc::CPtr<vx::gui::CWidget> hint = FindChild(Numbered("wtf", n), true))
            hint->SetFlags(FlagHidden);

    // Each spin hands the settings to the reels in a new order; a reel without its own set takes the first.
    std::array<size_t, 3> order{0, 1, 2};
    // A shuffle from the back: the last place swaps with one of 0 .. 2, then the middle with one
    // of 0 .. 1. If the draws are 0 and 1, the order becomes 2, 1, 0 and the first reel gets the
    // third set.
    for (size_t i = order.size() - 1; i > 0; --i)
        std::swap(order[i], order[static_cast<size_t>(RandomRange(0, static_cast<int>(i) + 1))]);
    for (size_t reel = 0; reel < m_Reels.size(); ++reel)
    {
        CRouletteRollWidgetBase* const widget = m_Reels[reel];
        if (!widget)
        {
            m_ReelStopped[reel] = true; // a missing reel has nothing to wait for
            continue;
        }
        // With only two sets read, the reel that drew index 2 uses set 0. The list is known not to
        // be empty from the check at the top.
        const CRouletteRollParams& set = order[reel] < m_RollParams.size() ? m_RollParams[order[reel]]
                                                                           : m_RollParams.front();
        widget->ClearFlags(FlagHidden);
        // A negative decrement is turned into 0 because the slow-down is unsigned, where it would
        // become a huge value and brake the reel at once.
        widget->Spin(static_cast<float>(RandomRange(set.m_VelocityMin, set.m_VelocityMax)),
                     static_cast<float>(set.m_Screw), set.m_Decrement > 0 ? static_cast<uint32_t>(set.m_Decrement) : 0u);
    }
    // The old sound is stopped before its handle is overwritten, as StopSpinSound() could not
    // reach it afterwards.
    StopSpinSound();
    if (g_AudioManager)
        m_SpinSound = g_AudioManager->PlaySound(s_SpinSound, -2.0f, -2.0f, -2, -1, -2.0f);
}

// Only notes the result, since this runs inside the reel's own step; the prize is worked out later
// in OnUpdate().
void CRouletteWindow::OnReelStopped(size_t reel)
{
    CRouletteRollItemWidget* const result = m_Reels[reel] ? m_Reels[reel]->GetResult() : nullptr;
    VX_ASSERT_MSG(result, u"result");
    if (result)
        m_Results[reel] = result->GetItem();
    // Set even without a result, so that a reel with nothing to show cannot keep the spin from
    // ending; its entry in m_Results then stays as it was.
    m_ReelStopped[reel] = true;
}

void CRouletteWindow::OnUpdate()
{
    CWindow::OnUpdate();
    // Runs before the check for the spin's end, so a prize delay started below is first advanced
    // by the next update.
    m_Actions.Update();
    // FinishSpin() clears both m_Rolling and the stop flags, so a spin is evaluated once.
    if (m_Rolling && m_ReelStopped[0] && m_ReelStopped[1] && m_ReelStopped[2])
        FinishSpin(EvaluatePrize(m_Results), false);
    // Awards the spin completed pop up once its prize has been shown and its dialog closed.
    if (m_Rolling || m_PendingPrize || GetModal())
        return;
    if (CProfile* const profile = CProfileManager::Instance().GetCurrentProfile())
        profile->GetAwards().ShowPendingMessage(this);
}

void CRouletteWindow::FinishSpin(int code, bool dialogAtOnce)
{
    StopSpinSound();
    // The flags are reset before anything else, because RefreshLabels() reads m_Rolling and the
    // next spin must start with no reel marked as stopped.
    m_Rolling = false;
    m_ReelStopped = {};
    if (code == CRoulettePrize::NoPrize)
        EnableButton(s_CloseButton, u"button_close", true);
    else
    {
        // The prize is the player's before anything is saved; the dialog only shows it.
        m_PendingPrize = MakeRoulettePrize(code, m_Results);
        // Paid before the delay starts and before SaveSettings() below, so the credits do not
        // depend on the dialog being reached. The labels keep their old numbers until ShowPrize()
        // refreshes them.
        GrantRoulettePrize(*m_PendingPrize);
        if (dialogAtOnce)
            ShowPrize();
        else
        {
            m_PrizeDelay = new qe::actions::CDelayAction(static_cast<uint32_t>(PrizeDelayMs), GetTimeGroup());
            // The window passes itself as plain data to a static function; Dismiss() is refused
            // while the prize is pending.
            m_Actions.Run(m_PrizeDelay, &CRouletteWindow::OnPrizeDelayOver, this, true);
        }
    }
    CGameEvents::Instance().GetUiEvents().RouletteRolled.Raise(this);
    CProfileManager::Instance().SaveSettings();
    // Without a prize the labels and the windows below learn of the spin now, awards it completed included.
    if (code == CRoulettePrize::NoPrize)
        RefreshLabels();
}

void CRouletteWindow::OnPrizeDelayOver(void* data, const qe::actions::ActionPtr& /*action*/)
{
    auto* const window = static_cast<CRouletteWindow*>(data);
    // The delay has run out, so the reference to it is dropped before the dialog opens.
    window->m_PrizeDelay = nullptr;
    window->ShowPrize();
}

void CRouletteWindow::ShowPrize()
{
    if (!m_PendingPrize)
        return;
    // The prize is moved out and the member emptied before the dialog opens, so a second call
    // finds nothing and returns. The reset is needed because moving from an optional's value does
    // not empty the optional.
    const CRoulettePrize prize = std::move(*m_PendingPrize);
    m_PendingPrize.reset();
    CRouletteAwardDialog::Open(prize, *this);
    if (g_AudioManager)
        g_AudioManager->PlaySound(s_FanfareSound, -2.0f, -2.0f, -2, -2, -2.0f);
    if (m_NoTokenTip)
        m_NoTokenTip->HideTip(true);
    // Comes after the reset of the pending prize and shows the credited amounts for the first
    // time; it may also enable the roll button again.
    RefreshLabels();
    EnableButton(s_CloseButton, u"button_close", true);
}

void CRouletteWindow::OnCheat(CCheatEngine::Cheat kind, int32_t value)
{
    if (kind != CCheatEngine::CheatRollPrize)
        return;
    // The range is checked before the code is used, and a cheat is refused while a spin, a prize
    // or another modal window is in progress.
    if (value < 0 || value > 20 || m_Rolling || m_PendingPrize || GetModal())
    {
        VX_LOG("game", vx::misc::LogWarning, "The roulette's cheat %d is refused now", value);
        return;
    }
    if (value != CRoulettePrize::NoPrize)
    {
        // The records only supply pictures and the bonus type for code 20; the prize follows from
        // the code. For 12 the type is 17 - 12 = 5, so the first two reels get "bonus_5". No token
        // is spent.
        const std::array<std::string, 3> names = CheatRecordNames(value);
        for (size_t reel = 0; reel < m_Results.size(); ++reel)
            m_Results[reel] = FindItemByName(m_Items, names[reel]);
    }
    // The reels have not turned, so the dialog is asked for without the delay.
    FinishSpin(value, true);
}

void CRouletteWindow::StopSpinSound()
{
    if (m_SpinSound != 0 && g_AudioManager)
        g_AudioManager->StopSound(m_SpinSound, 0.0f);
    // 0 means that no sound is held, which makes repeated calls harmless, including the one from
    // the destructor.
    m_SpinSound = 0;
}

} // namespace game
