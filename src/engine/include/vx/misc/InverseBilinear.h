#pragma once

#include <algorithm>
#include <cmath>

namespace vx::misc
{

// Plane geometry over any point type with float members X and Y that is built from {x, y}: the layers
// above give their own vector type.

// The foot of the perpendicular from p on the line through l1 and l2. A line within 0.001 of vertical or
// horizontal is taken as exactly that.
template <typename Point> Point ProjectPointOnLine(const Point& l1, const Point& l2, const Point& p)
{
    constexpr float straight = 0.001f;
    if (std::fabs(l2.X - l1.X) < straight)
        return Point{l1.X, p.Y};
    if (std::fabs(l2.Y - l1.Y) < straight)
        return Point{p.X, l1.Y};
    const float k = (l2.Y - l1.Y) / (l2.X - l1.X);
    const float m = l1.Y - l1.X * k;
    const float x = (p.X / k + p.Y - m) / (k + 1.0f / k);
    return Point{x, m + x * k};
}

namespace bilinear
{

template <typename Point> float DistanceSquared(const Point& a, const Point& b)
{
    return (a.X - b.X) * (a.X - b.X) + (a.Y - b.Y) * (a.Y - b.Y);
}

template <typename Point> float Cross(const Point& a, const Point& b)
{
    return a.X * b.Y - a.Y * b.X;
}

} // namespace bilinear

// The point of the segment e-f nearest to p: the foot of the perpendicular when it lies between the ends,
// else the nearer end (f on a tie).
template <typename Point> Point NearestOnSegment(const Point& e, const Point& f, const Point& p)
{
    using bilinear::DistanceSquared;
    const Point foot = ProjectPointOnLine(e, f, p);
    const float length = DistanceSquared(e, f);
    const float toE = DistanceSquared(foot, e);
    const float toF = DistanceSquared(foot, f);
    if (length > toE && length > toF)
        return foot;
    return DistanceSquared(e, p) < DistanceSquared(f, p) ? e : f;
}

// The t for which p lies between E(t) = a + t (b - a) and F(t) = c + t (d - c): the edge a-c is t = 0 and
// the edge b-d is t = 1. Points within 0.1 of a corner snap to its edge; outside the quad t leaves 0..1.
template <typename Point> float InverseBilinear(const Point& a, const Point& b, const Point& c, const Point& d,
                                                const Point& p)
{
    using bilinear::Cross;
    using bilinear::DistanceSquared;
    constexpr float snap = 0.01f; // squared
    constexpr float flat = 0.001f;
    if (DistanceSquared(p, a) < snap || DistanceSquared(p, c) < snap)
        return 0.0f;
    if (DistanceSquared(p, b) < snap || DistanceSquared(p, d) < snap)
        return 1.0f;

    // Parallel edges a-c and b-d: the distance from a-c across to b-d, measured on their common normal.
    if (std::fabs((d.Y - b.Y) * (c.X - a.X) - (d.X - b.X) * (c.Y - a.Y)) < flat)
    {
        const Point across = ProjectPointOnLine(b, d, a);
        const Point along = ProjectPointOnLine(a, across, p);
        const float width = DistanceSquared(a, across);
        if (width < flat * flat)
            return 0.0f; // both edges on one line: no width to measure in
        const float r = std::sqrt(DistanceSquared(a, along) / width);
        const float beyond = DistanceSquared(across, along);
        const bool behind = beyond > width && beyond > DistanceSquared(a, along);
        return behind ? -r : r;
    }

    // (q - t e) x (f + t g) = 0: a t^2 + b t + c = 0.
    const Point q{p.X - a.X, p.Y - a.Y};
    const Point e{b.X - a.X, b.Y - a.Y};
    const Point f{c.X - a.X, c.Y - a.Y};
    const Point g{d.X - c.X - b.X + a.X, d.Y - c.Y - b.Y + a.Y};
    const float qa = -Cross(e, g);
    const float qb = Cross(q, g) - Cross(e, f);
    const float qc = Cross(q, f);
    if (std::fabs(qa) < flat)
    {
        // E(t) and F(t) run parallel (a trapezoid's parallel sides): the equation is linear.
        return std::fabs(qb) >= flat ? -qc / qb : 0.5f;
    }
    const float root = std::sqrt(std::max(0.0f, qb * qb - 4.0f * qa * qc));
    const float t1 = (root - qb) / (2.0f * qa);
    const float t2 = (-qb - root) / (2.0f * qa);
    const auto error = [&](float t)
    {
        const Point on{a.X + t * e.X, a.Y + t * e.Y};
        const Point across{c.X + t * (d.X - c.X), c.Y + t * (d.Y - c.Y)};
        return DistanceSquared(NearestOnSegment(on, across, p), p);
    };
    return error(t2) > error(t1) ? t1 : t2;
}

} // namespace vx::misc
