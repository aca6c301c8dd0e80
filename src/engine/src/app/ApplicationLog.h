#pragma once

namespace vx::app
{

// The log category of the application object, split over Application.cpp and ApplicationDisplay.cpp.
inline constexpr const char* kApplicationLogCategory = "app";

} // namespace vx::app
