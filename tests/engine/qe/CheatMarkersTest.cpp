/*
 * Checks the cheat markers, boxes placed at the objects of script blocks that activate a block
 * when clicked and show its id when hovered. Starting the script creates the markers, sorted into
 * an available and an unavailable list, and a block that changes between the two gets a newly
 * placed marker. Drawing, hovering and clicking need SetEnabled(true) first, and hovering also
 * needs the cheat font. Calls to Drawn() whose result is dropped clear earlier draws, so that the
 * next check sees the markers alone.
 */
#include "LevelScriptFixture.h"

#include "support/TestFonts.h"
#include "support/TestRendering.h"

#include "qe/scripts/ActionBlock.h"
#include "qe/scripts/CheatMarkers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace qe;
using namespace qe::scripts;
using qe::test::BlockXml;
using qe::test::Inputs;

// The images "door" at (100, 200) and "gate" at (110, 200), so that their first markers overlap.
class CheatMarkers : public qe::test::CLevelScriptFixture
{
protected:
    static constexpr const char* Objects =
        "<image id=\"door\" offset=\"100 200\"/><image id=\"gate\" offset=\"110 200\"/>";

    // The cheat font is kept outside the fixture, so it is reset at both ends; otherwise a test
    // would go on with the font, or the failed lookup, of the one before.
    CheatMarkers() { ResetCheatFont(); }
    ~CheatMarkers() override { ResetCheatFont(); }

    // An action block on the object; with a condition that never arrives it stays unavailable.
    static std::string Action(const std::string& id, const char* object, bool available = true)
    {
        return BlockXml("action_block", "guid=\"" + id + "\" id=\"" + id + "\" object=\"" + object + "\"",
                        (available ? "" : Inputs("condition_inputs", {"Never"})) +
                            "<correct_commands><play_sound sound=\"" + id + "\"/></correct_commands>");
    }
    CCheatMarkers& Markers() { return SceneScript().GetMarkers(); }
    // Finds a marker by the address of its block, in either list, and returns null if there is
    // none. The pointer leads into a vector, so don't keep it across a change of the block's
    // availability.
    const CCheat* MarkerOf(const std::string& id)
    {
        const CBlockBase* const block = &Block(id);
        for (const std::vector<CCheat>* list : {&Markers().GetAvailable(), &Markers().GetUnavailable()})
            for (const CCheat& cheat : *list)
                if (&cheat.GetBlock() == block)
                    return &cheat;
        return nullptr;
    }

    vx::test::CTestRendering m_Rendering{vx::platform::gfx::Backend::Recording, 256, 144};
};

TEST_F(CheatMarkers, MarkersOnOneObjectStepAsideInTurnThenStackOnTheFirst)
{
    std::string scripts;
    for (int i = 0; i < 7; ++i)
        scripts += Action("b" + std::to_string(i), "door");
    ASSERT_TRUE(Build(scripts, Objects));
    Script().Start();
    struct SCase
    {
        const char* id;
        int32_t x;
        int32_t y;
    };
    // The first marker sits 12 left of and above the door's (100, 200), at (88, 188). The next
    // four step aside by 27: left to 61, right to 115, up to 161 and down to 215. With those
    // places taken, later markers return to the first.
    const SCase cases[] = {{"b0", 88, 188}, {"b1", 61, 188}, {"b2", 115, 188}, {"b3", 88, 161},
                           {"b4", 88, 215}, {"b5", 88, 188}, {"b6", 88, 188}};
    for (const SCase& c : cases)
    {
        const CCheat* const marker = MarkerOf(c.id);
        ASSERT_NE(marker, nullptr) << c.id;
        EXPECT_EQ(marker->GetX(), c.x) << c.id;
        EXPECT_EQ(marker->GetY(), c.y) << c.id;
    }
}

TEST_F(CheatMarkers, MarkersOfAFarObjectAreHeldToTheIntegerRangeWithTheirSide)
{
    ASSERT_TRUE(Build(Action("b0", "far") + Action("b1", "far") + Action("b2", "far"),
                      "<image id=\"far\" offset=\"1e20 -1e20\"/>"));
    Script().Start();
    // The offset of 1e20 does not fit an int32_t. The limit leaves room for the box's side, so
    // that adding Side to x can't overflow.
    constexpr int32_t farthest = INT32_MAX - CCheat::Side;
    EXPECT_EQ(MarkerOf("b0")->GetX(), farthest);
    EXPECT_EQ(MarkerOf("b0")->GetY(), -farthest);
    EXPECT_EQ(MarkerOf("b1")->GetX(), INT32_MAX - CCheat::StackStep); // from the saturated corner
    // The step to the right would leave the range, so this marker is held at the same limit as the
    // first.
    EXPECT_EQ(MarkerOf("b2")->GetX(), farthest);
    Markers().SetEnabled(true);
    m_Rendering.Drawn();
    Markers().Draw(m_Rendering.Renderer());
    EXPECT_FALSE(m_Rendering.Drawn().empty());
}

TEST_F(CheatMarkers, ABlockThatBecomesAvailableAgainGetsAMarkerPlacedFromTheObjectThen)
{
    ASSERT_TRUE(Build(Action("a", "door"), Objects));
    Script().Start();
    // The object has to move before Block() is called, because the new marker is placed from the
    // position at that moment: 300 - 12 = 288 and 50 - 12 = 38.
    m_Level->GetScene(vx::IdString("S"))->FindObject(vx::IdString("door"))->SetPosition(300.0f, 50.0f);
    Block("a").Block();
    ASSERT_EQ(Markers().GetUnavailable().size(), 1u);
    EXPECT_EQ(Markers().GetAvailable().size(), 0u);
    EXPECT_EQ(MarkerOf("a")->GetX(), 288);
    EXPECT_EQ(MarkerOf("a")->GetY(), 38);
}

