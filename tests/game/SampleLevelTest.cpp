#include "GameFolderLevels.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include "qe/Level.h"
#include "qe/Scene.h"
#include "vx/misc/LittleEndian.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace
{

// The byte length of a dump's level section: the little-endian word after the magic.
uint32_t LevelSectionLength(const std::filesystem::path& dump)
{
    std::ifstream file(dump, std::ios::binary);
    uint8_t bytes[8] = {};
    file.read(reinterpret_cast<char*>(bytes), sizeof(bytes));
    return vx::misc::ReadLeU32(bytes, 4);
}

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
    // Cut inside the level section, ahead of the script section that follows it.
    std::filesystem::resize_file(copy, 8 + LevelSectionLength(built) / 2);

    game::test::CGameFolderLevels levels(vx::CPathString(folder.Path().u16string()));
    vx::test::CLogCapture log;
    levels.Factory().LoadLevels();
    EXPECT_EQ(log.CountContaining("Level dump refused: length at offset 4:"), 1u);
    EXPECT_EQ(log.Count("qe", vx::misc::LogError, "Can not load level from '" + copy.string() + "'"), 1u);
    EXPECT_EQ(levels.Factory().CreateLevel("SampleLevel", nullptr), nullptr);
}

} // namespace
