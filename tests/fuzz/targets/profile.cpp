// A player's save folder from any bytes, read as the game reads it at start-up: the texts between zero
// bytes are a profile's "profile.json" (the styled-JSON reader, then the checksum-protected state), the
// game's "saves/settings.xml" and the player's "settings.xml". The profile manager loads the folder, the
// loaded profiles apply their state, and the current one is chosen. The same folder is then read again
// with the profile re-signed for its folder, so that values behind a matching checksum are reached too.
#include "FuzzTarget.h"
#include "InputParts.h"

#include "game/FakeGameApplication.h"
#include "support/CallLog.h"
#include "support/ResTestSupport.h"
#include "support/TempDir.h"
#include "support/TestRendering.h"

#include "gamestate/statebase/CrcProtectedState.h"
#include "gamestate/statebase/marshal/FromData.h"
#include "profiles/ProfileManager.h"
#include "profiles/ProfileState.h"
#include "profiles/UserSettings.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace
{

namespace stdfs = std::filesystem;

constexpr const char* FolderUid = "fuzz0001";

// The application the profiles apply their settings through, made once and never torn down.
struct SGame
{
    vx::test::CInstalledManager manager;
    vx::test::CTestRendering rendering{vx::platform::gfx::Backend::Recording}; // the cursors' images
    vx::test::CCallLog calls;
    game::test::CFakeGameApplication app{game::test::PrepareFakeApplication(calls)};
};

void Write(const stdfs::path& path, std::string_view text)
{
    stdfs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
}

void LoadFolder(const stdfs::path& userData)
{
    const vx::CPathString folder(userData.u16string());
    game::CProfileManager manager(folder);
    manager.LoadProfiles();
    for (size_t i = 0; i < manager.GetProfileCount(); ++i)
        (void)manager.GetProfile(i)->GetCompleteLevelsCount();
    if (manager.GetProfileCount() > 0 && !manager.GetCurrentProfile())
        manager.SetCurrentProfile(manager.GetProfile(0));
    game::CUserSettings(folder).Load();
}

// The profile's state as the program writes it, signed, with the folder's uid; empty when the text holds
// no state.
std::string Resigned(std::string_view text)
{
    Json::Value root;
    if (!gamestate::marshal::FromData(root, text.data(), text.data() + text.size()) || !root.isObject())
        return {};
    gamestate::CCrcProtectedState<game::CProfileState> state("state");
    if (!state.Load(root["state"]))
        return {};
    state.GetBaseState().m_Uid = vx::IdString(FolderUid);
    return state.SignedText();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const SGame* const s_Game = new SGame;
    (void)s_Game;
    static const vx::test::CTempDir s_Dir;

    const stdfs::path userData = s_Dir.Path() / "user";
    const stdfs::path profile = userData / "saves" / (std::string(FolderUid) + ".prf") / "profile.json";
    const std::vector<std::string_view> parts = vx::fuzz::SplitAtZeros(data, size, 3);
    const auto write = [&](std::string_view profileText)
    {
        stdfs::remove_all(userData);
        Write(profile, profileText);
        if (parts.size() > 1)
            Write(userData / "saves" / "settings.xml", parts[1]);
        if (parts.size() > 2)
            Write(userData / "settings.xml", parts[2]);
    };

    write(parts[0]);
    LoadFolder(userData);
    if (const std::string resigned = Resigned(parts[0]); !resigned.empty())
    {
        write(resigned);
        LoadFolder(userData);
    }
    return 0;
}
