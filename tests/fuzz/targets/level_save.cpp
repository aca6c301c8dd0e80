// A level's save file from any bytes, read as a level reads it when it starts: the bytes are the current
// profile's "<level>.json" of a farm level of two houses of one prototype, two chickens and the airplane's
// goods over the farm scene of the tests. The level restores itself (or starts afresh), begins play and
// saves itself again. Then the file it wrote is read back once more, so that values behind a matching
// checksum are reached too.
#include "FuzzTarget.h"

#include "game/Game/FakeLevelWindow.h"
#include "game/Game/GameLevelSources.h"
#include "support/RecordingAudioManager.h"
#include "support/ResourceManagerScope.h"
#include "support/ScopedTimeSystem.h"
#include "support/TempDir.h"
#include "support/gui/FakeGuiHost.h"
#include "support/gui/GuiAssets.h"
#include "support/gui/TestCursorHost.h"

#include "Game/LevelView.h"
#include "Game/levels/LevelInfo.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include "vx/gui/GuiFactory.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string_view>

namespace
{

namespace stdfs = std::filesystem;

constexpr const char* s_Level =
    R"(<level Name="2" StartMoney="300" GoldTime="3" SilverTime="5">)"
    R"(<StartPets><pet Type="0" Val="2"/></StartPets>)"
    R"(<Goals><goal Type="0" Val="5000"/><goal Type="31" Val="2"/></Goals>)"
    R"(<EnemyTimes><e Type="0" Task="1" Time="20"/></EnemyTimes>)"
    R"(<Houses><house Type="0" PosIndex="0" Upgrade="1"/><house Type="0" PosIndex="0"/></Houses>)"
    R"(<AccessProduct><p Product="1"/></AccessProduct></level>)";

// The farm level's world, made once and never torn down.
struct SFarm
{
    SFarm()
    {
        vx::test::TestCursors();
        g_GuiFactory = &gui;
        vx::test::OfferGuiAsset(gui, "tips",
                                R"(<GUI><layout_widget id="house_tool_tip" width="200" height="100"/></GUI>)",
                                "<GUITemplates/>");
        game::test::LoadFarmTables();
        definition.Load(*game::test::ParseSettings(s_Level)->FirstChild());
        profiles.SetCurrentProfile(profiles.AddProfile(game::CProfile::Name(u"Fuzzy")));
        profiles.SaveSettings();
    }

    // Restored from the file, in play and saved.
    void Run() const
    {
        std::optional<game::CLevelView> view;
        view.emplace(window, definition);
        view->Activate();
        view->Start();
        view->StartIntro();
        view->BeginPlay();
        view->Update();
        view->Save();
    }

    vx::test::CScopedTimeSystem time;
    vx::test::CResourceManagerScope resources;
    vx::test::CRecordingAudioManager audio{time.Time()};
    vx::test::CFakeGuiHost host;
    vx::gui::CGuiFactory gui; // the house tips' template
    vx::test::CTempDir dir;
    game::CProfileManager profiles{vx::CPathString(dir.Path().u16string())};
    game::test::CGameLevelSources sources{time.Time(), game::test::FarmSceneObjects()};
    mutable game::test::CFakeLevelWindow window;
    game::CLevelInfo definition;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const SFarm* const s_Farm = new SFarm;
    const stdfs::path file(s_Farm->profiles.GetCurrentProfile()->GetLevelFilePath(2).Text());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    s_Farm->Run();
    s_Farm->Run();
    return 0;
}