TEST_F(CheatMarkers, AClickOnOverlappingMarkersActivatesTheUnavailableBlockWhateverItsInputs)
{
    ASSERT_TRUE(Build(Action("free", "door") + Action("waiting", "gate", false), Objects));
    Script().Start();
    Markers().SetEnabled(true);
    // The markers start at x = 88 for the door and x = 98 for the gate. The point at 105 lies in
    // both, and the unavailable gate block wins and runs although its condition never arrived; the
    // point at 90 lies in the door's marker alone.
    EXPECT_TRUE(Markers().OnClick({105.0f, 195.0f}));
    EXPECT_EQ(m_Audio.CallTexts(), (std::vector<std::string>{"PlaySound waiting -2 -2 -2 -2"}));
    EXPECT_FALSE(Markers().OnClick({200.0f, 20.0f}));
    // Right of the unavailable box: the available one alone.
    EXPECT_TRUE(Markers().OnClick({90.0f, 195.0f}));
    EXPECT_EQ(m_Audio.CallTexts().back(), "PlaySound free -2 -2 -2 -2");
}

TEST_F(CheatMarkers, WithTheSwitchOffNothingIsDrawnHoveredOrClicked)
{
    // The font is present and a marker exists, so the switch is the one thing left that can keep
    // the marker from being drawn or hovered.
    vx::test::CTestFonts fonts(m_Rendering, "cheatfont");
    ASSERT_TRUE(Build(Action("a", "door"), Objects));
    Script().Start();
    ASSERT_EQ(Markers().GetAvailable().size(), 1u);
    m_Rendering.Drawn();
    Markers().Draw(m_Rendering.Renderer());
    EXPECT_TRUE(m_Rendering.Drawn().empty());
    EXPECT_FALSE(Markers().OnPointerMove({95.0f, 195.0f}));
    EXPECT_FALSE(Markers().OnClick({95.0f, 195.0f}));
    EXPECT_TRUE(m_Audio.CallTexts().empty());
}

TEST_F(CheatMarkers, AHoveredMarkerShowsItsBlocksIdInTheCheatFont)
{
    vx::test::CTestFonts fonts(m_Rendering, "cheatfont");
    ASSERT_TRUE(Build(Action("a", "door"), Objects));
    Script().Start();
    Markers().SetEnabled(true);
    m_Rendering.Drawn();
    Markers().Draw(m_Rendering.Renderer());
    const size_t boxOnly = m_Rendering.Drawn().size();
    EXPECT_GT(boxOnly, 0u);
    EXPECT_TRUE(Markers().OnPointerMove({95.0f, 195.0f}));
    EXPECT_TRUE(MarkerOf("a")->IsHovered());
    Markers().Draw(m_Rendering.Renderer());
    // The hovered marker draws its box and also the id, hence more than the count taken before.
    EXPECT_GT(m_Rendering.Drawn().size(), boxOnly);
    EXPECT_FALSE(Markers().OnPointerMove({5.0f, 5.0f}));
    EXPECT_FALSE(MarkerOf("a")->IsHovered());
}

TEST_F(CheatMarkers, WithoutTheCheatFontOneWarningNoHoverButBoxesAndClicksWork)
{
    ASSERT_TRUE(Build(Action("a", "door"), Objects));
    Script().Start();
    Markers().SetEnabled(true);
    m_Rendering.Drawn();
    Markers().Draw(m_Rendering.Renderer());
    EXPECT_FALSE(m_Rendering.Drawn().empty());
    EXPECT_FALSE(Markers().OnPointerMove({95.0f, 195.0f}));
    EXPECT_FALSE(Markers().OnPointerMove({95.0f, 195.0f}));
    // Two pointer moves give one warning: the failed lookup is remembered and not reported again.
    EXPECT_EQ(m_Log.CountContaining("Font 'cheatfont' is not found. Cheat's tooltips are disabled."), 1u);
    EXPECT_TRUE(Markers().OnClick({95.0f, 195.0f}));
    EXPECT_EQ(m_Audio.CallTexts(), (std::vector<std::string>{"PlaySound a -2 -2 -2 -2"}));
}

TEST_F(CheatMarkers, AMarkerClickOnABlockWhoseCommandRunsEndsThatCommandAndKeepsTheCount)
{
    ASSERT_TRUE(Build(BlockXml("action_block", "guid=\"A\" id=\"a\" object=\"door\"",
                               "<correct_commands><sleep time=\"100\"/></correct_commands>"),
                      Objects));
    Script().Start();
    Markers().SetEnabled(true);
    EXPECT_TRUE(Click("door"));
    EXPECT_TRUE(Markers().OnClick({95.0f, 195.0f}));
    // The click on the marker replaces the running sleep instead of adding to it. A second command
    // would make the count 2 here and could complete the block twice.
    EXPECT_EQ(Script().GetRunningCommandCount(), 1);
    Frames(100);
    EXPECT_EQ(Script().GetRunningCommandCount(), 0);
    EXPECT_EQ(Completions("a"), 1u);
}

TEST_F(CheatMarkers, ABlockWhoseObjectIsMissingGetsAMarkerAtTheOriginAndAReportEachTime)
{
    ASSERT_TRUE(Build(Action("lost", "nothing"), Objects));
    Script().Start();
    EXPECT_EQ(MarkerOf("lost")->GetX(), 0);
    EXPECT_EQ(MarkerOf("lost")->GetY(), 0);
    // Blocking the block makes its marker anew, so the missing object is looked up and reported a
    // second time.
    Block("lost").Block();
    EXPECT_EQ(m_Log.CountContaining("Can't find scene object in block 'lost'!"), 2u);
}

} // namespace
