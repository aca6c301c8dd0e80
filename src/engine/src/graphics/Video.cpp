#include "vx/graphics/Video.h"

#include <algorithm>

namespace vx::graphics
{

bool CVideo::Load(const uint8_t*, uint64_t, const uint8_t*, uint64_t)
{
    return false;
}

bool CVideo::Load(const uint8_t*, uint64_t)
{
    return false;
}

void CVideo::Advance()
{
    Playback().Advance(static_cast<uint32_t>(std::max(m_TimeSystem.GetLastFrameDelta(), 0)));
}

} // namespace vx::graphics
