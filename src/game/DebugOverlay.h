#pragma once

#include "vx/core/TimerHandle.h"

#include <cstdint>

namespace vx::graphics
{
class CFont;
class CRenderer;
} // namespace vx::graphics

namespace game
{

// The developer's overlay at the top right of the virtual screen: the frames drawn in the last second and
// the texture memory in use, in MiB, as "<fps> <MiB>" in half-size opaque green.
class CDebugOverlay
{
public:
    // Only while debugging. Draws on a frame that begins with the identity transform; the first frames only
    // look for the overlay font, until it is found.
    void Render(vx::graphics::CRenderer& renderer);

    int32_t GetShownFrameRate() const { return m_ShownFrameRate; }

private:
    vx::graphics::CFont* m_Font = nullptr;
    vx::core::CTimerHandle m_Timer; // ms on the root time group
    int32_t m_SampleTime = 0;
    int32_t m_Frames = 0;
    int32_t m_ShownFrameRate = 0;
};

} // namespace game
