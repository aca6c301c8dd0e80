#pragma once

#include <string_view>

namespace vx::misc
{

// Equal texts once the ASCII letters A-Z are read as a-z; every other byte compares as it is. Event names
// and keywords of GUI data compare this way.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

} // namespace vx::misc
