#pragma once

#include <cstdint>

namespace vx::graphics
{

struct CClipPoint
{
    float x = 0.0f; // back-buffer pixels
    float y = 0.0f;
};

// A fixed list of polygon points; m_Last is the index of the last point, -1 for an empty polygon.
template <int N> struct TClipPoints
{
    static constexpr int Capacity = N;

    int Count() const { return m_Last + 1; }
    void Clear() { m_Last = -1; }
    // False, leaving the list unchanged, when it is full.
    bool Append(const CClipPoint& point)
    {
        if (m_Last + 1 >= N)
        {
            return false;
        }
        m_Points[++m_Last] = point;
        return true;
    }

    CClipPoint m_Points[N];
    int32_t m_Last = -1;
};

// A convex clip polygon; its points run around it in either direction. Empty clips everything away.
using CClipPolygon = TClipPoints<32>;

// Working polygon of the clipper: a clip of 32 points cut with a quad reaches 36.
using CClipWorkPolygon = TClipPoints<36>;

struct CClipEdge
{
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;
};

// The edges of a clip polygon, each with the inside on its positive side.
struct CClipEdgeList
{
    static constexpr int Capacity = CClipPolygon::Capacity;

    CClipEdge m_Edges[Capacity];
    int32_t m_Last = -1;
};

} // namespace vx::graphics
