#include <gtest/gtest.h>

#include <filesystem>

namespace vx::test
{
namespace
{

// Every suite works in the build tree's test folder, wherever it was started from (CTest starts it there):
// what tests leave behind, such as the log of an application without "game.xml", frames kept for a look
// and golden differences, never lands in the source tree.
class CWorkingDirectory final : public ::testing::Environment
{
public:
    void SetUp() override { std::filesystem::current_path(VX_TEST_WORKING_DIRECTORY); }
};

[[maybe_unused]] const ::testing::Environment* const s_WorkingDirectory =
    ::testing::AddGlobalTestEnvironment(new CWorkingDirectory());

} // namespace
} // namespace vx::test
