#pragma once

#include "FakeLevelWindow.h"
#include "HubRecorder.h"

#include "Game/LevelView.h"
#include "Game/ShopLookups.h"
#include "Game/levels/LevelTable.h"
#include "profiles/ProfileManager.h"

#include "support/LogCapture.h"
#include "support/RecordingAudioManager.h"
#include "support/ResourceManagerScope.h"
#include "support/ScopedApplicationInfo.h"
#include "support/ScopedGlobal.h"
#include "support/ScopedTimeSystem.h"
#include "support/TempDir.h"
#include "support/TestRendering.h"
#include "support/gui/FakeGuiHost.h"

#include "vx/graphics/factories/FontsFactory.h"
#include "vx/graphics/factories/GraphicsFactory.h"
#include "vx/gui/GuiFactory.h"
#include "vx/res/factories/FilesFactory.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game
{
class CShop;
}

namespace vx::graphics
{
class CGraphicsFactory;
}

namespace game::test
{

class CGameLevelSources;
class CGameFolderLevels;

// What a farm level is played on: the game's type, level and shop resources, its configuration, and the
// level "GameLevel" either from the built game folder or over a scene of the objects given.
struct SFarmContent
{
    // "levels", "goals", "products", "pets", "houses" and "shop": XML documents without their declaration;
    // without "shop" the game's own catalogue is sold.
    std::map<std::string, std::string> m_Files;
    // The configuration ("config"), merged into the application information.
    std::string m_Config = "<config/>";
    // The objects of the scene "GameScene"; unused when the built game folder is played.
    std::string m_SceneObjects;
    bool m_BuiltGameFolder = false;
    // Fills the current profile's shop (sets purse and upgrade levels) before the level starts.
    std::function<void(CShop&)> m_FillShop;
};

// The farm's content as the game ships it: the configuration documents of the data folder and the level
// of the built game folder.
SFarmContent BuiltFarmContent();
// The same documents over a scene of the sample farm scene's objects, without the built game folder.
SFarmContent SampleFarmContent();

// A farm level played headless, frame by frame, on a clock of its own, with the random generator seeded,
// the audio, the hub, the level window and the level's save file recorded in one transcript. A profile of
// its own on a temporary folder is current (made before seeding). A frame is one input at most, the
// window's update (and so the level's), then the clock's advance: a frame's level step sees the delta of
// the frame before.
class CFarmHarness
{
public:
    CFarmHarness(const SFarmContent& content, uint32_t seed);
    ~CFarmHarness();
    CFarmHarness(const CFarmHarness&) = delete;
    CFarmHarness& operator=(const CFarmHarness&) = delete;

    // Builds the window and the view of level n (its definition from "levels") and activates the view; the
    // start-level dialog and the saved level's start begin it at once.
    CLevelView& Enter(int level);
    // Saves the level, then destroys its view and window.
    void Leave();

    // One frame of ms without input.
    void Step(int32_t ms);
    // A press at the screen point no widget took, then a frame.
    void Click(float x, float y, int32_t ms = 16);
    void Move(float x, float y, int32_t ms = 16);
    // Frames of ms until done answers true (checked before each frame), at most maxFrames; answers done.
    bool RunUntil(const std::function<bool()>& done, int32_t ms = 16, int maxFrames = 10000);

    // A line of the caller's at the level clock.
    void Note(const std::string& line);
    // Every line so far, oldest first: "<level clock> <source> <text>", the sources "hub", "audio",
    // "window", "save", "input" and "log" (the game's log lines of information and above while a level is
    // entered).
    const std::vector<std::string>& Transcript() const { return m_Transcript; }
    // The lines since the last call.
    std::vector<std::string> TakeTranscript();
    // Told of every save of the level file seen after a frame's update: the frame's number and the file.
    std::function<void(int64_t frame, const std::filesystem::path& file)> m_OnSave;

    // Called at the end of every frame.
    std::function<void()> m_OnFrame;

