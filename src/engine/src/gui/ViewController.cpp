/*
 * Maps content onto a view by a scale and an offset, the offset being the content point shown at
 * the view's centre. ZoomAt, PanBy and JumpTo bound a new value and hand it to m_Scale or
 * m_Offset, whose PID steps in Update carry the view there; FitScale stops both at once instead.
 * m_Changed gathers these changes until the owner reads and clears it. Sizes and scales must be
 * positive before any of this runs, since the conversions divide by them.
 */
#include "vx/gui/ViewController.h"

#include "vx/misc/Assert.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace vx::gui
{

namespace
{

// The scale's PID gains, and the offset's.
misc::CPidParams ScaleParams()
{
    return {0.005f, 0.005f, 0.005f, 0.01f, 0.0f, 0.0f, 100};
}

misc::CPidParams OffsetParams()
{
    return {0.005f, 0.01f, 0.01f, 2.0f, 0.0f, 0.0f, 100};
}

core::CVector2 ValueOf(const misc::SPidPoint& point)
{
    return {point.m_X, point.m_Y};
}

// Bounds one axis of a scale; true when it moved.
bool ClampScaleAxis(float& scale, float minimum, float fit, float maximum)
{
    // The scale at which the content just fills the view is a lower bound too. It may exceed the
    // maximum, and std::clamp needs its bounds in order: minimum 0.5, fit 1.5 and maximum 1 give
    // the range 1 to 1.5.
    float low = std::max(minimum, fit);
    float high = maximum;
    if (low > high)
        std::swap(low, high);
    const float bounded = std::clamp(scale, low, high);
    const bool moved = std::abs(bounded - scale) >= std::numeric_limits<float>::epsilon();
    scale = bounded;
    return moved;
}

// Bounds one axis of an offset at a scale so that the content covers the view; true when it was replaced.
bool ClampOffsetAxis(float& offset, float scale, float view, float content)
{
    const float half = view / 2;
    // The left side is where the content's near edge falls in the view; above 0 it leaves a gap.
    // With a view of 1000, scale 1 and offset 300 it is 200, so the offset becomes 500.
    if ((0 - offset) * scale + half > 0)
    {
        offset = half / scale;
        return true;
    }
    // The same for the far edge: content of 2000 at offset 1800 ends at 700, short of 1000, and
    // the offset becomes 1500.
    if (view > (content - offset) * scale + half)
    {
        offset = content - half / scale;
        return true;
    }
    return false;
}

core::CVector2 ToFloat(const core::CPoint& point)
{
    return {static_cast<float>(point.m_X), static_cast<float>(point.m_Y)};
}

core::CPoint Truncate(const core::CVector2& point)
{
    return {static_cast<int>(point.X), static_cast<int>(point.Y)};
}

} // namespace

CViewController::CViewController() : m_Scale(1.0f, 1.0f), m_Offset(512.0f, 384.0f)
{
    m_Scale.m_Params = ScaleParams();
    m_Offset.m_Params = OffsetParams();
}

// m_OnMoveEnd is not taken over, so the copy does not call back to whoever listens to the source.
CViewController::CViewController(const CViewController& other)
    : m_Locked(other.m_Locked), m_Bounded(other.m_Bounded), m_Changed(other.m_Changed), m_Mode(other.m_Mode),
      m_ViewSize(other.m_ViewSize), m_ContentSize(other.m_ContentSize), m_Scale(other.m_Scale),
      m_Offset(other.m_Offset), m_MinScale(other.m_MinScale), m_MaxScale(other.m_MaxScale),
      m_CallOnce(other.m_CallOnce)
{
    std::copy(std::begin(other.m_WorkArea), std::end(other.m_WorkArea), std::begin(m_WorkArea));
}

void CViewController::Update()
{
    // Idleness is taken before the steps, so that the end of a move is seen in the very Update in
    // which both values come to rest.
    const bool idleBefore = AreBothIdle();
    if (!idleBefore)
        m_Changed = true;
    m_Scale.Step();
    m_Offset.Step();
    if (m_Changed)
    {
        // An offset that is right for the final scale can still uncover an edge at the scale of
        // this frame, so it is bounded again at the current one.
        core::CVector2 offset = GetOffset();
        if (ClampOffset(offset, false))
        {
            SetOffset(offset);
            if (m_Scale.IsIdle())
                m_Offset.Stop();
        }
    }
    if (!idleBefore && AreBothIdle() && m_OnMoveEnd)
    {
        m_OnMoveEnd();
        if (m_CallOnce)
            m_OnMoveEnd = nullptr;
    }
}

bool CViewController::HasPositiveSizes() const
{
    return m_ViewSize.X > 0 && m_ViewSize.Y > 0 && m_ContentSize.X > 0 && m_ContentSize.Y > 0 &&
           m_MinScale.X > 0 && m_MinScale.Y > 0 && m_MaxScale.X > 0 && m_MaxScale.Y > 0;
}

void CViewController::FitScale()
{
    VX_ASSERT(HasPositiveSizes());
    if (!HasPositiveSizes())
        return;
    core::CVector2 scale{1.0f, 1.0f};
    core::CVector2 centre{m_ContentSize.X / 2, m_ContentSize.Y / 2};
    // Each axis gets its own factor: a 1000 by 600 view of 2000 by 800 content gives 0.5 and 0.75,
    // unless the minimum is higher. The work area mode uses the larger, 0.75, for both, which
    // covers the view without distortion.
    const core::CVector2 fill{std::max(m_MinScale.X, m_ViewSize.X / m_ContentSize.X),
                              std::max(m_MinScale.Y, m_ViewSize.Y / m_ContentSize.Y)};
    if (m_Mode == ScaleTypeFill)
        scale = fill;
    else if (m_Mode == ScaleTypeWorkArea)
    {
        centre = {m_WorkArea[0] + m_WorkArea[2] / 2, m_WorkArea[1] + m_WorkArea[3] / 2};
        const float cover = std::max(fill.X, fill.Y);
        scale = {cover, cover};
    }
    ClampScale(scale);
    SetScale(scale);
    m_Scale.Stop();
    ClampOffset(centre, false);
    SetOffset(centre);
    m_Offset.Stop();
    m_Changed = true;
}

void CViewController::ZoomAt(const core::CVector2& point, float factor)
{
    if (m_Locked || m_Mode != ScaleTypeScale)
        return;
    // Both are taken before SetScale. In a 1000 wide view at scale 1 and offset 500, point 700
    // lies over content 700; a factor of 2 gives offset 600, and (700 - 600) * 2 + 500 is 700
    // again.
    const core::CVector2 under = ScreenToView(point);
    const core::CVector2 before = GetOffset();
    core::CVector2 scale{GetScale().X * factor, GetScale().Y * factor};
    ClampScale(scale);
    SetScale(scale);
    // Puts the content point back under the view point.
    core::CVector2 offset{before.X + ((under.X - before.X) * scale.X + m_ViewSize.X / 2 - point.X) / scale.X,
                          before.Y + ((under.Y - before.Y) * scale.Y + m_ViewSize.Y / 2 - point.Y) / scale.Y};
    ClampOffset(offset, true);
    SetOffset(offset);
    m_Changed = true;
}

void CViewController::PanBy(const core::CVector2& delta)
{
    if (m_Locked || m_Mode != ScaleTypeScale)
        return;
    const core::CVector2 scale = GetScale();
    // The delta is in view units: 100 of them at scale 2 move the offset by 50.
    core::CVector2 offset{GetOffset().X + delta.X / scale.X, GetOffset().Y + delta.Y / scale.Y};
    ClampOffset(offset, true);
    SetOffset(offset);
    m_Changed = true;
}

void CViewController::JumpTo(const core::CVector2& point)
{
    if (m_Locked || m_Mode != ScaleTypeScale)
        return;
    core::CVector2 scale = m_MinScale;
    ClampScale(scale);
    SetScale(scale);
    core::CVector2 offset = point;
    ClampOffset(offset, true);
    SetOffset(offset);
    m_Changed = true;
}

bool CViewController::ClampScale(core::CVector2& scale) const
{
    if (!m_Bounded)
        return false;
    const bool movedX = ClampScaleAxis(scale.X, m_MinScale.X, m_ViewSize.X / m_ContentSize.X, m_MaxScale.X);
    const bool movedY = ClampScaleAxis(scale.Y, m_MinScale.Y, m_ViewSize.Y / m_ContentSize.Y, m_MaxScale.Y);
    return movedX || movedY;
}

bool CViewController::ClampOffset(core::CVector2& offset, bool atTargetScale) const
{
    if (!m_Bounded)
        return false;
    const core::CVector2 scale = atTargetScale ? ValueOf(m_Scale.GetTarget()) : GetScale();
    const bool replacedX = ClampOffsetAxis(offset.X, scale.X, m_ViewSize.X, m_ContentSize.X);
    const bool replacedY = ClampOffsetAxis(offset.Y, scale.Y, m_ViewSize.Y, m_ContentSize.Y);
    return replacedX || replacedY;
}

core::CVector2 CViewController::ViewToScreen(const core::CVector2& point) const
{
    const core::CVector2 scale = GetScale(), offset = GetOffset();
    return {(point.X - offset.X) * scale.X + m_ViewSize.X / 2, (point.Y - offset.Y) * scale.Y + m_ViewSize.Y / 2};
}

core::CPoint CViewController::ViewToScreen(const core::CPoint& point) const
{
    return Truncate(ViewToScreen(ToFloat(point)));
}

core::CVector2 CViewController::ScreenToView(const core::CVector2& point) const
{
    const core::CVector2 scale = GetScale(), offset = GetOffset();
    return {(point.X - m_ViewSize.X / 2) / scale.X + offset.X, (point.Y - m_ViewSize.Y / 2) / scale.Y + offset.Y};
}

core::CPoint CViewController::ScreenToView(const core::CPoint& point) const
{
    return Truncate(ScreenToView(ToFloat(point)));
}

core::CMatrix3 CViewController::GetViewMatrix() const
{
    const core::CVector2 scale = GetScale(), offset = GetOffset();
    return core::CMatrix3(scale.X, 0, 0, 0, scale.Y, 0, m_ViewSize.X / 2 - offset.X * scale.X,
                          m_ViewSize.Y / 2 - offset.Y * scale.Y, 1);
}

} // namespace vx::gui
