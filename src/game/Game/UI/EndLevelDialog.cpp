/*
 * Works out the result of a won level, shows it and pays it into the current profile. The
 * constructor runs Setup, which loads the layout, computes m_Result if there is none, shows it and
 * then applies it; a later Setup rebuilds the widgets from the kept result. A delay action,
 * advanced by OnUpdate, hides the clips after a while, and m_PendingDelay lets a new Setup or a
 * button press cancel it. A press detaches the dialog and tells the level window to leave.
 */
#include "Game/UI/EndLevelDialog.h"

#include "Common/UI/ClipDuration.h"
#include "Common/UI/Widget.h"
#include "Game/LevelView.h"
#include "Game/UI/GameWindow.h"
#include "Game/UI/StartLevelDialog.h"
#include "Game/levels/LevelInfo.h"
#include "Misc/CheatEngine.h"
#include "Misc/GameTexts.h"
#include "Misc/GameTimeGroup.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include "qe/actions/DelayAction.h"
#include "vx/gui/ClipWidget.h"
#include "vx/gui/GuiFactory.h"
#include "vx/gui/LabelWidget.h"
#include "vx/gui/PushBehaviour.h"
#include "vx/misc/Log.h"
#include "vx/res/factories/StringsFactory.h"
#include "vx/sound/BaseAudioManager.h"

