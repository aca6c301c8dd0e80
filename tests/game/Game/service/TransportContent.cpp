/*
 * Builds the farm content for the transport tests from fixture files and wraps a harness that is
 * already in play. The content is read from disk, with empty pets and houses, and the constructor
 * enters the level and waits for its start. After that the tests reach the truck, the airplane and
 * the goals through the view, let time pass with Run and read what happened with Lines.
 */
#include "TransportContent.h"

#include "Game/service/Airplane.h"
#include "Game/service/Car.h"

#include "support/TextFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace game::test
{

SFarmContent TransportContent()
{
    const std::filesystem::path folder =
        std::filesystem::path(VX_DATA_SOURCE).parent_path() / "tests" / "fixtures" / "farm" / "transport";
    SFarmContent content;
    for (const char* name : {"levels", "goals", "products"})
        content.m_Files[name] = vx::test::ReadXmlBody(folder / (std::string(name) + ".xml"));
    content.m_Files["pets"] = "<pets/>";
    content.m_Files["houses"] = "<houses/>";
    content.m_Config = vx::test::ReadXmlBody(folder / "config.xml");
    const std::string scene = vx::test::ReadTextFile(folder / "scene.xml");
    // The first opening tag and the last closing tag are taken, so nested object lists stay inside
    // the text. The 9 is the length of "<objects>".
    const size_t open = scene.find("<objects>");
    const size_t close = scene.rfind("</objects>");
    // The order is checked because the length is unsigned and would wrap round if the closing tag
    // came first. Without a proper pair the scene objects are left as they were.
    if (open != std::string::npos && close != std::string::npos && open < close)
        content.m_SceneObjects = scene.substr(open + 9, close - open - 9);
    return content;
}

CTransportFarm::CTransportFarm(const SFarmContent& content, int level) : m_Harness(content, 7)
{
    m_View = &m_Harness.Enter(level);
    // EXPECT is used because the ASSERT macros return from the function, which a constructor does
    // not allow.
    EXPECT_TRUE(m_Harness.RunUntil([&] { return m_View->IsStarted(); }, 16, 1000));
    // The truck's and the airplane's drops may end a little after the depot's.
    Run(1000);
    // Drops the lines of the entry and the landings, so that the first call of Lines starts with
    // play.
    m_Harness.TakeTranscript();
}

CCar& CTransportFarm::Car()
{
    CCar* const car = CCar::Find(*m_View->GetScene());
    EXPECT_NE(car, nullptr);
    return *car;
}

CAirplane& CTransportFarm::Plane()
{
    CAirplane* const plane = CAirplane::Find(*m_View->GetScene());
    EXPECT_NE(plane, nullptr);
    return *plane;
}

int CTransportFarm::Goal(int type)
{
    // The first goal of the type wins. A goal not yet moved gives 0, which -1 keeps apart from a
    // missing one.
    for (const CLevelGoal& goal : m_View->GetGoals().Get())
        if (goal.m_Type == type)
            return goal.m_Value;
    return -1;
}

std::vector<std::string> CTransportFarm::Lines(const std::string& text)
{
    std::vector<std::string> found;
    // The whole transcript is taken, so lines without the text are gone as well. To check two
    // texts over the same stretch of time, one call must match both.
    for (const std::string& line : m_Harness.TakeTranscript())
        if (line.find(text) != std::string::npos)
            found.push_back(line);
    return found;
}

void CTransportFarm::Run(int ms)
{
    // Only whole frames are run, so the time is rounded up: Run(1000) makes 63 frames, 1008 ms.
    // Zero or less runs none.
    for (int gone = 0; gone < ms; gone += 16)
        m_Harness.Step(16);
}

} // namespace game::test
