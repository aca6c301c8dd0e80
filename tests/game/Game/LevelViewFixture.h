#pragma once

#include "FakeLevelWindow.h"
#include "GameLevelSources.h"

#include "Game/LevelSavableState.h"
#include "Game/LevelView.h"
#include "Game/levels/LevelInfo.h"
#include "profiles/ProfileManager.h"

#include "support/LogCapture.h"
#include "support/RecordingAudioManager.h"
#include "support/ResourceManagerScope.h"
#include "support/ScopedTimeSystem.h"
#include "support/TempDir.h"
#include "support/gui/FakeGuiHost.h"

#include "vx/core/Settings.h"
#include "vx/gui/GuiFactory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace game::test
{

// A farm level of the tests: the farm's scene objects (depot, truck, well, airplane, a house prototype
// "mill", a chicken, the two predators, a product and the meadow), the type tables and goal descriptors of
// the tests, a profile of its own on a temporary folder, a recording audio manager and a fake window. A
// frame is the view's update, then the clock's advance.
class CLevelViewFixture : public testing::Test
{
public:
    // A level element: its attributes and its lists' elements.
    static std::string Level(const std::string& attributes, const std::string& lists = "");

protected:
    CLevelViewFixture();
    ~CLevelViewFixture() override;

    // The definition from the level element, and a view built over it.
    void Build(const std::string& level);
    // Builds, activates and starts the level, then schedules its opening drops.
    void Open(const std::string& level);
    // Open, then frames of 16 ms until play has begun (at most 10 s).
    void Play(const std::string& level);
    // One frame: the view's update, then the clock moves by ms.
    void Frame(int32_t ms = 16);
    void Frames(int count, int32_t ms = 16);
    // The view goes (and with it its scene) and a new one is built over the same definition.
    void Rebuild();

    // The current profile's "<level>.json".
    std::filesystem::path SaveFile() const;
    // Writes the state as the level file, signed.
    void WriteSave(const std::function<void(CLevelSavableState&)>& edit) const;
    // The texts of the audio calls that start with the prefix.
    std::vector<std::string> AudioCalls(const std::string& prefix) const;

    vx::test::CScopedTimeSystem m_Time;
    vx::test::CLogCapture m_Log;
    vx::test::CRecordingAudioManager m_Audio{m_Time.Time()};
    vx::test::CTempDir m_Dir;
    std::unique_ptr<CProfileManager> m_Profiles;
    vx::test::CResourceManagerScope m_Resources;
    vx::test::CFakeGuiHost m_Host;
    vx::gui::CGuiFactory m_GuiFactory; // the house tips' template
    CGameLevelSources m_Sources{m_Time.Time(), FarmSceneObjects()};
    CFakeLevelWindow m_Window;
    CLevelInfo m_Definition;
    std::optional<CLevelView> m_View;
};

} // namespace game::test
