#include "GameSession.h"

#include "support/TextFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using GameExecutable = GameSession;

// Without a display the game cannot start its shell: it says so and fails, whatever other game runs on the
// machine.
TEST_F(GameExecutable, ExitsWithOneWhenThereIsNoDisplay)
{
    const std::filesystem::path output = m_Temp.Path() / "stderr.txt";
    EXPECT_EQ(Wait(Start({{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", ":99999"}}, output)), 1);
    const std::string text = vx::test::ReadTextFile(output);
    EXPECT_NE(text.find("error in m_SystemIntegration->Init"), std::string::npos) << text;
}

} // namespace
