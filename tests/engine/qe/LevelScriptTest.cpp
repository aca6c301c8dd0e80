/*
 * Builds small levels from block XML and steps them frame by frame to check when a level's script
 * starts, what it does with a scene record it cannot place, and when the owner is told that the
 * running commands have ended. A build runs nothing by itself: each Frame moves the manual clock,
 * then the time system, then the level. Block completions are read back from the captured log, the
 * owner's calls from its counter.
 */
#include "LevelScriptFixture.h"

#include "qe/dump/LevelLayout.h"
#include "qe/dump/ScriptLayout.h"
#include "vx/misc/LittleEndian.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace qe;
using namespace qe::scripts;
using qe::test::BlockXml;

class LevelScript : public qe::test::CLevelScriptFixture
{
};

TEST_F(LevelScript, ItStartsAtTheFirstUpdateAndCountsTheBlocksOfItsRecord)
{
    ASSERT_TRUE(Build(BlockXml("auto_action_block", "guid=\"A\" id=\"a\"") +
                      BlockXml("or_block", "guid=\"O\" id=\"o\"")));
    EXPECT_EQ(Script().GetBlockCount(), 2);
    EXPECT_FALSE(Script().IsStarted());
    EXPECT_EQ(Completions("a"), 0u);
    Frame();
    EXPECT_TRUE(Script().IsStarted());
    EXPECT_EQ(Completions("a"), 1u);
    Frame();
    EXPECT_EQ(Completions("a"), 1u);
}

TEST_F(LevelScript, ASceneRecordNamingNoSceneIsSkippedWithItsBlocks)
{
    ASSERT_TRUE(Build(BlockXml("auto_action_block", "guid=\"A\" id=\"a\"")));
    // The prebuilt dump of the level, its scene record given a guid no scene has.
    std::vector<uint8_t> dump = m_Data->GetPrebuiltDump();
    // The length stored at the front of the dump serves as the offset at which the script section
    // begins.
    const uint32_t scriptStart = vx::misc::CByteView(dump.data(), dump.size()).U32(layout::section::Length);
    // Past the script magic and the level header lies the first scene record. Just its guid is
    // overwritten, so its block stays in the dump.
    const size_t sceneGuid = scriptStart + layout::section::ScriptMagicSize +
                             layout::script::level::HeaderSize + layout::script::scene::Guid;
    vx::misc::WriteLeU32(dump.data() + sceneGuid, 12345);
    // The level goes before the data it was created from is replaced, the order the fixture's
    // destructor keeps too.
    m_Level.reset();
    m_Data = LoadPrebuilt(dump, "levels/_b_lost.xml");
    ASSERT_TRUE(m_Data);
    m_Level = m_Data->CreateLevel(&m_Owner);
    ASSERT_TRUE(m_Level && m_Level->GetScript());
    EXPECT_TRUE(Script().GetSceneScripts().empty());
    EXPECT_EQ(m_Level->GetScenes().front()->GetScript(), nullptr);
    EXPECT_EQ(m_Log.CountContaining("Scene record 0 of level 'L' names no scene of the level"), 1u);
    Frame();
    EXPECT_EQ(Completions("a"), 0u);
}

TEST_F(LevelScript, TheOwnerHearsOnceEachTimeTheLastCommandEnds)
{
    ASSERT_TRUE(Build(
        BlockXml("auto_action_block", "guid=\"A\" id=\"a\"", "<commands><sleep time=\"100\"/></commands>") +
        BlockXml("auto_action_block", "guid=\"B\" id=\"b\"", "<commands><sleep time=\"200\"/></commands>") +
        BlockXml("auto_action_block", "guid=\"C\" id=\"c\"",
                 "<commands><play_sound sound=\"hen\"/></commands>")));
    Frame();
    EXPECT_EQ(Script().GetRunningCommandCount(), 2);
    EXPECT_EQ(m_Owner.m_Updates, 0); // the instant command ended while others ran
    // Six frames of 16 ms and a last one of 4 make exactly 100 ms, enough for the sleep of "a" and
    // half of that of "b".
    Frames(100);
    EXPECT_EQ(Script().GetRunningCommandCount(), 1);
    EXPECT_EQ(m_Owner.m_Updates, 0);
    Frames(100);
    EXPECT_EQ(Script().GetRunningCommandCount(), 0);
    EXPECT_EQ(m_Owner.m_Updates, 1);
}

} // namespace
