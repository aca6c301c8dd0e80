/*
 * Lets the user drag an inner widget along one axis, with a PID controller smoothing the motion.
 * OnDrag waits for the pointer to pass a threshold and then feeds its coordinate to the PID as the
 * target; OnUpdate moves the inner box by the change in the PID's output. When the drag ends,
 * ChooseSettleTarget picks a resting place and OnUpdate carries on until the PID is done. The PID
 * works in pointer coordinates, not box positions, so a wanted shift is expressed as
 * m_TrackedCoord plus a distance.
 */
#include "vx/gui/DragBoxWidget.h"

#include "vx/core/SettingsGroup.h"
#include "vx/core/TimeSystem.h"
#include "vx/graphics/Renderer.h"
#include "vx/gui/GuiTemplates.h"
#include "vx/gui/LayoutBox.h"
#include "vx/gui/WidgetFactory.h"
#include "vx/misc/FloatToInt.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

namespace vx::gui
{
namespace
{

const IdString s_Template("drag_box_template");
const IdString s_InnerBoxName("inner_box");
const IdString s_KpKey("kp");
const IdString s_KdKey("kd");
const IdString s_KiKey("ki");
const IdString s_ErrorKey("error");
const IdString s_ThresholdKey("threshold");
const IdString s_AnchorLimitKey("anchor_limit");
const IdString s_DebugDrawKey("debug_draw");
const IdString s_StickModeKey("stick_mode");
const IdString s_ScaleKey("scale");

// The attributes an inner box made from the element's own gets in place of the element's placement.
constexpr std::array<std::pair<const char*, const char*>, 6> s_InnerPlacement{{
    {"abs_pos", "true"},
    {"width", "0"},
    {"height", "0"},
    {"x", "0"},
    {"y", "0"},
    {"id", "box"},
}};

constexpr std::array<std::pair<std::string_view, CDragBoxWidget::StickMode>, 4> s_StickWords{{
    {"none", CDragBoxWidget::StickModeNone},
    {"upleft", CDragBoxWidget::StickModeUpLeft},
    {"downright", CDragBoxWidget::StickModeDownRight},
    {"byway", CDragBoxWidget::StickModeByWay},
}};

// A missing or unknown word is no stick mode.
CDragBoxWidget::StickMode ParseStickMode(std::string_view word)
{
    const auto found = std::find_if(s_StickWords.begin(), s_StickWords.end(),
                                    [&](const auto& entry) { return entry.first == word; });
    return found == s_StickWords.end() ? CDragBoxWidget::StickModeNone : found->second;
}

misc::CPidParams DefaultPidParams()
{
    return {0.01f, 0.01f, 0.01f, 10.0f, 0.0f, 0.0f, 100};
}

// The group the inner box is loaded from: the "inner_box" element's first child, or the element's own
// attributes with the inner placement; then every other child element of the element.
core::CSettingsGroup::Ptr InnerBoxGroup(const core::CSettingsGroup& element)
{
    auto inner = std::make_shared<core::CSettingsGroup>();
    if (const core::CSettingsGroup* declared = element.FindChild(s_InnerBoxName, false))
    {
        if (const core::CSettingsGroup* first = declared->FirstChild())
            first->CopyTo(*inner);
    }
    else
    {
        element.CopyAttributesTo(*inner);
        // Written after the copy, so these values replace the element's own placement.
        for (const auto& [key, value] : s_InnerPlacement)
            inner->SetAttribute(IdString(key), value);
    }
    for (const core::CSettingsGroup::Ptr& child : element.Children())
    {
        if (child->Name().Equals(s_InnerBoxName))
            continue;
        // Children are added as copies, which leaves the source element's tree as it was.
        auto copy = std::make_shared<core::CSettingsGroup>();
        child->CopyTo(*copy);
        inner->AddChild(element.KeyOf(*child), copy);
    }
    return inner;
}

misc::CPtr<CWidget> CreateInnerBox(const core::CSettingsGroup& inner, const core::CSettingsGroup& element)
{
    const std::string_view name = inner.Name().Text();
    // A group named like the element itself would nest the same kind of widget in itself, and a
    // name of StringLen or more does not fit an IdString. Both get a plain widget, as does a kind
    // the factory does not know.
    if (inner.Name() == element.Name() || name.size() >= IdString::StringLen)
        return new CWidget();
    const IdString kind(name);
    const CWidgetFactory& factory = CWidgetFactory::Instance();
    return factory.IsRegistered(kind) ? factory.Create(kind) : new CWidget();
}

} // namespace

CDragBoxWidget::CDragBoxWidget(const IdString& id)
    : CWidget(id, 0, EventDrag, AnchorLeft | AnchorTop), m_PidParams(DefaultPidParams())
{
}

// The PID, the drag state and the last coordinate are left out, so a copy does not join a drag
// that is under way in the source.
CDragBoxWidget::CDragBoxWidget(const CDragBoxWidget& other)
    : CWidget(other), m_OnStop(other.m_OnStop), m_PidParams(other.m_PidParams),
      m_TrackedCoord(other.m_TrackedCoord), m_Threshold(other.m_Threshold),
      m_AnchorLimit(other.m_AnchorLimit), m_StickMode(other.m_StickMode), m_DebugDraw(other.m_DebugDraw),
      m_BoxScale(other.m_BoxScale)
{
}

bool CDragBoxWidget::IsHorizontal() const
{
    // Without a layout box the drag runs horizontally.
    return !m_LayoutBox || m_LayoutBox->m_Horizontal;
}

CWidget* CDragBoxWidget::InnerBox() const
{
    // Just one child qualifies. With none or several, MoveInner does nothing and InnerOrSelf falls
    // back to this widget.
    return m_Children.size() == 1 ? m_Children.front().Get() : nullptr;
}

const CBaseWidget& CDragBoxWidget::InnerOrSelf() const
{
    if (const CWidget* inner = InnerBox())
        return *inner;
    return *this;
}

void CDragBoxWidget::MoveInner(float distance)
{
    CWidget* inner = InnerBox();
    if (!inner)
        return;
    const core::CVector2& position = inner->GetPosition();
    if (IsHorizontal())
        inner->SetPosition(position.X + distance, position.Y);
    else
        inner->SetPosition(position.X, position.Y + distance);
}

void CDragBoxWidget::LoadFromXml(const core::CSettingsGroup& group, const core::CSettingsGroup& templates)
{
    // The base load sees the attributes alone, because the child elements belong to the inner box
    // and would otherwise be loaded here as well.
    core::CSettingsGroup own;
    group.CopyAttributesTo(own);
    CWidget::LoadFromXml(own, templates);

    const core::CSettingsGroup::Ptr innerGroup = InnerBoxGroup(group);
    const misc::CPtr<CWidget> inner = CreateInnerBox(*innerGroup, group);
    inner->LoadFromXml(*innerGroup, templates);
    // The inner box is arranged first, so the outer layout works with its final size.
    if (const LayoutBoxPtr box = inner->GetLayoutBox())
        box->Arrange();
    AddChild(inner);
    if (m_LayoutBox)
        m_LayoutBox->Arrange();

    // The default limit is half the box's length, 150 for a box of 301. It is set before the
    // settings are read so that they can replace it; the element comes after the template and
    // wins.
    m_AnchorLimit = misc::SaturateToUInt32(Along(GetSize()), 0) >> 1;
    ReadSettings(FindTemplate(templates, s_Template, group));
    ReadSettings(group);

    // Built only now, since the settings above may change m_BoxScale.
    core::CMatrix3 scale;
    scale.m[0] = m_BoxScale;
    scale.m[4] = m_BoxScale;
    SetTransform(scale);
    SetFlags(FlagClip);
}

void CDragBoxWidget::ReadSettings(const core::CSettingsGroup& group)
{
    group.ReadFloat(s_KpKey, m_PidParams.m_Kp);
    group.ReadFloat(s_KdKey, m_PidParams.m_Kd);
    group.ReadFloat(s_KiKey, m_PidParams.m_Ki);
    group.ReadFloat(s_ErrorKey, m_PidParams.m_Error);
    group.ReadInt(s_ThresholdKey, m_Threshold);
    int32_t anchorLimit = static_cast<int32_t>(m_AnchorLimit);
    if (group.ReadInt(s_AnchorLimitKey, anchorLimit))
        m_AnchorLimit = static_cast<uint32_t>(anchorLimit); // a negative limit passes every snap
    group.ReadBool(s_DebugDrawKey, m_DebugDraw);
    m_StickMode = ParseStickMode(group.GetString(s_StickModeKey));
    group.ReadFloat(s_ScaleKey, m_BoxScale);
}

bool CDragBoxWidget::OnDrag(const Point& point, float /*speed*/, int state, bool listener)
{
    const int32_t coord = IsHorizontal() ? point.m_X : point.m_Y;
    // As a listener the widget just watches for the pointer leaving its area, which ends the drag;
    // the event is left to others.
    if (listener)
    {
        if (!HitTest(point))
            EndDrag();
        return false;
    }
    switch (state)
    {
    // A press while the box is settling halts it on the spot, because OnUpdate acts only in the
    // dragging and settling states. The old PID stays until the next drag replaces it.
    case 1:
        m_LastCoord = coord;
        m_DragState = DragStatePressed;
        break;
    case 2:
        if (m_DragState == DragStatePressed)
            m_DragState = DragStatePending;
        if (m_DragState == DragStatePending)
        {
            // The difference is taken in 64 bits so that far apart coordinates cannot overflow.
            // With a threshold of 10 and a press at 100, a move to 105 stays pending and one to
            // 110 starts the drag.
            const auto travel = static_cast<uint32_t>(std::llabs(int64_t{m_LastCoord} - coord));
            if (travel >= static_cast<uint32_t>(m_Threshold))
            {
                m_DragState = DragStateDragging;
                m_Forward = m_LastCoord <= coord;
                // Tracking starts at the press and the target is the current coordinate, so the
                // box catches up on the threshold distance smoothly. The old m_LastCoord must be
                // saved here before it is overwritten.
                m_TrackedCoord = static_cast<float>(m_LastCoord);
                m_LastCoord = coord;
                m_Pid = std::make_shared<misc::CPid<float>>(m_PidParams, static_cast<float>(coord),
                                                            m_TrackedCoord,
                                                            core::CTimeSystem::Instance().GetGameClock());
            }
        }
        else if (m_DragState == DragStateDragging)
        {
            // A move that leaves the coordinate unchanged counts as forward.
            m_Forward = m_LastCoord <= coord;
            m_LastCoord = coord;
            m_Pid->SetTarget(static_cast<float>(coord));
        }
        break;
    default:
        EndDrag();
        break;
    }
    return true;
}

bool CDragBoxWidget::OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener)
{
    // A direct press is claimed even if the base does not want it.
    return CWidget::OnMouseDown(point, button, modifiers, listener) || !listener;
}

