/*
 * Carries a game window through loading, opening, key handling and closing, and keeps its parent
 * in step. Opening can hide, dim or silence the parent; closing lifts the dimming, and leaving the
 * parent shows it again and resumes its music. Show and hide effects go through one runner that
 * disables the window while they play and chains the completion callbacks. The music handle and
 * the pause flag record what this window itself has started, so that it is undone once. Dimming
 * works through an overlay that a window owns and its child windows control.
 */
#include "Common/UI/Window.h"

#include "Common/UI/DarkWidget.h"
#include "Common/UI/LayoutWidget.h"
#include "Common/UI/Widget.h"
#include "Common/UI/WindowOverlays.h"
#include "Common/UI/WindowAppearEffect.h"
#include "Core/GameEvents.h"
#include "Core/RunningLevel.h"
#include "Core/UiEvents.h"
#include "Misc/CheatEngine.h"
#include "Misc/GameResources.h"
#include "Misc/GameScreen.h"

#include "vx/core/SettingsGroup.h"
#include "vx/core/TimeSystem.h"
#include "vx/fs/ApplicationInfo.h"
#include "vx/gui/ButtonWidget.h"
#include "vx/gui/InputKeys.h"
#include "vx/gui/LabelWidget.h"
#include "vx/gui/LayoutBox.h"
#include "vx/misc/FormatWide.h"
#include "vx/misc/TextConversion.h"
#include "vx/sound/BaseAudioManager.h"

#include <algorithm>
#include <utility>

