/*
 * Cuts a polygon down to the part inside a convex clip polygon, one clip edge at a time.
 * ConvexClip orders the edges so that inside is positive, ClipPolygonByEdges passes the shape
 * through them between two work buffers, and ClipPolygonByLine does a single cut.
 */
#include "vx/graphics/RenderContext.h"

#include <cmath>

namespace vx::graphics
{
namespace
{

// Distances within this band count as on the line (units of the unnormalised line equation).
constexpr float s_OnLine = 0.1f;

// The value is the distance times the edge's length. For the edge (0,0)-(0,10), the point (5,5)
// gives 50, so the on-line band is only 0.01 pixels wide there.
float Distance(float a, float b, float c, const CClipPoint& p)
{
    return a * p.x + b * p.y + c;
}

} // namespace

void CRenderContext::ConvexClip(const CClipPolygon& clip, const CClipPoint* subject, int subjectCount,
                                CClipWorkPolygon& result)
{
    const CClipPoint* c = clip.m_Points;
    // The turn at the first three points gives the winding, so the clip needs at least three
    // points and must be convex. The square (0,0), (10,0), (10,10), (0,10) gives 100 and is walked
    // backwards.
    const float cross = (c[2].y - c[0].y) * (c[1].x - c[0].x) - (c[1].y - c[0].y) * (c[2].x - c[0].x);
    CClipEdgeList edges;
    const int last = clip.m_Last;
    const auto add = [&edges](const CClipPoint& from, const CClipPoint& to) {
        edges.m_Edges[++edges.m_Last] = {from.x, from.y, to.x, to.y};
    };
    // Either way round, the inside of the clip lies on the positive side of every edge.
    if (static_cast<double>(cross) > 0.1)
    {
        add(c[0], c[last]);
        for (int i = last; i > 0; --i)
        {
            add(c[i], c[i - 1]);
        }
    }
    else
    {
        add(c[last], c[0]);
        for (int i = 0; i < last; ++i)
        {
            add(c[i], c[i + 1]);
        }
    }
    result.Clear();
    ClipPolygonByEdges(edges, subject, subjectCount, result);
}

void CRenderContext::ClipPolygonByEdges(const CClipEdgeList& edges, const CClipPoint* subject,
                                        int subjectCount, CClipWorkPolygon& result)
{
    CClipWorkPolygon a;
    CClipWorkPolygon b;
    for (int i = 0; i < subjectCount; ++i)
    {
        a.Append(subject[i]);
    }
    // Tracks the buffer written last: with three edges that is b, with four it is a.
    const CClipWorkPolygon* output = &a;
    for (int i = 0; i <= edges.m_Last; ++i)
    {
        const CClipEdge& e = edges.m_Edges[i];
        const float la = e.y2 - e.y1;
        const float lb = e.x1 - e.x2;
        const float lc = -la * e.x1 - lb * e.y1;
        if (i % 2 == 0)
        {
            ClipPolygonByLine(la, lb, lc, a, b);
            output = &b;
        }
        else
        {
            ClipPolygonByLine(la, lb, lc, b, a);
            output = &a;
        }
    }
    for (int i = 0; i < output->Count(); ++i)
    {
        result.Append(output->m_Points[i]);
    }
}

void CRenderContext::ClipPolygonByLine(float a, float b, float c, CClipWorkPolygon& in, CClipWorkPolygon& out)
{
    out.Clear();
    if (in.Count() < 2)
    {
        in.Clear();
        return;
    }
    const auto crossing = [&](const CClipPoint& prev, const CClipPoint& cur, float dp, float d)
    {
        // The two distances have opposite signs and are each at least s_OnLine in size, so the
        // divisor cannot be zero. For 50 and -50, t is 0.5.
        const float t = dp / (dp - d);
        return CClipPoint{prev.x + (cur.x - prev.x) * t, prev.y + (cur.y - prev.y) * t};
    };
    for (int i = 0; i < in.Count(); ++i)
    {
        const CClipPoint& cur = in.m_Points[i];
        // The first point pairs with the last, which closes the polygon.
        const CClipPoint& prev = in.m_Points[i == 0 ? in.m_Last : i - 1];
        const float d = Distance(a, b, c, cur);
        const float dp = Distance(a, b, c, prev);
        if (std::fabs(d) < s_OnLine)
        {
            out.Append(cur);
        }
        else if (std::fabs(dp) >= s_OnLine)
        {
            const bool curInside = d >= s_OnLine;
            const bool prevInside = dp >= s_OnLine;
            if (curInside != prevInside)
            {
                out.Append(crossing(prev, cur, dp, d));
            }
            if (curInside)
            {
                out.Append(cur);
            }
        }
        else if (d >= s_OnLine)
        {
            // The previous point lies on the line and was itself kept, so adding a crossing would
            // duplicate it.
            out.Append(cur);
        }
    }
    in.Clear();
}

} // namespace vx::graphics
