#pragma once

namespace vx::platform
{

// A screen rectangle by its top-left corner and size, in pixels.
struct CRect
{
    int m_X = 0;
    int m_Y = 0;
    int m_Width = 0;
    int m_Height = 0;
};

} // namespace vx::platform
