/*
 * Checks how a text script drives the harness: a repeated step must equal its lines written out,
 * and a malformed repeat must stop the script. Play runs a text on a fresh harness and copies the
 * deltas, transcript and errors out, so two runs can be compared after both harnesses are gone.
 */
#include "FarmHarness.h"
#include "FarmScript.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace game::test
{
namespace
{

// A level that starts at once and is never won: only the frames the script plays move it.
SFarmContent QuietLevel()
{
    SFarmContent content;
    content.m_Files = {
        {"levels", R"(<Levels><Levels><level Name="1" StartMoney="120"><Goals><goal Type="32" Val="5"/></Goals>
                      </level></Levels></Levels>)"},
        {"goals", R"(<Goals><goal type="32" image="goal_animals" name="animals" tip="more animals"/></Goals>)"},
        {"products", "<products/>"},
        {"pets", "<pets/>"},
        {"houses", "<houses/>"},
    };
    return content;
}

struct SPlayed
{
    bool m_Played = false;
    std::string m_Errors;
    std::vector<int32_t> m_Deltas;
    std::vector<std::string> m_Transcript;
};

// Seed and content are the same for each call, so two results can be expected to differ through
// the script text alone.
SPlayed Play(const std::string& text)
{
    CFarmHarness harness(QuietLevel(), 7);
    CFarmScript script(harness);
    std::istringstream in(text);
    std::ostringstream errors;
    SPlayed played;
    played.m_Played = script.Play(in, errors);
    played.m_Errors = errors.str();
    played.m_Deltas = harness.FrameDeltas();
    played.m_Transcript = harness.Transcript();
    return played;
}

TEST(FarmScript, ARepeatedStepPlaysTheSameFramesAsItsLinesWrittenOut)
{
    std::string written = "level 1\n";
    for (int frame = 0; frame < 40; ++frame)
        written += "step 100\n";
    written += "step 16\nstep 16\nstep 16\n";
    const SPlayed repeated = Play("level 1\nstep 100 x40 # forty frames\nstep 16 x3\n");
    const SPlayed lines = Play(written);
    ASSERT_TRUE(repeated.m_Played) << repeated.m_Errors;
    ASSERT_TRUE(lines.m_Played) << lines.m_Errors;
    // 40 frames and 3 frames make 43; the level line plays none.
    EXPECT_EQ(repeated.m_Deltas.size(), 43u);
    EXPECT_EQ(repeated.m_Deltas, lines.m_Deltas);
    EXPECT_EQ(repeated.m_Transcript, lines.m_Transcript);
}

TEST(FarmScript, ARepeatThatIsNotACountFromOneStopsTheScriptAtItsLine)
{
    for (const char* bad : {"step 100 x0", "step 100 x", "step 100 x-2", "step 100 x4 x2", "step x40",
                            "step 100 x4.5", "step -5 x2", "down 10 10 x3"})
    {
        const SPlayed played = Play(std::string("level 1\n") + bad + "\nstep 100\n");
        EXPECT_FALSE(played.m_Played) << bad;
        EXPECT_NE(played.m_Errors.find(std::string("line 2 is not a command it can run: ") + bad), std::string::npos)
            << played.m_Errors;
        // Nothing of the bad line or after it was played.
        EXPECT_TRUE(played.m_Deltas.empty()) << bad;
    }
}

} // namespace
} // namespace game::test
