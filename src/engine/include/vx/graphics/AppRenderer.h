#pragma once

namespace vx::graphics
{

class CRenderer;

// The renderer of the running application, for what lives below the application and must reach the
// frame's renderer (render pipeline steps, the shaders factory's release). The application sets it while it
// lives; null otherwise.
CRenderer* GetAppRenderer();
void SetAppRenderer(CRenderer* renderer);

} // namespace vx::graphics
