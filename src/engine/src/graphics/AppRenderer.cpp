/*
 * Holds one process-wide renderer pointer, null until set, without owning it or locking access.
 */
#include "vx/graphics/AppRenderer.h"

namespace vx::graphics
{
namespace
{
CRenderer* g_AppRenderer = nullptr;
} // namespace

CRenderer* GetAppRenderer()
{
    return g_AppRenderer;
}

void SetAppRenderer(CRenderer* renderer)
{
    g_AppRenderer = renderer;
}

} // namespace vx::graphics
