#include "GameFolderLevels.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include "qe/Level.h"
#include "qe/Scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{

// The levels the build put into the game folder, read by the quest data factory as the game reads them.
TEST(SampleLevel, TheGameFolderHoldsTheSampleLevelWithBothScenes)
{
    vx::test::CLogCapture log;
    game::test::CGameFolderLevels folder;
    folder.Factory().LoadLevels();
    const std::unique_ptr<qe::CLevel> level = folder.Factory().CreateLevel("SampleLevel", nullptr);
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->GetScenes().size(), 2u);
    qe::CScene* scene = level->GetScene(vx::IdString("SampleScene"));
    qe::CScene* closeup = level->GetScene(vx::IdString("SampleCloseup"));
    ASSERT_TRUE(scene && closeup);
    EXPECT_TRUE(closeup->ReadFlag(qe::CScene::FlagChildScene));
    EXPECT_EQ(scene->GetObjects().size(), 10u);
    scene->Open();
    scene->Close(true);
    for (const vx::test::CLogCapture::Line& line : log.Lines())
        EXPECT_LT(line.level, vx::misc::LogWarning) << line.category << ": " << line.text;
}

TEST(SampleLevel, ATruncatedDumpIsRefusedAndMakesNoLevel)
{
    vx::test::CTempDir folder;
    std::filesystem::create_directories(folder.Path() / "levels");
    const std::filesystem::path built = std::filesystem::path(VX_GAME_DIR) / "levels" / "_b_sample.xml";
    const std::filesystem::path copy = folder.Path() / "levels" / "_b_sample.xml";
    std::filesystem::copy_file(built, copy);
    std::filesystem::copy_file(std::filesystem::path(VX_GAME_DIR) / "game.pack", folder.Path() / "game.pack");
    std::filesystem::resize_file(copy, std::filesystem::file_size(built) / 2);

    game::test::CGameFolderLevels levels(vx::CPathString(folder.Path().u16string()));
    vx::test::CLogCapture log;
    levels.Factory().LoadLevels();
    EXPECT_EQ(log.CountContaining("Level dump refused: length at offset 4:"), 1u);
    EXPECT_EQ(log.Count("qe", vx::misc::LogError, "Can not load level from '" + copy.string() + "'"), 1u);
    EXPECT_EQ(levels.Factory().CreateLevel("SampleLevel", nullptr), nullptr);
}

} // namespace