namespace game
{
namespace
{

const vx::IdString s_LevelNameId("level_name");
const vx::IdString s_TimeId("time");
const vx::IdString s_BestTimeId("best_time");
const vx::IdString s_BestTimeTextId("best_time_text");
const vx::IdString s_CoinsId("coins");
const vx::IdString s_BonusId("bonus");
const vx::IdString s_BankId("bank");
const vx::IdString s_GoldImageId("gold_prize_image");
const vx::IdString s_GoldTextId("gold_prize_text");
const vx::IdString s_SilverImageId("silver_prize_image");
const vx::IdString s_SilverTextId("silver_prize_text");
const vx::IdString s_SimpleImageId("simple_prize_image");
const vx::IdString s_BestTimeClipId("best_time_clip");
const vx::IdString s_StarsClipId("golden_silver_stars");
const vx::IdString s_NewTimeClipId("new_time");
constexpr int32_t s_NewBestString = 999;
constexpr char s_Log[] = "game";

// Every clip object stopped, the widget hidden.
void StopClip(vx::gui::CClipWidget* clip)
{
    if (!clip)
        return;
    clip->m_Clip.Stop();
    clip->SetFlags(vx::gui::CBaseWidget::FlagHidden);
}

} // namespace

const vx::IdString CEndLevelDialog::LayoutId("end_level_dialog");
const vx::IdString CEndLevelDialog::FanfareSound("fanfare_best_time");

vx::misc::CPtr<CEndLevelDialog> CEndLevelDialog::Show(CGameWindow& window)
{
    // The handler goes before the dialog is built, because the constructor already computes the
    // result from the level's time and coins.
    CCheatEngine::Instance().RemoveHandler("game");
    const vx::misc::CPtr<CEndLevelDialog> dialog = new CEndLevelDialog(window.GetLevelView());
    dialog->CenterWidget(*dialog, window);
    window.ShowModal(dialog);
    return dialog;
}

CEndLevelDialog::CEndLevelDialog(CLevelView& view) : m_View(view)
{
    Setup();
}

void CEndLevelDialog::Setup()
{
    // A reload can come while the delay of the last showing still runs; left alive, it would hide
    // the new clips too early.
    CancelPendingDelay();
    RemoveAllChildren();
    if (!g_GuiFactory || !g_GuiFactory->LoadWindow(LayoutId, this))
        VX_LOG(s_Log, vx::misc::LogError, "The end-level dialog's layout '%s' is missing", LayoutId.CStr());
    CWindow::Setup();
    // All medal parts are hidden first, so ShowResults only has to show those of the medal won.
    for (const vx::IdString* id :
         {&s_GoldImageId, &s_GoldTextId, &s_SilverImageId, &s_SilverTextId, &s_SimpleImageId})
        HideWidget(*id);
    StopClip(GetWidget<vx::gui::CClipWidget>(s_StarsClipId));
    StopClip(GetWidget<vx::gui::CClipWidget>(s_NewTimeClipId));

    if (!m_Result)
    {
        const CLevelInfo& level = m_View.GetLevelInfo();
        const CProfile* profile = CProfileManager::Instance().GetCurrentProfile();
        // Without a profile a fresh state for this level's number takes the place of the old
        // record.
        const CLevelState old =
            profile ? profile->GetLevelInfo(level.GetName()) : CLevelState(level.GetName());
        // Kept apart because ApplyResult overwrites the profile's record, and a reload still has
        // to show the time that was beaten or missed.
        m_OldBestTime = old.m_BestTime;
        // Computed against the record as it was before this win. Doing it again after ApplyResult
        // would measure the run against itself.
        m_Result = ComputeLevelResult(m_View.GetClock().GetSeconds(), m_View.GetCoinsCount(), level, old);
    }
    FillTexts();
    ShowResults();
    ArrangeWholeBox(*this);
    // This has to follow ShowResults: it sets m_ResultApplied, which ShowResults reads to decide
    // whether the fanfare plays.
    if (!m_ResultApplied)
        ApplyResult();
}

void CEndLevelDialog::FillTexts()
{
    SetLabelText(s_LevelNameId, CStartLevelDialog::LevelTitle(m_View.GetLevelInfo()));
}

void CEndLevelDialog::ShowResults()
{
    const SLevelResult& result = *m_Result;
    const int32_t seconds = m_View.GetClock().GetSeconds();

    SetLabelText(s_TimeId, FormatTime(seconds));
    SetLabelNumber(s_BankId, result.m_PaysToken ? 1 : 0);
    SetLabelNumber(s_CoinsId, m_View.GetCoinsCount());
    switch (result.m_Medal)
    {
    case CLevelInfo::MedalGold:
        ShowWidget(s_GoldImageId);
        ShowWidget(s_GoldTextId);
        break;
    case CLevelInfo::MedalSilver:
        ShowWidget(s_SilverImageId);
        ShowWidget(s_SilverTextId);
        break;
    // Bronze has a picture but no text, and it is the one medal that leaves the stars clip hidden
    // below.
    case CLevelInfo::MedalBronze:
        ShowWidget(s_SimpleImageId);
        break;
    }
    ShowWidget(s_BestTimeClipId);
    SetLabelNumber(s_BonusId, result.m_Prize);
    if (result.m_Medal != CLevelInfo::MedalBronze)
    {
        if (auto* stars = GetWidget<vx::gui::CClipWidget>(s_StarsClipId))
        {
            stars->ClearFlags(FlagHidden);
            stars->m_Clip.Play();
        }
    }

    auto* bestTime = GetWidget<vx::gui::CLabelWidget>(s_BestTimeId);
    auto* newTime = GetWidget<vx::gui::CClipWidget>(s_NewTimeClipId);
    // For a new best the label shows this run's time under a changed heading; otherwise it shows
    // the old best under the layout's own heading.
    if (result.m_NewBest)
    {
        if (g_StringsFactory)
            SetLabelText(s_BestTimeTextId, g_StringsFactory->GetString(s_NewBestString));
        if (bestTime)
            bestTime->SetText(FormatTime(seconds));
        // Arranged once the texts are in, since their length can change the space they need.
        ArrangeWholeBox(*this);
        if (newTime)
        {
            newTime->ClearFlags(FlagHidden);
            newTime->m_Clip.Play();
        }
        // Only the first showing plays the fanfare; the developer's reload shows the result silently.
        if (g_AudioManager && !m_ResultApplied)
            g_AudioManager->PlaySound(FanfareSound, -2.0f, -2.0f, -2, -2, -2.0f);
    }
    else
    {
        if (bestTime)
            bestTime->SetText(FormatTime(m_OldBestTime));
        ArrangeWholeBox(*this);
    }

    // A new-time clip of 1200 ms gives 1200 + 750 = 1950 ms. The clip's length counts even when it
    // stays hidden because the time was no best; without the widget the delay is 750 ms.
    const int32_t duration = (newTime ? GetClipDuration(newTime->m_Clip) : 0) + ClipsLinger;
    m_PendingDelay = new qe::actions::CDelayAction(static_cast<uint32_t>(duration), g_GameTimeGroup);
    // The callback gets this as a raw pointer. The list is a member that only OnUpdate advances,
    // so the action depends on the dialog being there.
    m_Actions.Run(m_PendingDelay, &CEndLevelDialog::OnDelayOver, this, true);
}

void CEndLevelDialog::ApplyResult()
{
    // Set before the profile is looked up: without a profile the result is dropped for good, and a
    // later Setup does not try again.
    m_ResultApplied = true;
    CProfileManager& profiles = CProfileManager::Instance();
    CProfile* profile = profiles.GetCurrentProfile();
    if (!profile)
    {
        VX_LOG(s_Log, vx::misc::LogWarning, "End of level %d: no current profile takes the result",
               m_View.GetLevelInfo().GetName());
        return;
    }
    const SLevelResult& result = *m_Result;
    const CLevelInfo& level = m_View.GetLevelInfo();
    profile->SetLevelInfo(level.GetName(), result.m_Record);
    CShop& shop = profile->GetShop();
    // Earned stars advance their award and save the profile.
    shop.GetMoney().AddStars(result.m_Prize);
    if (result.m_PaysToken)
        shop.GetMoney().AddTokens(1);
    shop.SetCoins(result.m_ShopCoins);
    // The save made by AddStars came before the token and the coins were in, so one more is needed
    // at the end.
    profiles.SaveSettings();
}

void CEndLevelDialog::HideResultClips()
{
    for (const vx::IdString* id : {&s_StarsClipId, &s_NewTimeClipId})
        if (auto* clip = GetWidget<vx::gui::CClipWidget>(*id))
            clip->SetFlags(FlagHidden);
}

void CEndLevelDialog::OnDelayOver(void* data, const qe::actions::ActionPtr& /*action*/)
{
    auto* dialog = static_cast<CEndLevelDialog*>(data);
    // The finished action is forgotten first, so a later CancelPendingDelay finds nothing to mark.
    dialog->m_PendingDelay = nullptr;
    dialog->HideResultClips();
}

void CEndLevelDialog::CancelPendingDelay()
{
    if (!m_PendingDelay)
        return;
    m_PendingDelay->MarkCancelled();
    // Clearing the pointer makes a second call do nothing, as when a press comes after the delay
    // was already cancelled.
    m_PendingDelay = nullptr;
}

void CEndLevelDialog::Open()
{
    CWindow::Open();
    RunEffect(CreateShowEffect([this] { m_View.SetPaused(true); }), [this] { OnAppearFinished(); });
}

void CEndLevelDialog::OnUpdate()
{
    CWindow::OnUpdate();
    // Nothing else advances this list; without the call the delay would never end and the clips
    // would stay.
    m_Actions.Update();
}

void CEndLevelDialog::OnEvent(std::string_view name, vx::gui::CWidget* /*sender*/)
{
    if (name != vx::gui::CPushBehaviour::EventPressed)
        return;
    // Leaving the level closes this dialog, which the window would release while it still runs here.
    const vx::misc::CPtr<CEndLevelDialog> self(this);
    CancelPendingDelay();
    if (g_AudioManager)
        g_AudioManager->StopSoundsByName(FanfareSound, 0.0f);
    SetFlags(FlagDetached);
    // The parent is read after the detached flag is set, which relies on the flag not cutting the
    // link at once. Under a parent of another kind the dialog only detaches.
    if (auto* window = dynamic_cast<CGameWindow*>(GetParentWindow()))
        window->LeaveAfterWin();
}

} // namespace game
