#pragma once

#include "Common/UI/BaseGUIEffect.h"
#include "Common/UI/FindDescendantAs.h"

#include "vx/gui/Window.h"
#include "vx/misc/String.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vx::core
{
class CTimeGroup;
}

namespace game
{

class CDarkWidget;
class CLayoutWidget;

// The base of every game window and dialog. Its layout may make it full screen (hiding its parent while
// open), give it music (taken over from the windows below it and given back when it leaves its parent), pause the
// running level while it lives and darken its parent while open. It raises WindowOpened and WindowClosed,
// dismisses itself on Escape and, with debugging on, reloads its layout on 'G' and hands other keys to the
// cheat engine.
class CWindow : public vx::gui::CWindow
{
public:
    using FinishedCallback = std::function<void()>;

    static constexpr int16_t DimAlpha = 200;

    CWindow() = default;
    ~CWindow() override;

    bool OnKeyDown(uint32_t key, uint32_t modifiers, uint32_t keyData, bool listener) override;
    // The engine's layout, then "fullscreen", "music", "pause_game", "darken_parent", the background
    // "back" fitted to the screen and the dark overlay.
    void LoadFromXml(const vx::core::CSettingsGroup& group, const vx::core::CSettingsGroup& templates) override;
    // Darkens the parent, takes over the music, raises WindowOpened.
    void Open() override;
    // Lifts the parent's darkening, raises WindowClosed and then WindowOpened of the parent.
    bool Close() override;
    // Stops this window's music, shows a parent this full-screen window hid and gives the parent back its
    // music.
    void OnLeaveParent() override;

    // Raises WindowOpened with this window.
    virtual void NotifyOpened(CWindow* child, const std::u16string& message);
    // The parent drops the window at its next update.
    virtual void Dismiss();
    virtual void DismissAndDisable(vx::gui::CBaseWidget* widget);
    virtual void CenterInParent();
    // Centres the widget on the reference, whose child it is.
    virtual void CenterWidget(vx::gui::CBaseWidget& widget, const vx::gui::CBaseWidget& reference);
    // "game"; null without it.
    virtual vx::core::CTimeGroup* GetTimeGroup();
    // The installed overlays (CWindowOverlays); windows load their own layout first. The developer's reload
    // frees every child and calls Setup again, so a window that keeps pointers to widgets of its layout
    // builds the layout and finds them again in its Setup, or refuses the reload ('G') in its OnKeyDown.
    virtual void Setup();
    virtual vx::misc::CPtr<CBaseGUIEffect> CreateShowEffect(FinishedCallback onFinished);
    virtual vx::misc::CPtr<CBaseGUIEffect> CreateHideEffect(FinishedCallback onFinished);

    // Ends the running effects without their callbacks and disables the window until this one has ended;
    // then onFinished runs, then the effect's own callback.
    void RunEffect(const vx::misc::CPtr<CBaseGUIEffect>& effect, FinishedCallback onFinished);
    // The effect, or the hide effect, then the window hides and detaches itself.
    void CloseWithEffect(const vx::misc::CPtr<CBaseGUIEffect>& effect);
    // The hide effect; onFinished runs after the window has hidden itself.
    void CloseWithEffect(FinishedCallback onFinished);
    void OnAppearFinished();
    void OnDisappearFinished();

    // The music of this window, or with inherit of the nearest window up the chain that names one, unless
    // it plays already or that window is detached.
    void PlayMusic(bool inherit);
    // The music of this window, or with inherit of the nearest window up the chain that plays one.
    void StopMusic(bool inherit);

    // The parent window as a game window; null, after an assertion, when it is another kind.
    CWindow* GetParentGameWindow() const;
    // The descendant of that id as a T; null, after an assertion, when missing or of another kind.
    template <typename T> T* GetWidget(const vx::IdString& name) const;
    void SetLabelText(const vx::IdString& name, const std::u16string& text);
    void SetLabelText(const vx::IdString& name, const char* text);
    void SetLabelNumber(const vx::IdString& name, int value);
    // The caption of the button "menu_button", when it has a label.
    void SetMenuButtonText(const std::u16string& text);
    void HideWidget(const vx::IdString& name);
    void ShowWidget(const vx::IdString& name);
    // The award pop-up joins the window, which arranges it and keeps it as its one pop-up; false, taking
    // nothing, while the window shows one already.
    bool ShowAwardMessage(const vx::misc::CPtr<CLayoutWidget>& message);
    // The pop-up has closed: detached while it is still this window's child, and forgotten either way.
    void OnAwardMessageClosed(CLayoutWidget& message);

    int32_t m_MusicSound = -1; // -1: none plays
    bool m_Fullscreen = false;
    vx::IdString m_MusicName;
    bool m_PauseGame = false;
    bool m_DarkenParent = true;
    CLayoutWidget* m_AwardMessage = nullptr; // the window's children hold these
    CDarkWidget* m_DarkWidget = nullptr;

private:
    // The parent's overlay at the alpha at once; a parent without one is left alone.
    void SetParentDarkness(int16_t alpha) const;
    // Sets or clears the hidden flag of the descendant of that id.
    void SetWidgetHidden(const vx::IdString& name, bool hidden);

    bool m_HoldsLevelPause = false; // the level is paused on this window's behalf
};

template <typename T> T* CWindow::GetWidget(const vx::IdString& name) const
{
    return FindDescendantAs<T>(*this, name);
}

} // namespace game
