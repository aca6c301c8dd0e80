#pragma once

#include "Common/UI/Window.h"

#include "vx/gui/InputKeys.h"
#include "vx/misc/Ptr.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace vx::anim
{
class CImageObject;
}

namespace vx::graphics
{
class CTexture;
}

namespace game
{

class CBranch;

// The game's main menu, its first window: the meadow with the turning windmill and the game's logo, the
// current player's name in "message_label" and the menu's buttons. The first menu of a run shows the branch
// logos over itself first and opens only when they have ended. Escape and "exit_button" ask whether to quit
// (while the logos run they skip one), "play_button" opens the map, which plays the levels, "settings_button"
// the options dialog, "awards_button" the awards and "profiles" the profile window; "update_profile_info"
// shows the current player's name again. A player profile that could not be loaded is told of once, when the
// menu has opened. With debugging on F3 shows the welcome dialog.
class CMainMenuWindow final : public CWindow
{
public:
    // The key that shows the welcome dialog with debugging on.
    static constexpr uint32_t WelcomeKey = vx::gui::KeyF1 + 2;

    // True until the first menu of the run has been built: that one shows the branch logos.
    static bool s_FirstMenu;

    // Loads its layout "main_menu_window".
    CMainMenuWindow();
    ~CMainMenuWindow() override;

    // The layout with the current profile's name and the language's logo on the background; "more_games_button"
    // is hidden and disabled without a more-games link.
    void Setup() override;
    // Waits for the branch logos to end.
    void Open() override;
    // Skips a branch logo, or asks whether to quit: Yes asks the application to quit, No keeps the menu.
    void Dismiss() override;
    bool OnKeyDown(uint32_t key, uint32_t modifiers, uint32_t keyData, bool listener) override;
    void OnEvent(std::string_view name, vx::gui::CWidget* sender) override;
    void OnUpdate() override;

    // The branch logos while they run; null after.
    CBranch* GetBranch() const { return m_Branch.Get(); }

private:
    // "main_container" spans the window from its left edge, so its buttons stand centred over the centred
    // background on screens of any width.
    void SpanColumn();
    void ShowPlayerName();
    void ShowLogo();
    // The background clip's "logo copy 1"; null without it.
    vx::anim::CImageObject* FindLogoObject() const;
    // The background runs only once the logos have gone.
    void SetBackRunning(bool running);
    // The branch has ended: it goes, and the menu opens.
    void FinishBranch();
    void ShowWelcomeDialog();

    vx::misc::CPtr<CBranch> m_Branch;
    std::shared_ptr<vx::graphics::CTexture> m_Logo; // the language's own logo, or null
    bool m_DamageNoticeDue = true; // the damaged-profile notice is looked at once
};

} // namespace game
