#pragma once

#include "vx/anim/ClipObject.h"
#include "vx/anim/PathPoint.h"
#include "vx/anim/PathSegment.h"
#include "vx/graphics/FloatRect.h"

#include <list>

namespace vx::anim
{

// The clip object kind "path": a chain of cubic Bezier segments laid into the object's quad, which other
// objects of the clip follow by name. Points are (u, v) of the quad, so moving, turning or resizing the
// quad bends the path with it; only adding, removing, closing, opening and attaching sample it again.
// A closed path has one more segment, from the last point back to the first, kept last.
class CPathObject final : public CClipObject
{
public:
    // Where a path passes nearest to a point.
    struct SNearest
    {
        float t = 0.0f;        // fraction of the path's length
        core::CVector2 offset; // from the point to the path
    };

    explicit CPathObject(core::CTimeSystem& time);
    // Copies the points whose anchors lie inside the quad, with segments of its own; not fitted again.
    CPathObject(const CPathObject& other);

    // Three world points, kept as (u, v) of the current quad; from the second point on the path is
    // fitted to its bounds again.
    CPathPoint& AddPoint(const core::CVector2& anchor, const core::CVector2& p1, const core::CVector2& p2);
    // A point of this path; the segments beside it are joined or dropped, and the path fitted again.
    void RemovePoint(const CPathPoint& point);
    void SetClosed(bool closed);
    bool IsClosed() const { return m_Closed; }

    // The world point a fraction t (held to 0..1) of the length along the path; (-1, -1) without segments.
    core::CVector2 GetPointAt(float t) const;
    // t 0 and no offset without segments.
    SNearest FindNearest(const core::CVector2& point) const;
    float GetLength() const { return m_Length; }
    bool HasSegments() const { return !m_Segments.empty(); }
    const std::list<CPathPoint>& GetPoints() const { return m_Points; }
    const std::list<CPathSegment>& GetSegments() const { return m_Segments; }
    // The world box of the first anchor and every segment's polyline; zero without points.
    graphics::CFloatRect GetBounds() const;

    // The outline in yellow while visible: each segment's polyline and a small square at each anchor.
    void Render(graphics::CRenderer& renderer) override;

    core::CVector2 GetPosition() const override { return m_Quad.position; }
    void SetPosition(const core::CVector2& position) override { m_Quad.position = position; }
    CCorners GetCorners() const override { return m_Quad.corners; }
    void SetCorners(const CCorners& corners) override { m_Quad.corners = corners; }
    void ResetCorners() override {}
    float GetAngle() const override { return m_Quad.angle; }
    void SetAngle(float angle) override { m_Quad.angle = angle; }
    core::CColor GetColor() const override { return core::CColor(); }
    void SetColor(const core::CColor&) override {}
    bool GetAdditive() const override { return false; }
    void SetAdditive(bool) override {}
    uint32_t GetFlags() const override { return 0; }
    void SetFlags(uint32_t) override {}
    uint32_t GetControlFlags() const override { return 0; }
    void SetControlFlags(uint32_t) override {}

    CQuad GetQuad() const override { return m_Quad; }
    // Within 3 units of a path that has segments.
    bool HitTest(const core::CVector2& point) const override;
    // The base's values, the closed flag, then the point records whose anchors lie inside the quad.
    void Attach(const CClipRecord& record, const LoadPathHelper& paths) override;
    std::string_view GetTypeName() const override { return "path"; }
    std::unique_ptr<CClipObject> Clone() const override;

private:
    // Appends a point and the segments it closes; the length is summed again.
    void AppendPoint(const CPathPoint& point);
    // After a point was appended: the segment up to it, and the closing one when closed.
    void AppendSegment();
    void AddSegment(CPathPoint& start, CPathPoint& end);
    void SampleSegment(CPathSegment& segment) const;
    // The quad becomes the path's world bounds (unless they are thinner than 0.001), every segment is
    // sampled again, and the length summed.
    void FitToBounds();
    void SumLength();
    core::CVector2 ToWorld(const core::CVector2& uv) const { return QuadParamsToPoint(m_Quad, uv); }
    // The segment's curve at t, in world units.
    core::CVector2 CurvePoint(const CPathSegment& segment, float t) const;

    std::list<CPathPoint> m_Points;
    std::list<CPathSegment> m_Segments;
    bool m_Closed = false;
    float m_Length = 0.0f;
    CQuad m_Quad;
};

} // namespace vx::anim
