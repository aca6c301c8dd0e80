#pragma once

#include "Common/UI/LevelHost.h"
#include "Game/UI/GameWindow.h"
#include "Game/levels/LevelInfo.h"
#include "profiles/ProfileManager.h"

#include "../../Common/UI/UiFixture.h"
#include "../GameLevelSources.h"

#include "support/LogCapture.h"
#include "support/RecordingAudioManager.h"
#include "support/ResourceManagerScope.h"
#include "support/TempDir.h"
#include "support/gui/FakeGuiHost.h"
#include "support/gui/ScopedStrings.h"

#include "vx/gui/GuiFactory.h"
#include "vx/misc/Ptr.h"

#include <memory>
#include <string>
#include <vector>

namespace vx::gui
{
class CLabelWidget;
}

namespace game::test
{

// The window a level window reports to: it notes the levels finished.
class CRecordingHost final : public CWindow, public ILevelHost
{
public:
    void OnLevelFinished(int levelNumber) override { m_Finished.push_back(levelNumber); }
    void RequestRestart(int /*levelNumber*/) override {}
    void CloseToMainMenu() override {}

    std::vector<int> m_Finished;
};

// The level window over a small meadow on the test's clock, in a parent window, with the main package's
// layouts, the game's widget kinds, a few strings, goal descriptors of its own ("%s" and "%n" in two
// names), the player "Player" on a temporary folder and a recording audio manager; the clock "game" is
// g_GameTimeGroup.
class CLevelDialogFixture : public CUiFixture
{
protected:
    CLevelDialogFixture();
    ~CLevelDialogFixture() override;

    // A level element from its attributes and its goals ("type:target" pairs, space-separated), its window
    // made over it as the parent's modal child and darkened in, so that its start dialog has opened.
    CGameWindow& OpenWindow(const std::string& attributes, const std::string& goals = "32:5");
    CLevelView& View() { return m_Window->GetLevelView(); }
    CProfile& Player() { return *m_Profiles->GetCurrentProfile(); }
    // The game window's modal child as a T; null when it has none of that kind.
    template <typename T> T* Dialog() const { return dynamic_cast<T*>(m_Window->GetModal().Get()); }
    // The text of the label of that id in the window's modal child; "<none>" without one.
    std::u16string Label(const char* id) const;
    // Whether the modal child's widget of that id is hidden.
    bool Hidden(const char* id) const;

    vx::test::CLogCapture m_Log;
    vx::test::CResourceManagerScope m_Resources;
    vx::gui::CGuiFactory m_Gui;
    vx::test::CFakeGuiHost m_Host;
    vx::test::CScopedStrings m_Strings;
    vx::test::CRecordingAudioManager m_Audio{m_Time.Time()};
    vx::test::CTempDir m_Dir;
    std::unique_ptr<CProfileManager> m_Profiles;
    CGameLevelSources m_Sources;
    CLevelInfo m_Level;
    vx::misc::CPtr<CRecordingHost> m_Parent;
    vx::misc::CPtr<CGameWindow> m_Window;
};

} // namespace game::test
