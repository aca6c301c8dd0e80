#pragma once

#include "vx/gui/Widget.h"
#include "vx/misc/Pid.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace vx::gui
{

// A clipping box whose only child, the inner box, holds a strip of items that the user drags along the
// box's axis (the orientation of its layout box). While dragging, a PID on the game clock makes the inner
// box trail the pointer; on release the inner box settles: back to the start when it fits, otherwise onto
// an item edge chosen by the stick mode, within the anchor limit and the box's edges. With more than one
// child the box has no inner box and moves nothing.
class CDragBoxWidget : public CWidget
{
public:
    enum DragState : int32_t
    {
        DragStateIdle = 0,
        DragStatePressed = 1,
        DragStatePending = 2, // pressed and moved, not yet past the threshold
        DragStateDragging = 3,
        DragStateSettling = 4,
    };

    enum StickMode : int32_t
    {
        StickModeNone = 0,      // stays where released
        StickModeUpLeft = 1,    // the first item start inside the box goes to the box's start
        StickModeDownRight = 2, // the first item end inside the box: that item goes to the box's start
        StickModeByWay = 3,     // down-right after a forward move, else up-left
    };

    explicit CDragBoxWidget(const IdString& id = IdString());
    // The settings and the callback; no drag under way.
    CDragBoxWidget(const CDragBoxWidget& other);

    // Hit-tested: drives the drag states and takes the event. Listening: a pointer that leaves the box
    // ends the drag.
    bool OnDrag(const Point& point, float speed, int state, bool listener) override;
    // A press inside the box may start a drag of the strip: taken once the items had it, so that a moveable
    // window under the box does not start moving itself with the pointer.
    bool OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener) override;
    // The box from the element's attributes, the inner box (the "inner_box" element's first child, or a
    // plain widget named "box") holding every other child element, then the settings of the template and of
    // the element.
    void LoadFromXml(const core::CSettingsGroup& group, const core::CSettingsGroup& templates) override;
    // An outline first when "debug_draw" is set.
    void Render(graphics::CRenderer& renderer) override;
    // One PID step while dragging or settling; the settle ends on the PID's arrival.
    void OnUpdate() override;
    CWidget* Clone() const override { return new CDragBoxWidget(*this); }

    DragState GetDragState() const { return m_DragState; }
    StickMode GetStickMode() const { return m_StickMode; }
    const misc::CPidParams& GetPidParams() const { return m_PidParams; }
    uint32_t GetAnchorLimit() const { return m_AnchorLimit; }
    int32_t GetThreshold() const { return m_Threshold; }

    // Runs when a settle has finished.
    std::function<void()> m_OnStop;

private:
    bool IsHorizontal() const;
    float Along(const core::CVector2& vector) const { return IsHorizontal() ? vector.X : vector.Y; }
    // The only child, or null.
    CWidget* InnerBox() const;
    // The only child, else the box itself, whose children are then the items.
    const CBaseWidget& InnerOrSelf() const;
    // Moves the only child along the axis.
    void MoveInner(float distance);
    void ReadSettings(const core::CSettingsGroup& group);
    void EndDrag();
    void ChooseSettleTarget();
    // The snap displacement towards the start of each stick mode; above the box's extent when none.
    float UpLeftTarget(float position, float size, float box) const;
    float DownRightTarget(float position, float box) const;

    std::shared_ptr<misc::CPid<float>> m_Pid; // from a drag's start to the end of its settle
    misc::CPidParams m_PidParams;
    DragState m_DragState = DragStateIdle;
    float m_TrackedCoord = 0.0f; // the PID's measured value
    int32_t m_Threshold = 10;    // pointer travel before a drag engages, compared unsigned
    int32_t m_LastCoord = 0;
    bool m_Forward = false;
    uint32_t m_AnchorLimit = 0;
    StickMode m_StickMode = StickModeNone;
    bool m_DebugDraw = false;
    float m_BoxScale = 1.0f;
};

} // namespace vx::gui