namespace game
{
namespace
{

const vx::IdString s_FullscreenKey("fullscreen");
const vx::IdString s_MusicKey("music");
const vx::IdString s_PauseGameKey("pause_game");
const vx::IdString s_DarkenParentKey("darken_parent");
const vx::IdString s_BackId("back");
const vx::IdString s_MenuButtonId("menu_button");
const vx::core::TimeGroupName s_GameGroup("game");
constexpr uint32_t s_ReloadKey = 'G';

CUiEvents& UiEvents()
{
    return CGameEvents::Instance().GetUiEvents();
}

} // namespace

CWindow::~CWindow()
{
    CGameEvents::Instance().UnsubscribeAll(this);
    // Only a window that paused the level resumes it, and the level may already be gone by now.
    if (IRunningLevel* level = IRunningLevel::Instance(); level && m_HoldsLevelPause)
        level->SetPaused(false);
    DoCloseModal();
    StopMusic(false);
}

void CWindow::OnLeaveParent()
{
    vx::gui::CWindow::OnLeaveParent();
    // Its own music first, so that a sound type that plays one at a time takes the parent's.
    StopMusic(false);
    vx::gui::CWindow* parent = GetParentWindow();
    if (!parent)
        return;
    // Undoes the hiding that Open did for a fullscreen window.
    if (m_Fullscreen)
        parent->ClearFlags(FlagHidden);
    // Only a window with music of its own silenced the parent in Open, so only then is there
    // something to resume. Passing true lets the search go on to further ancestors when the parent
    // names no music.
    if (!m_MusicName.IsEmpty())
    {
        if (CWindow* gameParent = GetParentGameWindow())
            gameParent->PlayMusic(true);
    }
}

void CWindow::LoadFromXml(const vx::core::CSettingsGroup& group, const vx::core::CSettingsGroup& templates)
{
    vx::gui::CWindow::LoadFromXml(group, templates);
    group.ReadBool(s_FullscreenKey, m_Fullscreen);
    group.ReadBool(s_PauseGameKey, m_PauseGame);
    group.ReadBool(s_DarkenParentKey, m_DarkenParent);
    m_MusicName = group.GetAttributeId(s_MusicKey);

    // A reload keeps the pause this window holds already.
    IRunningLevel* level = IRunningLevel::Instance();
    if (!level)
        m_PauseGame = false;
    else if (m_PauseGame && !m_HoldsLevelPause)
    {
        // The flag pairs this pause with the one release in the destructor.
        level->SetPaused(true);
        m_HoldsLevelPause = true;
    }

    const vx::core::CVector2 screen = CGameScreen::GetScreenSize();
    if (m_Fullscreen)
    {
        if (m_LayoutBox)
        {
            // The screen is a lower bound: a layout box designed larger than the screen keeps its
            // size.
            m_LayoutBox->m_MinSize = {std::max(m_LayoutBox->m_MinSize.X, screen.X),
                                      std::max(m_LayoutBox->m_MinSize.Y, screen.Y)};
            m_LayoutBox->m_Size = {std::max(m_LayoutBox->m_Size.X, m_LayoutBox->m_MinSize.X),
                                   std::max(m_LayoutBox->m_Size.Y, m_LayoutBox->m_MinSize.Y)};
        }
        SetSize(screen.X, screen.Y);
        // After the window's layout, which would place it in the flow.
        if (const vx::misc::CPtr<vx::gui::CWidget> back = FindChild(s_BackId, true))
        {
            // The background keeps the design's aspect, fills the height and is centred, cropped at the sides.
            const vx::core::CVector2 design = CGameScreen::GetDesignSize();
            // With a design of 2000 by 1000 and a screen of 1000 by 750, k is 0.75, the height 750
            // and the width 1500. The position is (1000 - 1500) / 2 = -250, which crops 250 at
            // either side.
            const float k = screen.Y / design.Y;
            const int h = static_cast<int>(design.Y * k);
            const int w = static_cast<int>(static_cast<float>(h) * design.X / design.Y);
            back->SetSize(static_cast<float>(w), static_cast<float>(h));
            back->SetPosition(static_cast<float>((static_cast<int>(screen.X) - w) / 2), 0.0f);
        }
    }

    const vx::misc::CPtr<CDarkWidget> dark = new CDarkWidget();
    // At twice the screen size the overlay, once Open has centred it, reaches beyond a window of
    // up to the screen's size on all sides.
    dark->SetSize(2.0f * screen.X, 2.0f * screen.Y);
    dark->m_Layer = UINT32_MAX;
    AddChild(dark);
    // A plain pointer to a child; it has to be cleared whenever the children are removed.
    m_DarkWidget = dark.Get();
}

void CWindow::Open()
{
    vx::gui::CWindow::Open();
    if (m_DarkWidget)
        CenterWidget(*m_DarkWidget, *this);
    if (vx::gui::CWindow* parent = GetParentWindow())
    {
        if (m_Fullscreen)
            parent->SetFlags(FlagHidden);
        if (!m_MusicName.IsEmpty())
        {
            // The parent's music, or that of its nearest playing ancestor, stops before this
            // window's own starts below.
            if (CWindow* gameParent = GetParentGameWindow())
                gameParent->StopMusic(true);
        }
        if (m_DarkenParent)
            SetParentDarkness(DimAlpha);
    }
    PlayMusic(false);
    UiEvents().WindowOpened.Raise(this);
}

bool CWindow::Close()
{
    const bool closed = vx::gui::CWindow::Close();
    // However the window left, with its effect or without, the parent is not left dimmed.
    if (m_DarkenParent)
        SetParentDarkness(0);
    UiEvents().WindowClosed.Raise(this);
    // The parent is in front again, so listeners are told of it as if it had just opened. This
    // comes after WindowClosed, which lets them finish with the closing window first.
    if (CWindow* parent = GetParentGameWindow())
        UiEvents().WindowOpened.Raise(parent);
    return closed;
}

bool CWindow::OnKeyDown(uint32_t key, uint32_t modifiers, uint32_t keyData, bool listener)
{
    // The base window and its children get the key first, so a focused child can use Escape before
    // it dismisses the window.
    if (vx::gui::CWindow::OnKeyDown(key, modifiers, keyData, listener))
        return true;
    if (key == vx::gui::KeyEscape)
    {
        Dismiss();
        return true;
    }
    // The reload key and the cheats below work only with a non-zero debug setting.
    if (vx::fs::CApplicationInfo::Instance().GetDebug() == 0)
        return false;
    if (key == s_ReloadKey)
    {
        // The focus is dropped while the children still exist, so it does not stay on a removed
        // one.
        SetFocus(nullptr);
        // The children go: nothing may point at them any more.
        m_AwardMessage = nullptr;
        m_DarkWidget = nullptr;
        RemoveAllChildren();
        LoadGuiResources();
        Setup();
        return true;
    }
    // The cheat engine sees the key, but it is still reported as not handled.
    CCheatEngine::Instance().OnKey(static_cast<int32_t>(key));
    return false;
}

void CWindow::NotifyOpened(CWindow* /*child*/, const std::u16string& /*message*/)
{
    UiEvents().WindowOpened.Raise(this);
}

// Runs no hide effect, unlike CloseWithEffect.
void CWindow::Dismiss()
{
    SetFlags(FlagDetached);
}

void CWindow::DismissAndDisable(vx::gui::CBaseWidget* widget)
{
    if (widget)
        widget->SetFlags(FlagDisabled);
    SetFlags(FlagDetached);
}

void CWindow::CenterInParent()
{
    if (const vx::gui::CWindow* parent = GetParentWindow())
        CenterWidget(*this, *parent);
}

void CWindow::CenterWidget(vx::gui::CBaseWidget& widget, const vx::gui::CBaseWidget& reference)
{
    const vx::core::CVector2& outer = reference.GetSize();
    const vx::core::CVector2& inner = widget.GetSize();
    // The result is relative to the reference's top-left and may be negative: a widget 2000 wide
    // in a window 1000 wide goes to -500.
    widget.SetPosition((outer.X - inner.X) * 0.5f, (outer.Y - inner.Y) * 0.5f);
}

vx::core::CTimeGroup* CWindow::GetTimeGroup()
{
    return vx::core::CTimeSystem::Instance().FindGroup(s_GameGroup);
}

void CWindow::Setup()
{
    CWindowOverlays::AddTo(*this);
}

vx::misc::CPtr<CBaseGUIEffect> CWindow::CreateShowEffect(FinishedCallback onFinished)
{
    const vx::misc::CPtr<CBaseGUIEffect> effect = new CWindowAppearEffect();
    // RunEffect keeps this callback and calls it after its own.
    effect->m_OnFinished = std::move(onFinished);
    effect->m_Easing = EaseOutQuint;
    return effect;
}

vx::misc::CPtr<CBaseGUIEffect> CWindow::CreateHideEffect(FinishedCallback onFinished)
{
    const vx::misc::CPtr<CBaseGUIEffect> effect = new CWindowAppearEffect();
    effect->m_OnFinished = std::move(onFinished);
    effect->Reverse();
    effect->m_Easing = EaseInQuint;
    return effect;
}

void CWindow::RunEffect(const vx::misc::CPtr<CBaseGUIEffect>& effect, FinishedCallback onFinished)
{
    // Effects still under way are brought to their end first, so that the new one does not compete
    // with them.
    for (const vx::misc::CPtr<vx::gui::CEffect>& running : m_Effects)
        running->Finish();
    // Set after the loop, so the window is disabled during the new effect even if finishing an old
    // one enabled it.
    SetFlags(FlagDisabled);
    // The effect's own callback is moved into the lambda before the member is overwritten, so the
    // chain does not call itself. Either part may be empty, and calling an empty std::function
    // would throw.
    effect->m_OnFinished = [first = std::move(onFinished), then = std::move(effect->m_OnFinished)]
    {
        if (first)
            first();
        if (then)
            then();
    };
    effect->m_TimeGroup = GetTimeGroup();
    AddEffect(effect);
}

void CWindow::CloseWithEffect(const vx::misc::CPtr<CBaseGUIEffect>& effect)
{
    // A null effect selects the default hide effect.
    RunEffect(effect ? effect : CreateHideEffect(nullptr), [this] { OnDisappearFinished(); });
}

void CWindow::CloseWithEffect(FinishedCallback onFinished)
{
    // The window is already hidden and marked detached when the caller's callback runs, because
    // OnDisappearFinished comes first in the chain.
    RunEffect(CreateHideEffect(std::move(onFinished)), [this] { OnDisappearFinished(); });
}

void CWindow::OnAppearFinished()
{
    ClearFlags(FlagHidden | FlagDisabled);
}

void CWindow::OnDisappearFinished()
{
    SetFlags(FlagHidden | FlagDisabled | FlagDetached);
    // The parent brightens as soon as the effect ends, without waiting for Close, which repeats
    // this harmlessly.
    if (m_DarkenParent)
        SetParentDarkness(0);
}

void CWindow::SetParentDarkness(int16_t alpha) const
{
    const CWindow* parent = GetParentGameWindow();
    if (!parent || !parent->m_DarkWidget)
        return;
    CDarkWidget& dark = *parent->m_DarkWidget;
    // Current and target alpha get the same value, so the change applies in one step with nothing
    // left to fade.
    dark.m_DarkColor.a = alpha;
    dark.m_TargetAlpha = alpha;
    dark.m_FadeFinished = true;
    dark.m_FadeIn = true;
}

void CWindow::PlayMusic(bool inherit)
{
    CWindow* window = this;
    // Climbs to the nearest window that names music; without inherit the search ends at this one.
    while (window->m_MusicName.IsEmpty())
    {
        window = inherit ? window->GetParentGameWindow() : nullptr;
        if (!window)
            return;
    }
    // A handle of -1 means that nothing is playing. The check prevents a second start, and a
    // detached window is not given music again.
    if (window->m_MusicSound != -1 || (window->m_Flags & FlagDetached) || !g_AudioManager)
        return;
    window->m_MusicSound = g_AudioManager->PlaySound(window->m_MusicName, -2.0f, -2.0f, -2, -2, -2.0f);
}

void CWindow::StopMusic(bool inherit)
{
    CWindow* window = this;
    // Unlike PlayMusic, this looks for a window with a running sound, not for one with a music
    // name.
    while (window->m_MusicSound == -1)
    {
        window = inherit ? window->GetParentGameWindow() : nullptr;
        if (!window)
            return;
    }
    if (g_AudioManager)
        g_AudioManager->StopSound(window->m_MusicSound, 0.0f);
    // Reset even without an audio manager, or PlayMusic would take the old sound for a running
    // one.
    window->m_MusicSound = -1;
}

// Null both at the top of the window chain and, after an assertion, for a parent of another class,
// so callers check the result.
CWindow* CWindow::GetParentGameWindow() const
{
    vx::gui::CWindow* parent = GetParentWindow();
    if (!parent)
        return nullptr;
    auto* game = dynamic_cast<CWindow*>(parent);
    VX_ASSERT_MSG(game, u"dynamic_cast<CWindow *>(GetParentWindow())");
    return game;
}

void CWindow::SetLabelText(const vx::IdString& name, const std::u16string& text)
{
    if (vx::gui::CLabelWidget* label = GetWidget<vx::gui::CLabelWidget>(name))
        label->SetText(text);
}

void CWindow::SetLabelText(const vx::IdString& name, const char* text)
{
    SetLabelText(name, vx::misc::AnsiToWide(text));
}

void CWindow::SetLabelNumber(const vx::IdString& name, int value)
{
    vx::gui::CLabelWidget* label = GetWidget<vx::gui::CLabelWidget>(name);
    if (!label)
        return;
    char16_t text[256];
    vx::misc::FormatWideString(text, std::size(text), u"%d", value);
    label->SetText(text);
    // The number may have changed the text's width, so the label's box is arranged again.
    if (label->m_LayoutBox)
        label->m_LayoutBox->Arrange();
}

void CWindow::SetMenuButtonText(const std::u16string& text)
{
    const vx::gui::CButtonWidget* button = GetWidget<vx::gui::CButtonWidget>(s_MenuButtonId);
    if (button && button->GetLabel())
        button->GetLabel()->SetText(text);
}

void CWindow::HideWidget(const vx::IdString& name)
{
    SetWidgetHidden(name, true);
}

void CWindow::ShowWidget(const vx::IdString& name)
{
    SetWidgetHidden(name, false);
}

void CWindow::SetWidgetHidden(const vx::IdString& name, bool hidden)
{
    const vx::misc::CPtr<vx::gui::CWidget> widget = FindChild(name, true);
    VX_ASSERT_MSG(widget, u"widget");
    if (widget)
        SetHidden(*widget, hidden);
}

bool CWindow::ShowAwardMessage(const vx::misc::CPtr<CLayoutWidget>& message)
{
    // One award message at a time: false tells the caller that this one was not added, and the
    // current one stays.
    if (m_AwardMessage || !message)
        return false;
    AddChild(message);
    m_AwardMessage = message.Get();
    ArrangeWholeBox(*this);
    return true;
}

void CWindow::OnAwardMessageClosed(CLayoutWidget& message)
{
    // A message that has already left this window is not touched, yet the slot is freed for the
    // next one.
    if (message.m_Parent == this)
        message.SetFlags(FlagDetached);
    m_AwardMessage = nullptr;
}

} // namespace game
