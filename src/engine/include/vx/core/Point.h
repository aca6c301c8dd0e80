#pragma once

namespace vx::core
{

// A pixel position in screen or client coordinates.
struct CPoint
{
    int m_X = 0;
    int m_Y = 0;

    bool operator==(const CPoint&) const = default;
};

} // namespace vx::core
