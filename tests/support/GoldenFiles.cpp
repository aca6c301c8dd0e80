/*
 * Reads the environment to locate the goldens and choose between comparing and writing.
 */
#include "GoldenFiles.h"

#include <cstdlib>
#include <string_view>

namespace vx::test
{

std::filesystem::path GoldenFolder()
{
    const char* data = std::getenv("VX_TEST_DATA");
    // For "/src/tests/data" this gives "/src/tests/golden". A trailing slash would give
    // "/src/tests/data/golden" instead.
    return data ? std::filesystem::path(data).parent_path() / "golden"
                : std::filesystem::path(VX_TEST_GOLDEN_DIR);
}

bool UpdatingGoldens()
{
    const char* update = std::getenv("VX_UPDATE_GOLDENS");
    return update && std::string_view(update) == "1";
}

} // namespace vx::test
