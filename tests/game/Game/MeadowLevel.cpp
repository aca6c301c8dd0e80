/*
 * Builds the game content of a small meadow level and plays it up to the point where a test can
 * begin. MeadowContent() joins tables written here with the objects of a scene fixture on disk,
 * and Play() enters level 1 on them and waits for the start of play and the well's landing. The
 * counting and clock helpers read the harness and view that Play() sets, so it has to come first.
 */
#include "MeadowLevel.h"

#include "Game/AreaProduce.h"
#include "Game/service/Well.h"

#include "support/TextFiles.h"

#include "vx/core/TimeGroup.h"

#include <algorithm>
#include <filesystem>

namespace game::test
{

SFarmContent MeadowContent()
{
    SFarmContent content;
    content.m_Files = {
        {"levels", R"(<Levels><Levels><level Name="1" StartMoney="100"><Goals><goal Type="30" Val="5"/>)"
                   R"(<goal Type="32" Val="5"/></Goals></level></Levels></Levels>)"},
        {"goals", R"(<Goals><goal type="30" image="goal_upgrades" name="upgrades" tip="upgrades"/>)"
                  R"(<goal type="32" image="goal_animals" name="animals" tip="more animals"/></Goals>)"},
        {"products", "<products/>"},
        {"pets", R"(<pets><chicken type="0"><sale_item type="1000" name="chicken" buy_cost="100"/></chicken></pets>)"},
        {"houses", "<houses/>"},
    };
    content.m_Config = R"(<config>
        <well>
          <upgrade_01 delta_water="30" fill_cost="19" cost="40"/>
          <upgrade_02 cost="60"/>
          <upgrade_03 cost="80"/>
          <upgrade_04 auto="true" produce_time="6000"/>
        </well>
        <well_label text="0" width="80" height="40"/>
        <upgrade_button prototype_id="upgrade_button"/>
      </config>)";
    const std::string scene = vx::test::ReadTextFile(std::filesystem::path(VX_DATA_SOURCE) / ".." / "tests" /
                                                     "fixtures" / "farm" / "meadow" / "scene.xml");
    // The text between the first opening and the last closing tag is taken, without the tags; 9 is
    // the length of "<objects>". With the tags at 10 and 50, it is the 31 characters from 19 on.
    // If either is missing, the scene objects stay as they were made.
    const size_t open = scene.find("<objects>");
    const size_t close = scene.rfind("</objects>");
    if (open != std::string::npos && close != std::string::npos && open < close)
        content.m_SceneObjects = scene.substr(open + 9, close - open - 9);
    return content;
}

void CMeadowLevel::Play(const SFarmContent& content)
{
    // A second Play() destroys the former harness, so the view, area and well pointers of the
    // first must not be kept.
    m_Harness.emplace(content, 7);
    m_View = &m_Harness->Enter(1);
    // A failed assertion leaves only Play(), not the calling test, and m_Area and m_Well may then
    // still be null.
    ASSERT_TRUE(m_Harness->RunUntil([&] { return m_View->IsStarted(); }, 16, 1000));
    m_Area = CAreaProduce::Find(*m_View->GetScene());
    m_Well = CWell::Find(*m_View->GetScene());
    ASSERT_NE(m_Area, nullptr);
    ASSERT_NE(m_Well, nullptr);
    ASSERT_TRUE(m_Harness->RunUntil([&] { return m_Well->IsLanded(); }, 16, 1000));
}

int CMeadowLevel::Count(const std::string& text) const
{
    const std::vector<std::string>& lines = m_Harness->Transcript();
    // A line counts once even if it holds the text several times.
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

int32_t CMeadowLevel::Now() const
{
    return m_View->GetLevelClock()->GetTotal();
}

} // namespace game::test
