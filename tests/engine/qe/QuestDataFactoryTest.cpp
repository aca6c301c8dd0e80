/*
 * Writes level sources and prebuilt dumps into a temporary "levels" folder and checks which of
 * them the factory loads, how it treats duplicate, broken or absent files, and how the levels it
 * creates keep time. Files have to be written before LoadLevels, because a later call adds nothing
 * once levels are known. Outcomes are read from the level count, lookups by id and the captured
 * log.
 */
#include "QeFixture.h"

#include "qe/Level.h"
#include "qe/QuestDataFactory.h"
#include "qe/QuestNames.h"
#include "qe/Scene.h"
#include "vx/core/TimeGroup.h"

#include <gtest/gtest.h>

namespace
{

using namespace qe;

// Levels found under "levels" of a folder of sources.
class QuestData : public qe::test::CQeFixture
{
protected:
    // "levels/<folder>/level.xml" of a level of one scene "S".
    std::string WriteLevel(const std::string& folder, const std::string& id)
    {
        return m_Sources.WriteLevel(folder, vx::test::LevelXml(id, "", {"S"}),
                                    {{"S", vx::test::SceneXml("S", "guid=\"S1\" flags=\"1\"", "<image id=\"a\"/>")}});
    }
    // The prebuilt dump of a level, written at the path.
    void WritePrebuilt(const std::string& id, const std::string& path)
    {
        // The dump comes from compiling a real source level, so that source has to be written
        // first.
        const std::unique_ptr<CLevelData> data = LoadLevel(WriteLevel("source_" + id, id));
        ASSERT_TRUE(data);
        const std::vector<uint8_t> dump = data->GetPrebuiltDump();
        m_Sources.Write(path, std::string(dump.begin(), dump.end()));
        // The source folder is removed once the dump is written; left in place, it would be a
        // second level under "levels" and blur what the tests count.
        std::filesystem::remove_all(m_Sources.Root() / "levels" / ("source_" + id));
    }

    // Built after the base fixture's members, so the sources and the time system it is given
    // already exist.
    CQuestDataFactory m_Factory{m_Sources.Providers(), m_Time};
};

TEST_F(QuestData, LevelsCompileFromTheirSourcesAndLoadOnce)
{
    WriteLevel("first", "GameLevel");
    WriteLevel("second", "BigMapLevel");
    m_Factory.LoadLevels();
    EXPECT_EQ(m_Factory.GetLevelCount(), 2u);
    EXPECT_NE(m_Time.FindGroup(ActionsTimeGroup), nullptr);
    // Written after the first load, so "Late" stays unknown to the factory even though its file is
    // in the folder.
    WriteLevel("third", "Late");
    m_Factory.LoadLevels(); // levels are known: nothing more
    EXPECT_EQ(m_Factory.GetLevelCount(), 2u);
    EXPECT_EQ(m_Factory.CreateLevel("Late", nullptr), nullptr);
    const std::unique_ptr<CLevel> level = m_Factory.CreateLevel("GameLevel", nullptr);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetId(), vx::IdString("GameLevel"));
    ASSERT_NE(level->GetScene(vx::IdString("S")), nullptr);
    EXPECT_EQ(level->GetScene(vx::IdString("T")), nullptr);
}

TEST_F(QuestData, OnePrebuiltDumpInTheFolderSwitchesEveryLevelToDumps)
{
    WriteLevel("source", "FromSource");
    WritePrebuilt("FromDump", "levels/_b_dump.xml");
    m_Factory.LoadLevels();
    // Two levels lie in the folder, but the source one is passed over as soon as a dump is found
    // beside it.
    EXPECT_EQ(m_Factory.GetLevelCount(), 1u);
    EXPECT_NE(m_Factory.FindLevelData(vx::IdString("FromDump")), nullptr);
}

TEST_F(QuestData, ADumpInASubfolderIsNotFound)
{
    WriteLevel("source", "FromSource");
    // One folder deeper the dump neither loads nor switches the factory to dumps, so the source
    // level is the one found.
    WritePrebuilt("FromDump", "levels/deeper/_b_dump.xml");
    m_Factory.LoadLevels();
    EXPECT_EQ(m_Factory.GetLevelCount(), 1u);
    EXPECT_NE(m_Factory.FindLevelData(vx::IdString("FromSource")), nullptr);
}

TEST_F(QuestData, ALaterFileOfTheSameIdReplacesAndFreesTheEarlier)
{
    // Both files hold the id "Twice". The second load reports the clash and takes over the entry,
    // which leaves a count of 1 rather than 2.
    WritePrebuilt("Twice", "levels/_b_a.xml");
    WritePrebuilt("Twice", "levels/_b_b.xml");
    m_Factory.LoadLevels();
    EXPECT_EQ(m_Log.Count("qe", vx::misc::LogError, "Level 'Twice' is not unique"), 1u);
    EXPECT_EQ(m_Factory.GetLevelCount(), 1u); // the leak checker sees the first record freed
}

TEST_F(QuestData, ALevelThatFailsIsLoggedAndTheOthersLoad)
{
    WritePrebuilt("Good", "levels/_b_good.xml");
    m_Sources.Write("levels/_b_bad.xml", "QST\x02 not a level");
    m_Factory.LoadLevels();
    // Listed files are named with the folder the providers found them in.
    const std::string bad = (m_Sources.Root() / "levels" / "_b_bad.xml").string();
    EXPECT_EQ(m_Log.Count("qe", vx::misc::LogError, "Can not load level from '" + bad + "'"), 1u);
    // The broken file costs just itself: the good dump beside it is still loaded.
    EXPECT_EQ(m_Factory.GetLevelCount(), 1u);
}

TEST_F(QuestData, WithoutLevelFilesNothingIsFound)
{
    m_Factory.LoadLevels();
    EXPECT_EQ(m_Log.Count("qe", vx::misc::LogError, "Can not find any level"), 1u);
    EXPECT_EQ(m_Factory.CreateLevel("GameLevel", nullptr), nullptr);
}

TEST_F(QuestData, EachLevelRunsOnAClockOfItsOwn)
{
    WriteLevel("game", "GameLevel");
    m_Factory.LoadLevels();
    const std::unique_ptr<CLevel> first = m_Factory.CreateLevel("GameLevel", nullptr);
    const std::unique_ptr<CLevel> second = m_Factory.CreateLevel("GameLevel", nullptr);
    ASSERT_TRUE(first && second);
    EXPECT_NE(&first->GetClock(), &second->GetClock());
    // Both levels hang on the same time system, so the single Advance below reaches both; the
    // pause holds back the first alone, at 0.
    first->GetClock().Pause();
    m_Clock.Advance(100);
    m_Time.Advance();
    EXPECT_EQ(first->GetClock().GetTotal(), 0);
    EXPECT_EQ(second->GetClock().GetTotal(), 80); // the game clock starts 20 ms behind
}

TEST(QuestDataAccess, TheFactoryMustExist)
{
    // A plain TEST has no fixture, so no factory exists here and the log capture must be made by
    // hand. The accessor logs the failed assertion and returns null, and the test runs on.
    vx::test::CLogCapture log;
    EXPECT_EQ(GetQuestDataFactory(), nullptr);
    EXPECT_EQ(log.CountContaining("Assertion failed \"g_QuestDataFactory != 0\""), 1u);
}

} // namespace
