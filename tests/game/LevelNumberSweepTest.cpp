#include "GameFolderLevels.h"
#include "NumberSweep.h"

#include "support/BinaryFiles.h"
#include "support/FactoryTestSupport.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TestGraphics.h"
#include "support/TextFiles.h"

#include "qe/Level.h"
#include "qe/LevelData.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"
#include "vx/graphics/D3D9Batcher.h"
#include "vx/graphics/Renderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace
{

using namespace vx;
using game::test::SNumberSite;

const std::filesystem::path s_Sources = std::filesystem::path(VX_DATA_SOURCE) / "levels" / "sample";
constexpr uint32_t kWidth = 960;
constexpr uint32_t kHeight = 540;

// A game folder of its own: the built "game.pack" and the sample level's sources, which the quest data
// factory compiles while no prebuilt dump lies in "levels". Answers the level folder.
std::filesystem::path PrepareFolder(const std::filesystem::path& root)
{
    const std::filesystem::path levels = root / "levels" / "sample";
    std::filesystem::create_directories(levels);
    std::filesystem::copy_file(std::filesystem::path(VX_GAME_DIR) / "game.pack", root / "game.pack");
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(s_Sources))
        std::filesystem::copy_file(entry.path(), levels / entry.path().filename());
    return levels;
}

// The sample level's sources, each swept: every variant is compiled and loaded by the quest data factory as
// the game finds levels, and each scene of the level is opened in a scene view, updated, clicked at the
// view's centre and drawn on the recording device.
class LevelNumberSweep : public testing::TestWithParam<std::string>
{
protected:
    LevelNumberSweep()
    {
        m_Renderer.InitGraphics();
        m_Renderer.m_Width = kWidth;
        m_Renderer.m_Height = kHeight;
    }

    void ExerciseScene(qe::CScene& scene)
    {
        qe::CSceneView view;
        view.GetController().m_ViewSize = {float(kWidth), float(kHeight)};
        view.SetScene(&scene);
        view.Update();
        view.OnClick(core::CPoint{int(kWidth / 2), int(kHeight / 2)}, "");
        m_Levels.Time().Advance();
        view.Update();
        if (m_Renderer.BeginFrame())
        {
            view.Render(m_Renderer);
            m_Renderer.GetBatcher().EndScene();
        }
        m_Graphics.Recording().ClearRecords();
    }

    // The level the game folder holds, loaded as the game finds it, each scene exercised; the number of
    // scenes.
    size_t PlayLevel()
    {
        qe::CQuestDataFactory& factory = m_Levels.Factory();
        factory.Clear();
        factory.LoadLevels();
        const std::unique_ptr<qe::CLevel> level = factory.CreateLevel("SampleLevel", nullptr);
        if (!level)
            return 0;
        for (const std::unique_ptr<qe::CScene>& scene : level->GetScenes())
            ExerciseScene(*scene);
        return level->GetScenes().size();
    }

    // The level's sources with the file's text in place, played; then the dump the level tool builds from
    // them, which the game finds first, played too. The number of scenes of the sources.
    size_t RunLevel(const std::filesystem::path& file, const std::string& body)
    {
        test::WriteTextFile(file, test::XmlText(body));
        const size_t scenes = PlayLevel();
        if (const qe::CLevelData* data = m_Levels.Factory().FindLevelData(IdString("SampleLevel")))
        {
            const std::filesystem::path dump = m_Folder.Path() / "levels" / "_b_sample.xml";
            test::WriteBinaryFile(dump, data->GetPrebuiltDump());
            EXPECT_EQ(PlayLevel(), scenes);
            std::filesystem::remove(dump);
        }
        return scenes;
    }

    test::CLogCapture m_Log;
    test::CTempDir m_Folder;
    const std::filesystem::path m_LevelFolder = PrepareFolder(m_Folder.Path());
    test::CTestGraphics m_Graphics{platform::gfx::Backend::Recording, kWidth, kHeight};
    game::test::CGameFolderLevels m_Levels{CPathString(m_Folder.Path().u16string())};
    graphics::CRenderer m_Renderer;
    game::test::CNumberSweep m_Sweep{m_Log};
};

TEST_P(LevelNumberSweep, EveryNumberOfTheFileAtEachExtremeLoadsOpensDrawsAndTakesAClick)
{
    const std::string source = test::ReadXmlBody(s_Sources / GetParam());
    ASSERT_FALSE(source.empty());
    const std::filesystem::path file = m_LevelFolder / GetParam();
    // The shipped sources, written as each variant is, make both scenes.
    EXPECT_EQ(RunLevel(file, source), 2u);
    const size_t variants = m_Sweep.Sweep(
        GetParam(), source, [&](const std::string& mutated, const SNumberSite&) { RunLevel(file, mutated); });
    test::WriteTextFile(file, test::XmlText(source));
    RecordProperty("variants", static_cast<int>(variants));
}

INSTANTIATE_TEST_SUITE_P(Sample, LevelNumberSweep,
                         testing::Values("level.xml", "SampleScene.xml", "SampleCloseup.xml"),
                         [](const testing::TestParamInfo<std::string>& info)
                         { return std::filesystem::path(info.param).stem().string(); });

} // namespace
