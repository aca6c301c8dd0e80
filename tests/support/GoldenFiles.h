#pragma once

#include <filesystem>

namespace vx::test
{

// tests/golden of the source tree: beside VX_TEST_DATA when that is set, else where the build found it, so a
// suite started without CTest's environment compares against it too.
std::filesystem::path GoldenFolder();
// VX_UPDATE_GOLDENS=1: comparisons write their goldens instead.
bool UpdatingGoldens();

} // namespace vx::test