    CLevelView* View() { return m_View ? &*m_View : nullptr; }
    CFakeLevelWindow* Window() { return m_Window.get(); }
    // The level file of the current profile for the level entered last, or for level n.
    std::filesystem::path LevelFile() const { return LevelFile(m_Level); }
    std::filesystem::path LevelFile(int level) const;
    int64_t GetFrame() const { return m_Frame; }
    // The level clock's total, or -1 without a level.
    int32_t LevelTime() const;
    int32_t GetLastDelta() const;
    // The level clock's delta each frame's update saw, frame by frame.
    const std::vector<int32_t>& FrameDeltas() const { return m_FrameDeltas; }
    vx::test::CRecordingAudioManager& Audio() { return m_Audio; }
    vx::test::CLogCapture& Log() { return m_Log; }
    vx::test::CScopedTimeSystem& Time() { return m_Time; }
    CLevelTable& Levels() { return m_Levels; }

    // Empties the process-wide tables the harness fills (types, their settings, goal descriptors, the
    // levels' binding), so the next harness or test starts from none.
    static void ResetTables();

private:
    class CGameLog;

    void MakeWindow();
    void DropWindow();
    void AddLine(const std::string& source, const std::string& text);
    void Frame(int32_t ms);
    void CollectWindowCalls();
    void CollectAudioCalls();
    void CollectLogLines();
    void CheckLevelFile();
    void AddFile(const std::string& name, const std::string& document);
    void LoadTables();

    vx::test::CScopedTimeSystem m_Time;
    vx::test::CLogCapture m_Log;
    std::unique_ptr<CGameLog> m_GameLog;
    vx::test::CRecordingAudioManager m_Audio{m_Time.Time()};
    vx::test::CTempDir m_Dir;
    std::optional<vx::test::CResourceManagerScope> m_Resources;
    std::unique_ptr<CGameFolderLevels> m_Folder;
    std::unique_ptr<CGameLevelSources> m_Sources;
    vx::test::CScopedApplicationInfo m_Info{"<settings/>"};
    vx::res::CFilesFactory m_Files;
    std::optional<vx::test::CScopedGlobal<vx::res::CFilesFactory>> m_FilesGlobal;
    // Without a game folder, a graphics factory of its own, so the cursors the profile applies find one.
    std::optional<vx::graphics::CGraphicsFactory> m_Graphics;
    std::optional<vx::test::CScopedGlobal<vx::graphics::CGraphicsFactory>> m_GraphicsGlobal;
    // Likewise a fonts factory, which the head-up display's labels ask for their fonts.
    std::optional<vx::graphics::CFontsFactory> m_Fonts;
    std::optional<vx::test::CScopedGlobal<vx::graphics::CFontsFactory>> m_FontsGlobal;
    // The house tips' layout.
    vx::test::CFakeGuiHost m_Host;
    vx::gui::CGuiFactory m_Gui;
    std::optional<vx::test::CScopedGlobal<vx::gui::CGuiFactory>> m_GuiGlobal;
    CShopLookups m_ShopLookups; // the house items' pictures from the tables loaded
    CProfileManager m_Profiles;
    CLevelTable m_Levels;
    std::vector<std::string> m_Transcript;
    size_t m_Taken = 0;
    size_t m_AudioSeen = 0;
    CHubRecorder m_Hub{[this](const std::string& text) { AddLine("hub", text); }};
    int m_Level = 0;
    // The windows' device and graphics factory, made with the first window and kept to the end, as the
    // game keeps its own: a level entered again finds the textures the packages gave the first time.
    std::optional<vx::test::CTestRendering> m_Rendering;
    vx::graphics::CGraphicsFactory* m_FactoryBefore = nullptr;
    std::unique_ptr<CFakeLevelWindow> m_Window;
    std::optional<CLevelView> m_View;
    std::optional<std::filesystem::file_time_type> m_LevelFileTime;
    std::string m_LevelFileText;
    int64_t m_Frame = 0;
    std::vector<int32_t> m_FrameDeltas;
};

} // namespace game::test
