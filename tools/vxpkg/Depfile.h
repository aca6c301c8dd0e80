#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vx::tools
{

// A make-style dependency file: "<target>: <dependency> ...", with spaces and '#' escaped by a backslash
// and '$' doubled, as make and Ninja read them.
std::string MakeDepfile(const std::filesystem::path& target,
                        const std::vector<std::filesystem::path>& dependencies);

} // namespace vx::tools
