#pragma once

#include "vx/core/Matrix3.h"
#include "vx/core/Point.h"
#include "vx/core/Vector2.h"
#include "vx/misc/Pid.h"

#include <cstdint>
#include <functional>

namespace vx::gui
{

// The zoom and pan state of a view that shows a content area through a fixed view rectangle: the scale and
// the offset (the content point at the view's centre), both bounded so that nothing outside the content
// shows. A plain value member of its owner. Owners set the public sizes, bounds and modes directly, read
// the scale and offset values, and rebuild their view matrix (GetViewMatrix) when they find m_Changed set,
// clearing it. The scale and offset may move under PIDs; every operation here sets them at once.
class CViewController
{
public:
    enum ScaleType : int32_t
    {
        ScaleTypeFill = 0,     // each axis fills the view on its own
        ScaleTypeWorkArea = 1, // one scale covering the view, centred on the work area
        ScaleTypeScale = 2,    // the scale the owner sets; only this mode zooms and pans
    };

    CViewController();
    // Every field and a clone of each running PID, but no movement-ended callback.
    CViewController(const CViewController& other);
    CViewController& operator=(const CViewController&) = delete;

    // The per-frame step: the running PIDs move, the offset stays bounded, and the callback runs on the
    // frame the last PID arrives.
    void Update();
    // Fits scale and offset to the content by m_Mode. The sizes and the scale bounds must be positive: a
    // non-positive one is asserted and nothing changes.
    void FitScale();
    // FitScale needs a positive view, content and scale range on both axes.
    bool HasPositiveSizes() const;
    // Multiplies the scale by factor about a point of the view.
    void ZoomAt(const core::CVector2& point, float factor);
    // Moves the offset by a delta in view units.
    void PanBy(const core::CVector2& delta);
    // Zooms fully out and centres on a content point.
    void JumpTo(const core::CVector2& point);

    // Bounds in place; true when either coordinate moved (by the single-precision epsilon at least).
    bool ClampScale(core::CVector2& scale) const;
    // Bounds in place at the current scale, or at the scale's target; true when a coordinate was replaced.
    bool ClampOffset(core::CVector2& offset, bool atTargetScale) const;

    // Content to view: (q - offset) * scale + view / 2. The integer forms truncate toward zero.
    core::CVector2 ViewToScreen(const core::CVector2& point) const;
    core::CPoint ViewToScreen(const core::CPoint& point) const;
    // View to content: (p - view / 2) / scale + offset.
    core::CVector2 ScreenToView(const core::CVector2& point) const;
    core::CPoint ScreenToView(const core::CPoint& point) const;

    // Row-vector matrix from content to view: scale by the zoom, then move the offset to the view's centre.
    core::CMatrix3 GetViewMatrix() const;

    core::CVector2 GetScale() const { return {m_Scale.m_Value.m_X, m_Scale.m_Value.m_Y}; }
    core::CVector2 GetOffset() const { return {m_Offset.m_Value.m_X, m_Offset.m_Value.m_Y}; }
    void SetScale(const core::CVector2& scale) { m_Scale.m_Value = {scale.X, scale.Y}; }
    void SetOffset(const core::CVector2& offset) { m_Offset.m_Value = {offset.X, offset.Y}; }

    bool m_Locked = false; // ZoomAt, PanBy and JumpTo do nothing
    bool m_Bounded = true; // when cleared, the clamps leave their argument alone and answer false
    bool m_Changed = false;
    int32_t m_Mode = ScaleTypeFill;
    core::CVector2 m_ViewSize{1024.0f, 768.0f};
    core::CVector2 m_ContentSize{1024.0f, 768.0f};
    float m_WorkArea[4] = {0.0f, 0.0f, 1024.0f, 768.0f}; // x, y, width, height
    misc::CPidVector2 m_Scale;
    misc::CPidVector2 m_Offset;
    core::CVector2 m_MinScale{1.0f, 1.0f};
    core::CVector2 m_MaxScale{1.0f, 1.0f};
    std::function<void()> m_OnMoveEnd;
    bool m_CallOnce = false; // the callback is dropped after it ran once

private:
    bool AreBothIdle() const { return m_Scale.IsIdle() && m_Offset.IsIdle(); }
};

} // namespace vx::gui
