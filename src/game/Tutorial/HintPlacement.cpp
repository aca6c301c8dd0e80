#include "Tutorial/HintPlacement.h"

#include <array>
#include <cmath>

namespace game
{
namespace
{

constexpr double s_Pi = 3.14159265;
// Below this length the direction to the target is taken as straight to the right.
constexpr double s_MinLength = 1e-6;

// The anchor on the window's border at the angle g (degrees) for a window of that size.
vx::core::CVector2 BorderAnchor(double g, const vx::core::CVector2& windowSize)
{
    const double e = std::atan2(double(windowSize.X), double(windowSize.Y)) * 180.0 / s_Pi;
    const double f = 90.0 - e;
    if (g <= 0.0)
        g += 360.0;
    double k = g + f;
    if (k >= 360.0)
        k -= 360.0;
    // Right, bottom, left and top side, walked from 0.
    const std::array<double, 4> widths{2.0 * f, 2.0 * e, 2.0 * f, 2.0 * e};
    double lower = 0.0;
    for (size_t arc = 0; arc < widths.size(); ++arc)
    {
        const double upper = lower + widths[arc];
        if (lower <= k && k <= upper)
        {
            const float m = widths[arc] > 0.0 ? float((upper - k) / widths[arc]) : 0.0f;
            switch (arc)
            {
            case 0:
                return {1.0f, 1.0f - m};
            case 1:
                return {m, 1.0f};
            case 2:
                return {0.0f, m};
            default:
                return {1.0f - m, 0.0f};
            }
        }
        lower = upper;
    }
    return {0.5f, 0.5f};
}

} // namespace

SHintPlacement PlaceHint(const SHintGeometry& geometry)
{
    const vx::core::CVector2& p = geometry.m_Target;
    const vx::core::CVector2& size = geometry.m_OverlaySize;
    SHintPlacement placement;

    // The vertical offset counts twice: the hint leans away from the screen's nearer edge.
    const double dx = double(p.X) - double(size.X) * 0.5;
    const double dy = 2.0 * double(p.Y) - double(size.Y);
    const double length = std::sqrt(dx * dx + dy * dy);
    double a = 0.0;
    if (length >= s_MinLength)
    {
        placement.m_Direction = {float(dx / length), float(dy / length)};
        a = std::atan2(double(placement.m_Direction.Y), double(placement.m_Direction.X));
    }
    if (geometry.m_AngleGiven)
    {
        a = double(geometry.m_Angle) * s_Pi * 0.005555555555555556;
        placement.m_Direction = {float(std::cos(a)), float(std::sin(a))};
    }
    const vx::core::CVector2& d = placement.m_Direction;
    placement.m_ArrowAngle = float(std::atan2(double(d.Y), double(d.X)));

    float windowDistance = geometry.m_WindowDistance;
    if (geometry.m_NoArrow)
        windowDistance = 0.0f;
    else
        placement.m_WindowAnchor = BorderAnchor(a * 180.0 * 0.31830988654751274, geometry.m_WindowSize);
    placement.m_ArrowOffset = {p.X - d.X * geometry.m_ArrowDistance, p.Y - d.Y * geometry.m_ArrowDistance};
    placement.m_WindowOffset = {p.X - d.X * windowDistance, p.Y - d.Y * windowDistance};
    return placement;
}

} // namespace game
