#include "GameSession.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{

using GameExecutable = GameSession;

// The game executable answers --version with its version and exits cleanly.
TEST_F(GameExecutable, PrintsVersion)
{
    std::FILE* pipe = ::popen(MEADOWLARK_EXE " --version", "r");
    ASSERT_NE(pipe, nullptr);
    char line[128] = {};
    ASSERT_NE(std::fgets(line, sizeof(line), pipe), nullptr);
    EXPECT_EQ(::pclose(pipe), 0);
    EXPECT_EQ(std::string(line), std::string("meadowlark ") + VX_VERSION + "\n");
}

} // namespace
