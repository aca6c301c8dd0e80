/*
 * Describes a display mode by size and colour depth, comparable by value.
 */
#pragma once

namespace vx::platform
{

struct CDisplayMode
{
    int m_Width = 0;
    int m_Height = 0;
    bool m_Is32BitColor = false;

    bool operator==(const CDisplayMode&) const = default;
};

} // namespace vx::platform
