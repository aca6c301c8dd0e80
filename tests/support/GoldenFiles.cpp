#include "GoldenFiles.h"

#include <cstdlib>
#include <string_view>

namespace vx::test
{

std::filesystem::path GoldenFolder()
{
    const char* data = std::getenv("VX_TEST_DATA");
    return std::filesystem::path(data ? data : "tests/data").parent_path() / "golden";
}

bool UpdatingGoldens()
{
    const char* update = std::getenv("VX_UPDATE_GOLDENS");
    return update && std::string_view(update) == "1";
}

} // namespace vx::test
