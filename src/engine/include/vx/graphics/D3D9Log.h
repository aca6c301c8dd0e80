#pragma once

#include <cstdint>

namespace vx::graphics
{

// Logs "<call> failed, result: <code in hex>" under "graphics", the line every failed device call gives.
void LogD3D9Failure(int level, const char* call, int32_t result);

} // namespace vx::graphics
