/*
 * Logs a failed Direct3D call by name with its result as unsigned hexadecimal.
 */
#include "vx/graphics/D3D9Log.h"

#include "vx/misc/Log.h"

namespace vx::graphics
{

void LogD3D9Failure(int level, const char* call, int32_t result)
{
    VX_LOG("graphics", level, "%s failed, result: %x", call, static_cast<uint32_t>(result));
}

} // namespace vx::graphics
