#pragma once

#include <gtest/gtest.h>

#include <string>

namespace vx::test
{

// Compares text byte for byte with tests/golden/<name>; a failure names the first differing line and
// writes <name>'s file name with ".actual" into the test's working folder. VX_UPDATE_GOLDENS=1 writes the
// text as the new golden instead.
::testing::AssertionResult MatchesGoldenText(const std::string& name, const std::string& text);

} // namespace vx::test