void CDragBoxWidget::EndDrag()
{
    // A pending drag has not moved anything yet, so there is nothing to settle. Once settling,
    // further calls have no effect.
    if (m_DragState == DragStatePending)
        m_DragState = DragStateIdle;
    else if (m_DragState == DragStateDragging)
    {
        m_DragState = DragStateSettling;
        ChooseSettleTarget();
    }
}

void CDragBoxWidget::ChooseSettleTarget()
{
    const CBaseWidget& inner = InnerOrSelf();
    const float box = Along(GetSize());
    const float position = Along(inner.GetPosition());
    const float size = Along(inner.GetSize());
    // The inner box follows changes of the tracked coordinate one to one. Tracked at 240 with the
    // box at -30, moveBy(30) sets the target to 270 and the box ends at 0.
    const auto moveBy = [&](float distance) { m_Pid->SetTarget(m_TrackedCoord + distance); };

    // An inner box that fits goes back to the start edge, whatever the stick mode.
    if (box >= size)
    {
        moveBy(-position);
        return;
    }
    // ByWay resolves to one of the two fixed modes by the direction of the last move.
    const StickMode mode =
        m_StickMode == StickModeByWay ? (m_Forward ? StickModeDownRight : StickModeUpLeft) : m_StickMode;
    if (mode == StickModeNone)
        return; // the PID goes on to the last pointer coordinate
    const float target =
        mode == StickModeUpLeft ? UpLeftTarget(position, size, box) : DownRightTarget(position, box);
    // A target is the distance from the start edge to the point that should land there; box + 1
    // means that no item qualified. Beyond the anchor limit the snap is dropped and only the edges
    // are considered.
    if (target < box + 1.0f && target <= static_cast<float>(m_AnchorLimit))
    {
        moveBy(-target);
        return;
    }
    // Positive when the inner box ends short of the far edge. With a box of 300 and an inner box
    // of 500 at -250 the gap is 50, and moving by it to -200 makes the far edges meet.
    const float gap = box - (size + position);
    if (gap < 0.0f && position < 0.0f)
        return; // the inner box overhangs both edges
    moveBy(size > box && position < 0.0f ? gap : -position);
}

