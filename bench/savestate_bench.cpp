// Save files: signing and writing the text of a filled level state and a full profile against one pass of
// the JSON library's styled writer over the same value, and loading them (parse, load, checksum) against
// the library's parse alone.
#include "game/SaveStateSamples.h"
#include "profiles/ProfileManager.h"

#include "gamestate/statebase/CrcProtectedState.h"
#include "gamestate/statebase/marshal/FromData.h"

#include "support/PrivateDataHome.h"
#include "support/ScopedApplicationInfo.h"
#include "support/TempDir.h"
#include "support/TextFiles.h"

#include <benchmark/benchmark.h>

#include <json/reader.h>
#include <json/writer.h>

#include <string>

namespace
{

using LevelFile = gamestate::CCrcProtectedState<game::CLevelSavableState>;
using ProfileFile = gamestate::CCrcProtectedState<game::CProfileState>;

void FillState(LevelFile& file)
{
    game::test::FillLevel(file.GetBaseState());
}

void FillState(ProfileFile& file)
{
    game::test::FillFullProfile(file.GetBaseState());
}

template <typename File> const char* StateId()
{
    return std::is_same_v<File, LevelFile> ? "level_state" : "state";
}

// The checksum text, the file text and the checksum, as a save builds them before writing.
template <typename File> void BM_SaveStateText(benchmark::State& state)
{
    File file(StateId<File>());
    FillState(file);
    for (auto _ : state)
        benchmark::DoNotOptimize(file.SignedText());
}

// The library's styled writer over the file's whole value, once.
template <typename File> void BM_SaveStateLibraryWriter(benchmark::State& state)
{
    File file(StateId<File>());
    FillState(file);
    Json::Value value;
    file.Save(value);
    Json::Value root(Json::objectValue);
    root[StateId<File>()] = value;
    Json::StyledWriter writer;
    for (auto _ : state)
        benchmark::DoNotOptimize(writer.write(root));
}

// Read, parse, load into the scratch state, re-serialise and check, then take the scratch state over.
template <typename File> void BM_LoadStateFile(benchmark::State& state)
{
    vx::test::UsePrivateDataHome();
    // The file providers the load reads through take their folders from the application information: one
    // in memory, as the bench folder holds no "game.xml".
    const vx::test::CScopedApplicationInfo info(R"(<settings product="MeadowlarkBench"/>)");
    const vx::test::CTempDir dir;
    const std::filesystem::path path = dir.Path() / "state.json";
    File saved(StateId<File>());
    FillState(saved);
    saved.Save(vx::CPathString(path.u16string()));
    // A fresh state for each load, as the game loads: the level view builds one per restore, the profile
    // manager one profile per folder.
    for (auto _ : state)
    {
        File loaded(StateId<File>());
        if (loaded.Load(vx::CPathString(path.u16string())) != gamestate::LoadOk)
            state.SkipWithError("the saved file does not load");
    }
}

// The library's strict parse of the same file's text, alone.
template <typename File> void BM_LoadStateLibraryParse(benchmark::State& state)
{
    File saved(StateId<File>());
    FillState(saved);
    const std::string text = saved.SignedText();
    for (auto _ : state)
    {
        Json::Reader reader(Json::Features::strictMode());
        Json::Value root;
        benchmark::DoNotOptimize(reader.parse(text.data(), text.data() + text.size(), root, false));
    }
}

// Every profile and the game settings file saved, as the level view and the game's screens do inside a
// frame, with the argument's number of profiles changed before each save: a changed file is written and
// synced to the disk, an unchanged one is not written. All fifteen changed is what every save cost before
// unchanged files were skipped; one changed is the common case (the current player's progress).
void BM_SaveSettingsFifteenProfiles(benchmark::State& state)
{
    vx::test::UsePrivateDataHome();
    const vx::test::CTempDir dir;
    game::CProfileManager manager(vx::CPathString(dir.Path().u16string()));
    for (size_t i = 0; i < game::CProfileManager::MaxProfilesCount; ++i)
        manager.AddProfile(game::CProfile::Name(u"Player"));
    manager.SaveSettings();
    const size_t changed = static_cast<size_t>(state.range(0));
    int32_t tokens = 0;
    for (auto _ : state)
    {
        ++tokens;
        for (size_t i = 0; i < changed; ++i)
        {
            game::CProfile& profile = *manager.GetProfile(i);
            game::CLevelState record = profile.GetLevelInfo(1);
            record.m_Tokens = tokens;
            profile.SetLevelInfo(1, record);
        }
        manager.SaveSettings();
    }
}

BENCHMARK(BM_SaveSettingsFifteenProfiles)->ArgName("changed")->Arg(0)->Arg(1)->Arg(15)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_SaveStateText, LevelFile);
BENCHMARK_TEMPLATE(BM_SaveStateLibraryWriter, LevelFile);
BENCHMARK_TEMPLATE(BM_SaveStateText, ProfileFile);
BENCHMARK_TEMPLATE(BM_SaveStateLibraryWriter, ProfileFile);
BENCHMARK_TEMPLATE(BM_LoadStateFile, LevelFile);
BENCHMARK_TEMPLATE(BM_LoadStateLibraryParse, LevelFile);
BENCHMARK_TEMPLATE(BM_LoadStateFile, ProfileFile);
BENCHMARK_TEMPLATE(BM_LoadStateLibraryParse, ProfileFile);

} // namespace
