#pragma once

#include <string>
#include <vector>

namespace vx::test
{

// Every call the application makes into its graphics, resources and audio, in order.
using CCallLog = std::vector<std::string>;

} // namespace vx::test