// Finds the first item that starts inside the box. Five items of 100 in a box of 300 with the
// inner box at -30 start at -30, 70, 170, 270 and 370; the result is 70, and the settling move
// takes the inner box to -100.
float CDragBoxWidget::UpLeftTarget(float position, float size, float box) const
{
    const CBaseWidget& inner = InnerOrSelf();
    const core::CVector2& origin = inner.GetPosition();
    float farthest = 0.0f;
    float best = box + 1.0f;
    float candidate = 0.0f;
    for (const misc::CPtr<CWidget>& item : inner.m_Children)
    {
        const core::CVector2& at = item->GetPosition();
        // farthest covers every item, while candidate is the last one in child order whose start
        // is visible. When they match, the end of the row is in view.
        farthest = std::max(farthest, Along(at));
        const Point start{misc::SaturateToInt32(origin.X + at.X, 0), misc::SaturateToInt32(origin.Y + at.Y, 0)};
        if (!HitTest(start))
            continue;
        best = std::min(best, position + Along(at));
        candidate = Along(at);
    }
    // Unless the last item already shows, the far edges meet instead.
    if (candidate != farthest && box - (size + position) < 0.0f && position < 0.0f)
        return best;
    return position + size - box;
}

// Looks for the visible item end nearest the start edge and returns where that item starts. With
// items of 100 and the inner box at -30, the first ends at 70, so the target is -30 and the box
// moves forward to 0, showing that item whole.
float CDragBoxWidget::DownRightTarget(float position, float box) const
{
    const CBaseWidget& inner = InnerOrSelf();
    float bestEnd = box + 1.0f;
    float target = box + 1.0f;
    for (const misc::CPtr<CWidget>& item : inner.m_Children)
    {
        // The probe lies one unit in from the edge on the other axis, so only the position along
        // the drag decides.
        const float end = position + Along(item->GetPosition()) + Along(item->GetSize());
        const Point probe =
            IsHorizontal() ? Point{misc::SaturateToInt32(end, 0), 1} : Point{1, misc::SaturateToInt32(end, 0)};
        if (HitTest(probe) && end < bestEnd)
        {
            bestEnd = end;
            target = position + Along(item->GetPosition());
        }
    }
    return target;
}

