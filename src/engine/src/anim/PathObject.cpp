/*
 * Keeps a path of cubic Bezier segments through a list of points, and answers where a fraction of
 * its length lies and which spot on it is nearest to a point. Points and sampled chords are stored
 * as parameters of m_Quad and go through ToWorld before measuring or drawing, while lengths are in
 * world units. Changing the points updates the segment list, samples the segments concerned and
 * sums m_Length again. Segments hold pointers to points, so a point must keep its address while a
 * segment uses it. On a closed path the closing segment is the last one.
 */
#include "vx/anim/PathObject.h"

#include "vx/graphics/Renderer.h"
#include "vx/misc/InverseBilinear.h"

#include <algorithm>
#include <cmath>

namespace vx::anim
{
namespace
{

using core::CVector2;

// Lengths and chords shorter than this count as none.
constexpr float s_NoLength = 0.001f;
// Three units squared, so HitTest can compare squared distances without a root: an offset of (2,
// 2) gives 8 and hits, (3, 1) gives 10 and misses.
constexpr float s_HitDistanceSquared = 9.0f;
constexpr float s_MarkerHalf = 2.0f;
const core::CColor s_OutlineColor(255, 255, 0, 255);

float Distance(const CVector2& a, const CVector2& b)
{
    return std::sqrt(misc::bilinear::DistanceSquared(a, b));
}

bool InsideQuad(const CVector2& uv)
{
    return uv.X >= 0.0f && uv.X <= 1.0f && uv.Y >= 0.0f && uv.Y <= 1.0f;
}

// The four weights sum to 1 for every t, so t = 0 gives b0 and t = 1 gives b3; at t = 0.5 they are
// 0.125, 0.375, 0.375 and 0.125.
CVector2 Bezier(const CVector2& b0, const CVector2& b1, const CVector2& b2, const CVector2& b3, float t)
{
    const float s = 1.0f - t;
    const float w0 = s * s * s;
    const float w1 = 3.0f * s * s * t;
    const float w2 = 3.0f * s * t * t;
    const float w3 = t * t * t;
    return {w0 * b0.X + w1 * b1.X + w2 * b2.X + w3 * b3.X, w0 * b0.Y + w1 * b1.Y + w2 * b2.Y + w3 * b3.Y};
}

} // namespace

CPathObject::CPathObject(core::CTimeSystem& time) : CClipObject(time) {}

// Segments are not copied, because they point at the other object's points; AppendPoint builds
// them again over the copies. It reads m_Closed and m_Quad, so both are set before the first point
// goes in.
CPathObject::CPathObject(const CPathObject& other)
    : CClipObject(other), m_Closed(other.m_Closed), m_Length(other.m_Length), m_Quad(other.m_Quad)
{
    for (const CPathPoint& point : other.m_Points)
    {
        if (InsideQuad(point.anchor))
            AppendPoint(point);
    }
}

// Takes a point already in quad parameters and leaves m_Quad as it is, unlike AddPoint, which fits
// the quad afterwards. A first point makes no segment.
void CPathObject::AppendPoint(const CPathPoint& point)
{
    m_Points.push_back(point);
    if (m_Points.size() < 2)
        return;
    AppendSegment();
    SumLength();
}

void CPathObject::AppendSegment()
{
    if (m_Points.size() < 2)
        return;
    // The old closing segment starts at the former last point, so it goes before the new point is
    // joined on. A closed path of A and B holds AB, BA; adding C turns that into AB, BC, CA.
    if (m_Closed && !m_Segments.empty())
        m_Segments.pop_back();
    AddSegment(*std::prev(m_Points.end(), 2), m_Points.back());
    if (m_Closed)
        AddSegment(m_Points.back(), m_Points.front());
}

void CPathObject::AddSegment(CPathPoint& start, CPathPoint& end)
{
    CPathSegment& segment = m_Segments.emplace_back();
    segment.start = &start;
    segment.end = &end;
    SampleSegment(segment);
}

CVector2 CPathObject::CurvePoint(const CPathSegment& segment, float t) const
{
    // The control points are mapped, not the curve: a skewed quad bends the curve through them.
    return Bezier(ToWorld(segment.start->anchor), ToWorld(segment.start->p1), ToWorld(segment.end->p2),
                  ToWorld(segment.end->anchor), t);
}

// lengths[i] is the world length from the segment's start to sample i, summed over straight
// chords, so the last entry is the whole segment. The end samples are copied from the anchors
// rather than computed, so neighbouring segments meet exactly. Needs running again whenever an end
// point or m_Quad's shape changes.
void CPathObject::SampleSegment(CPathSegment& segment) const
{
    const float step = 1.0f / CPathSegment::Chords;
    segment.polyline.front() = segment.start->anchor;
    segment.polyline.back() = segment.end->anchor;
    segment.lengths.front() = 0.0f;
    CVector2 previous = ToWorld(segment.start->anchor);
    float running = 0.0f;
    for (int i = 1; i < CPathSegment::Chords; ++i)
    {
        const CVector2 world = CurvePoint(segment, static_cast<float>(i) * step);
        running += Distance(previous, world);
        segment.lengths[i] = running;
        segment.polyline[i] = QuadPointToParams(m_Quad, world);
        previous = world;
    }
    segment.lengths.back() = running + Distance(previous, ToWorld(segment.end->anchor));
}

void CPathObject::SumLength()
{
    m_Length = 0.0f;
    for (const CPathSegment& segment : m_Segments)
        m_Length += segment.Length();
}

// Takes world coordinates and converts them through the current quad. From the second point on
// FitToBounds rewrites the parameters of all points, the returned one included.
CPathPoint& CPathObject::AddPoint(const CVector2& anchor, const CVector2& p1, const CVector2& p2)
{
    CPathPoint& point = m_Points.emplace_back(
        CPathPoint{QuadPointToParams(m_Quad, p1), QuadPointToParams(m_Quad, p2), QuadPointToParams(m_Quad, anchor)});
    if (m_Points.size() >= 2)
    {
        AppendSegment();
        FitToBounds();
    }
    return point;
}

// The point is matched by address, so an equal copy removes nothing. The segment leaving it is
// dropped and the one arriving is led on to the following point: removing B from A, B, C turns AB,
// BC into AC.
void CPathObject::RemovePoint(const CPathPoint& point)
{
    const auto at = std::find_if(m_Points.begin(), m_Points.end(), [&](const CPathPoint& p) { return &p == &point; });
    if (at == m_Points.end())
        return;
    const auto next = std::next(at);
    // After the last point a closed path goes on at the first, and an open one has nothing to go
    // on to, so its arriving segment is erased below.
    CPathPoint* following = next != m_Points.end() ? &*next : (m_Closed ? &m_Points.front() : nullptr);
    m_Segments.remove_if([&](const CPathSegment& segment) { return segment.start == &point; });
    for (auto segment = m_Segments.begin(); segment != m_Segments.end();)
    {
        if (segment->end != &point)
            ++segment;
        else if (following && following != &point)
        {
            segment->end = following;
            SampleSegment(*segment);
            ++segment;
        }
        else
            segment = m_Segments.erase(segment);
    }
    // The point goes only now that no segment refers to it. A single point left on a closed path
    // would still have a segment to itself, hence the clearing.
    m_Points.erase(at);
    if (m_Points.size() < 2)
        m_Segments.clear();
    FitToBounds();
}

// With fewer than two points only the flag changes, and AppendSegment adds the closing segment
// once there are enough. Opening the path relies on that segment being last in the list.
void CPathObject::SetClosed(bool closed)
{
    if (m_Closed)
    {
        if (!closed && !m_Segments.empty())
        {
            m_Segments.pop_back();
            FitToBounds();
        }
    }
    else if (closed && m_Points.size() >= 2)
    {
        AddSegment(m_Points.back(), m_Points.front());
        FitToBounds();
    }
    m_Closed = closed;
}

// Measures the sampled chords, not the exact curve. Starting from the first anchor gives a lone
// point a rectangle of no size at its own position.
graphics::CFloatRect CPathObject::GetBounds() const
{
    if (m_Points.empty())
        return {};
    const CVector2 first = ToWorld(m_Points.front().anchor);
    float left = first.X;
    float top = first.Y;
    float right = first.X;
    float bottom = first.Y;
    for (const CPathSegment& segment : m_Segments)
    {
        for (const CVector2& uv : segment.polyline)
        {
            const CVector2 p = ToWorld(uv);
            left = std::min(left, p.X);
            top = std::min(top, p.Y);
            right = std::max(right, p.X);
            bottom = std::max(bottom, p.Y);
        }
    }
    return {left, top, right - left, bottom - top};
}

// Makes the quad an upright rectangle around the path without moving the path in the world. A path
// without width or height, such as a level straight line, keeps its quad, since the division in
// rebase needs both; the length is summed in either case.
void CPathObject::FitToBounds()
{
    const graphics::CFloatRect bounds = GetBounds();
    if (bounds.m_Width >= s_NoLength && bounds.m_Height >= s_NoLength)
    {
        // ToWorld still uses the old quad here, so every point is rebased before m_Quad is
        // overwritten. With bounds starting at 100 and 50 wide, a world x of 125 becomes 0.5.
        const auto rebase = [&](CVector2& uv)
        {
            const CVector2 p = ToWorld(uv);
            uv = {(p.X - bounds.m_X) / bounds.m_Width, (p.Y - bounds.m_Y) / bounds.m_Height};
        };
        for (CPathPoint& point : m_Points)
        {
            rebase(point.anchor);
            rebase(point.p1);
            rebase(point.p2);
        }
        const float w = bounds.m_Width / 2;
        const float h = bounds.m_Height / 2;
        m_Quad.position = {bounds.m_X + w, bounds.m_Y + h};
        m_Quad.corners = {{{-w, -h}, {w, -h}, {w, h}, {-w, h}}};
        m_Quad.angle = 0.0f;
        for (CPathSegment& segment : m_Segments)
            SampleSegment(segment);
    }
    SumLength();
}

// Finds the point by length travelled, so equal steps of t give nearly equal distances. With
// segments of 30 and 10, t = 0.9 asks for length 36, which is 6 into the second. A path without
// segments gives (-1, -1).
CVector2 CPathObject::GetPointAt(float t) const
{
    if (m_Segments.empty())
        return {-1.0f, -1.0f};
    const float at = m_Length * std::clamp(t, 0.0f, 1.0f);
    // The segment that holds the length; the last one when rounding leaves the sum short of it.
    float before = 0.0f;
    auto segment = m_Segments.begin();
    for (; std::next(segment) != m_Segments.end() && before + segment->Length() < at; ++segment)
        before += segment->Length();
    const float into = at - before;
    int chord = 0;
    while (chord < CPathSegment::Chords - 1 && into > segment->lengths[chord + 1] + s_NoLength)
        ++chord;
    // Inside a sixteenth the length runs linearly; a chord of no length is taken at its start.
    const float span = segment->lengths[chord + 1] - segment->lengths[chord];
    const float local = span < s_NoLength ? 0.0f : (into - segment->lengths[chord]) / span;
    // Chord number plus fraction is turned back into the curve's parameter, so the result lies on
    // the curve and not on the chord.
    const float s = std::clamp((local + static_cast<float>(chord)) / CPathSegment::Chords, 0.0f, 1.0f);
    return CurvePoint(*segment, s);
}

// The offset leads from the given point to the path, and t is the fraction of m_Length at that
// spot. Of equally near spots the first along the path wins, because only a smaller distance
// replaces the best.
CPathObject::SNearest CPathObject::FindNearest(const CVector2& point) const
{
    SNearest nearest;
    if (m_Segments.empty())
        return nearest;
    const CVector2 first = ToWorld(m_Segments.front().polyline.front());
    float best = misc::bilinear::DistanceSquared(first, point);
    nearest.offset = {first.X - point.X, first.Y - point.Y};
    float before = 0.0f;
    for (const CPathSegment& segment : m_Segments)
    {
        CVector2 from = ToWorld(segment.polyline.front());
        for (int i = 0; i < CPathSegment::Chords; ++i)
        {
            const CVector2 to = ToWorld(segment.polyline[i + 1]);
            const CVector2 on = misc::NearestOnSegment(from, to, point);
            const float distance = misc::bilinear::DistanceSquared(on, point);
            if (distance < best)
            {
                best = distance;
                nearest.offset = {on.X - point.X, on.Y - point.Y};
                nearest.t = m_Length < s_NoLength ? 0.0f : (before + segment.lengths[i] + Distance(from, on)) / m_Length;
            }
            from = to;
        }
        before += segment.Length();
    }
    return nearest;
}

bool CPathObject::HitTest(const CVector2& point) const
{
    if (m_Segments.empty())
        return false;
    const CVector2 offset = FindNearest(point).offset;
    return offset.X * offset.X + offset.Y * offset.Y <= s_HitDistanceSquared;
}

void CPathObject::Render(graphics::CRenderer& renderer)
{
    if (!IsVisible())
        return;
    for (const CPathSegment& segment : m_Segments)
    {
        CVector2 from = ToWorld(segment.polyline.front());
        for (int i = 1; i <= CPathSegment::Chords; ++i)
        {
            const CVector2 to = ToWorld(segment.polyline[i]);
            renderer.DrawLine(from, to, s_OutlineColor);
            from = to;
        }
    }
    for (const CPathPoint& point : m_Points)
    {
        const CVector2 a = ToWorld(point.anchor);
        const CVector2 square[4] = {{a.X - s_MarkerHalf, a.Y - s_MarkerHalf},
                                    {a.X + s_MarkerHalf, a.Y - s_MarkerHalf},
                                    {a.X + s_MarkerHalf, a.Y + s_MarkerHalf},
                                    {a.X - s_MarkerHalf, a.Y + s_MarkerHalf}};
        for (int i = 0; i < 4; ++i)
            renderer.DrawLine(square[i], square[(i + 1) % 4], s_OutlineColor);
    }
}

void CPathObject::Attach(const CClipRecord& record, const LoadPathHelper& paths)
{
    m_Points.clear();
    m_Segments.clear();
    m_Length = 0.0f;
    CClipObject::Attach(record, paths);
    // Set before any point is read, so that AppendSegment keeps the closing segment up to date as
    // the points arrive.
    SetClosed(record.Bytes().U8(SPathRecordLayout::ClosedOffset) != 0);
    const uint32_t count = record.Bytes().U8(SPathRecordLayout::PointCountOffset);
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t at = SPathRecordLayout::PointsOffset + SPathRecordLayout::PointSize * i;
        const CPathPoint point{record.ReadPoint(at + SPathRecordLayout::LeavingOffset),
                               record.ReadPoint(at + SPathRecordLayout::ArrivingOffset),
                               record.ReadPoint(at + SPathRecordLayout::AnchorOffset)};
        if (InsideQuad(point.anchor))
            AppendPoint(point);
    }
}

std::unique_ptr<CClipObject> CPathObject::Clone() const
{
    return std::make_unique<CPathObject>(*this);
}

} // namespace vx::anim
