#pragma once

namespace vx::core
{

// A pixel rectangle; right and bottom are exclusive.
struct CRect
{
    int m_Left = 0;
    int m_Top = 0;
    int m_Right = 0;
    int m_Bottom = 0;

    int Width() const { return m_Right - m_Left; }
    int Height() const { return m_Bottom - m_Top; }
    bool operator==(const CRect&) const = default;
};

} // namespace vx::core