void CDragBoxWidget::OnUpdate()
{
    if (m_DragState != DragStateDragging && m_DragState != DragStateSettling)
        return;
    // The PID exists in both of these states, as it is created on entering the drag. Tracked at
    // 100 with an output of 104, the inner box moves by 4 and 104 becomes the next input.
    m_Pid->Update(m_TrackedCoord);
    const float output = m_Pid->GetOutput();
    MoveInner(output - m_TrackedCoord);
    m_TrackedCoord = output;
    if (m_DragState != DragStateSettling || !m_Pid->IsDone())
        return;
    // The last step covers whatever distance to the setpoint is left, so the box rests exactly on
    // its target. State and PID are cleared before m_OnStop runs, so the callback finds the drag
    // finished.
    m_DragState = DragStateIdle;
    MoveInner(m_Pid->GetSetpoint() - m_TrackedCoord);
    m_Pid.reset();
    if (m_OnStop)
        m_OnStop();
}

void CDragBoxWidget::Render(graphics::CRenderer& renderer)
{
    if (m_DebugDraw)
    {
        const core::CVector2& size = GetSize();
        const core::CVector2 corners[4] = {{0, 0}, {size.X, 0}, {size.X, size.Y}, {0, size.Y}};
        // Left edge, top, right edge, bottom.
        renderer.DrawLine(corners[3], corners[0], m_Color);
        renderer.DrawLine(corners[0], corners[1], m_Color);
        renderer.DrawLine(corners[1], corners[2], m_Color);
        renderer.DrawLine(corners[2], corners[3], m_Color);
    }
    // The outline is drawn first, before the base renders.
    CBaseWidget::Render(renderer);
}

} // namespace vx::gui
