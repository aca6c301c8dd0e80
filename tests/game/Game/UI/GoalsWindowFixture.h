#pragma once

#include "Game/UI/GameWindow.h"
#include "Game/levels/LevelInfo.h"

#include "LevelWindowFixture.h"
#include "../GameLevelSources.h"

#include "support/LogCapture.h"
#include "support/RecordingAudioManager.h"
#include "support/ResourceManagerScope.h"
#include "support/ScopedApplicationInfo.h"
#include "support/gui/FakeGuiHost.h"
#include "support/gui/ScopedStrings.h"

#include "vx/core/Settings.h"
#include "vx/gui/GuiFactory.h"

#include <map>
#include <memory>
#include <string>

namespace game::test
{

// The text of the root's label of that id, or "<no label>".
std::u16string LabelText(const vx::gui::CBaseWidget& root, const char* id);
// Whether the root's widget of that id is hidden; a missing one counts as hidden.
bool IsHidden(const vx::gui::CBaseWidget& root, const char* id);

// The level window over a small farm scene (the meadow, the farm's buildings and the prototypes of the
// animals, predators and a product) on the test's clock, with the main package's layouts, the game's widget
// and scene-object kinds, string tables of the test's own and goal descriptors whose names and tips are the
// test's, debugging on so the window's cheats are heard, on a screen 2732 x 1536.
class CGoalsWindowFixture : public CLevelWindowFixture
{
public:
    // The goal descriptors' names: type t is named "Goal t: %d", tip "Tip t".
    static const std::map<int32_t, std::u16string> Strings;

protected:
    explicit CGoalsWindowFixture(bool withGrass = true);
    ~CGoalsWindowFixture() override;

    // The level element's attributes and goals ("<goal .../>" elements) as the definition.
    void DefineLevel(const std::string& attributes, const std::string& goals);
    // A new level window over the definition, opened as the modal child of a plain parent window: the
    // level is the running one.
    CGameWindow& OpenWindow();
    // No error of the level screen's so far: no failed assertion of the level window, its goals and cheats
    // or the widget kit, no error line of the GUI or the game. The small farm's own set-up asserts about the
    // services and configuration it lacks; those lines are not the level screen's.
    void ExpectNoErrors() const;
    // OpenWindow, then the level played until it has started (its goals table filled).
    CGameWindow& StartLevel();

    vx::test::CLogCapture m_Log;
    vx::test::CScopedApplicationInfo m_Info{"<settings debug=\"1\"/>"};
    vx::test::CResourceManagerScope m_Resources;
    vx::test::CRecordingAudioManager m_Audio{m_Time.Time()};
    vx::test::CScopedStrings m_Strings{Strings};
    vx::gui::CGuiFactory m_Gui;
    vx::test::CFakeGuiHost m_Host;
    std::unique_ptr<CGameLevelSources> m_Sources;
    std::shared_ptr<vx::core::CSettings> m_Types;
    CLevelInfo m_Level;
    vx::misc::CPtr<CWindow> m_Parent;
    vx::misc::CPtr<CGameWindow> m_Window;
};

} // namespace game::test
