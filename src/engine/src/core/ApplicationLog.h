#pragma once

namespace vx::core
{

// The log category of the application object, split over Application.cpp and ApplicationDisplay.cpp.
inline constexpr const char* kApplicationLogCategory = "app";

} // namespace vx::core
