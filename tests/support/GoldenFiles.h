#pragma once

#include <filesystem>

namespace vx::test
{

// tests/golden of the source tree (found beside VX_TEST_DATA).
std::filesystem::path GoldenFolder();
// VX_UPDATE_GOLDENS=1: comparisons write their goldens instead.
bool UpdatingGoldens();

} // namespace vx::test
