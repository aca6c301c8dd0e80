#pragma once

#include "vx/core/Color.h"
#include "vx/core/Matrix3.h"
#include "vx/core/Point.h"
#include "vx/core/SettingsKey.h"
#include "vx/core/Vector2.h"
#include "vx/gui/Insets.h"
#include "vx/misc/Ptr.h"
#include "vx/misc/RefCountedObj.h"
#include "vx/misc/String.h"
#include "vx/res/AssetDependencies.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vx::core
{
class CSettingsGroup;
}

namespace vx::graphics
{
class CRenderer;
class CRenderPipelineControl;
} // namespace vx::graphics

namespace vx::gui
{

class CEffect;
class CWidget;

// A node of the widget tree: geometry, colour, state flags, the layer-sorted children, the layout box, the
// GUI effects and an optional render effect around the whole widget. Windows derive from it directly, every
// other widget through CWidget. Main thread only.
//
// Children are kept top-most first: input is offered from the first child to the last, drawing runs from
// the last to the first. Handlers may change the tree while it is walked: every walk goes over a snapshot
// taken when it starts, skips children that left meanwhile, and leaves children added meanwhile to the next
// event or frame. Removal by RemoveChild is deferred to the parent's next Update.
//
// Input slots answer true when the widget took the event. Their last argument `listener` is false for the
// hit-tested delivery and true for the delivery to subscribed listeners. Points are integer points in the
// receiving widget's own coordinates. A slot that wants its children to see the event calls the base body,
// CBaseWidget::OnMouseMove and so on.
class CBaseWidget : public misc::CRefCountedObj, public res::IAssetDependencies
{
public:
    class CLayoutBox; // LayoutBox.h
    using Point = core::CPoint;
    using LayoutBoxPtr = std::shared_ptr<CLayoutBox>;

    static constexpr uint32_t FlagHidden = 0x1;   // not drawn; still updated and hit-tested
    static constexpr uint32_t FlagDisabled = 0x2; // no OnUpdate, no input for the subtree
    static constexpr uint32_t FlagClip = 0x4;     // drawing clipped to the widget's rectangle
    static constexpr uint32_t FlagDetached = 0x8; // removed at the parent's next Update; reads as size 0
    static constexpr uint32_t FlagSubPixel = 0x10;

    // The event bit of each input slot, for the listener delivery (CWidget::m_EventMask).
    static constexpr uint32_t EventChar = 0x1;
    static constexpr uint32_t EventKeyDown = 0x2;
    static constexpr uint32_t EventKeyUp = 0x4;
    static constexpr uint32_t EventMouseMove = 0x8;
    static constexpr uint32_t EventMouseDown = 0x20;
    static constexpr uint32_t EventMouseUp = 0x40;
    static constexpr uint32_t EventDoubleClick = 0x80;
    static constexpr uint32_t EventMouseWheel = 0x100;
    static constexpr uint32_t EventTap = 0x200;
    static constexpr uint32_t EventPointGesture = 0x400;
    static constexpr uint32_t EventPointValueGestureA = 0x800;
    static constexpr uint32_t EventPointValueGestureB = 0x1000;
    static constexpr uint32_t EventPinch = 0x2000;
    static constexpr uint32_t EventPointPairGesture = 0x4000;
    static constexpr uint32_t EventDrag = 0x8000;

    explicit CBaseWidget(const IdString& id = IdString());
    // The copy that every Clone makes: geometry, colour, flags and insets; no children, layout box or
    // parent; the render effect and the GUI effects that can be copied, each started on the copy.
    CBaseWidget(const CBaseWidget& other);
    CBaseWidget& operator=(const CBaseWidget&) = delete;
    // Children still held elsewhere lose their link to this widget, and its layout boxes forget it.
    ~CBaseWidget() override;

    virtual void SetPosition(const core::CVector2& position) { m_Position = position; }
    virtual void SetPosition(float x, float y) { m_Position = {x, y}; }
    virtual void SetBasePosition(const core::CVector2& position) { m_BasePosition = position; }
    virtual void SetBasePosition(float x, float y) { m_BasePosition = {x, y}; }
    // acrossWindows false: relative to the widget's own window; true: on the virtual screen.
    virtual core::CVector2 GetAbsolutePosition(bool acrossWindows) const = 0;
    // SetSize that also places the layout box's absolutely positioned boxes.
    virtual void Resize(float width, float height, bool arrangeAll);
    // Lays out the widget's box and, when the size changed, tells the children.
    virtual void SetSize(float width, float height);
    // The intrinsic size of widgets that have one (text, image, background).
    virtual core::CVector2 GetContentSize() const { return {}; }
    virtual void SetTransform(const core::CMatrix3& transform) { m_Transform = transform; }
    virtual void SetColor(const core::CColor& color) { m_Color = color; }
    // The keyboard focus for the widget; the window keeps it.
    virtual void SetFocus(CWidget* /*widget*/) {}
    // A named event ("pressed", "value_changed", ...) raised by a widget on its parent.
    virtual void OnEvent(std::string_view /*name*/, CWidget* /*sender*/) {}
    virtual void OnChildLayerChanged(CWidget* /*child*/) { m_ResortChildren = true; }
    // Flag notifications run while m_Flags still holds the old flags.
    virtual void OnHiddenChanged(bool /*hidden*/) {}
    virtual void OnDisabledChanged(bool /*disabled*/) {}

    // Key slots pass the event to the children whose subtree subscribed and answer false.
    virtual bool OnChar(uint16_t character, uint32_t modifiers, uint32_t keyData, bool listener);
    virtual bool OnKeyDown(uint32_t key, uint32_t modifiers, uint32_t keyData, bool listener);
    virtual bool OnKeyUp(uint32_t key, uint32_t modifiers, uint32_t keyData, bool listener);
    // Pointer and gesture slots: hit-tested, the first child under the point that takes the event stops
    // the delivery; for listeners, every child whose subtree subscribed gets it and the answers are ORed.
    virtual bool OnMouseMove(const Point& point, uint32_t modifiers, bool listener);
    // button: 0 left, 1 right, 2 middle.
    virtual bool OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener);
    virtual bool OnMouseUp(const Point& point, int button, uint32_t modifiers, bool listener);
    virtual bool OnDoubleClick(const Point& point, uint32_t modifiers, bool listener);
    // notches: the wheel delta / 120, truncated toward zero.
    virtual bool OnMouseWheel(const Point& point, int notches, uint32_t modifiers, bool listener);
    virtual bool OnTap(const Point& point, bool listener);
    virtual bool OnPointGesture(const Point& point, bool listener);
    virtual bool OnPointValueGestureA(const Point& point, int32_t value, bool listener);
    virtual bool OnPointValueGestureB(const Point& point, int32_t value, bool listener);
    // state: 1 began, 2 changed, 3 ended.
    virtual bool OnPinch(const Point& point, float scale, float velocity, int state, bool listener);
    virtual bool OnPointPairGesture(const Point& point, float value, float secondValue, int state,
                                    bool listener);
    // state: 1 began, 2 moved, 3 ended, 0 otherwise.
    virtual bool OnDrag(const Point& point, float speed, int state, bool listener);

    // "id", "x", "y", "color", the layout box with the child widgets, "tool_tip_text", "disabled",
    // "hidden" and "render_effect". A value that is not a number keeps the field (logged).
    virtual void LoadFromXml(const core::CSettingsGroup& group, const core::CSettingsGroup& templates);
    // 0 <= x < w and 0 <= y < h, with GetSize truncated.
    virtual bool HitTest(const Point& point) const;
    // LoadFromXml with the GUI template of that id; false when no loaded template has it.
    virtual bool LoadFromTemplate(const IdString& templateId);
    virtual void SetParent(CBaseWidget* parent) { m_Parent = parent; }
    virtual void ClearParent() { m_Parent = nullptr; }
    // Makes the widget's textures resident; false while they are not ready.
    virtual bool LoadTextures() { return true; }
    // The widget's own picture and its visible children, in its own coordinates.
    virtual void Render(graphics::CRenderer& renderer);
    // The per-frame hook of the widget itself.
    virtual void OnUpdate() {}
    // A new copy (see the copy constructor), or null for a kind that is not copied.
    virtual CWidget* Clone() const = 0;
    // Runs on a fresh deep clone with the widget it was cloned from.
    virtual void OnCloned(const CBaseWidget& /*source*/) {}

    // Asks every child; ResFailed as soon as one answers an error.
    res::Result CollectDependencies(std::vector<IdString>& out, const IdString& assetId) override;

    core::CSettingsKey GetId() const { return m_Id; }
    const core::CVector2& GetPosition() const { return m_Position; }
    // (0, 0) while detached: every size read of the toolkit goes through here.
    const core::CVector2& GetSize() const;
    LayoutBoxPtr GetLayoutBox() const { return m_LayoutBox; }

    // Each changes the flags and first tells OnHiddenChanged, then OnDisabledChanged, of a change of their
    // bit; a flag change made by a notification is overwritten.
    void SetFlags(uint32_t bits) { ReplaceFlags(m_Flags | bits); }
    void ClearFlags(uint32_t bits) { ReplaceFlags(m_Flags & ~bits); }
    void ReplaceFlags(uint32_t flags);
    // Neither disabled nor detached: the widget may receive input.
    bool IsEnabledAndAttached() const { return (m_Flags & (FlagDisabled | FlagDetached)) == 0; }

    // Null or present children change nothing. Layer 0 takes the top-most layer other than -1 (or 1); the
    // child goes before the children of its layer. A previous parent keeps the child in its list.
    void AddChild(const misc::CPtr<CWidget>& child);
    // Detaches one of this widget's own children; it leaves the list at the next Update.
    bool RemoveChild(const misc::CPtr<CWidget>& child);
    // Takes one of this widget's own children out of the list at once, without detaching it, so that it can
    // join another parent; false when it is not one.
    bool TakeChild(const misc::CPtr<CWidget>& child);
    // Drops every child and the layout box at once.
    void RemoveAllChildren();
    void RemoveDetachedChildren();
    // The first direct child with the id; then, when deep, the first hit of each child's deep search.
    misc::CPtr<CWidget> FindChild(const IdString& id, bool deep) const;
    misc::CPtr<CWidget> FindDescendant(const IdString& id) const;
    // A direct child of the id as the kind T, as a widget finds its own parts again after a deep clone;
    // null when there is none or it is of another kind.
    template <typename T> misc::CPtr<T> FindPart(const IdString& id) const
    {
        return misc::CPtr<T>(dynamic_cast<T*>(FindChild(id, false).Get()));
    }
    // FindPart for a clone; without such a child, a clone of the source's part (with its own parts) joins as
    // one, since a widget made in code has no layout box to bring its parts along. Null without either.
    template <typename T> misc::CPtr<T> FindOrClonePart(const IdString& id, const misc::CPtr<T>& sourcePart)
    {
        return misc::CPtr<T>(dynamic_cast<T*>(FindOrCloneChild(id, sourcePart.Get()).Get()));
    }
    // Appends the effect and starts it.
    void AddEffect(const misc::CPtr<CEffect>& effect);
    // A point of the parent's coordinates in this widget's own, rounded half away from zero and held to
    // the int range. A collapsed transform (or a result that is not finite) gives (INT_MIN, INT_MIN),
    // which no widget contains.
    Point ToLocal(const Point& point) const;
    // The rectangle (0, 0)..m_Size through m_Transform and m_Position: top-left, top-right, bottom-right,
    // bottom-left in the parent's coordinates.
    std::array<core::CVector2, 4> GetCorners() const;
    // Gives the widget a tool-tip: its helper child (one per widget) shows the text.
    void SetToolTipText(const std::u16string& text);

    // Draws the widget with its effects in the renderer's current state, which it leaves unchanged. Kinds
    // draw themselves in Render.
    void Draw(graphics::CRenderer& renderer);
    // The frame step: detached children dropped, finished effects dropped, effects and children updated,
    // then OnUpdate unless disabled, then the children re-sorted when a layer changed.
    void Update();

    core::CSettingsKey m_Id;
    core::CVector2 m_Position;     // top-left corner in the parent's coordinates
    core::CVector2 m_BasePosition; // the position before anchoring
    core::CVector2 m_Size;
    core::CMatrix3 m_Transform;
    core::CColor m_Color; // multiplied into everything the subtree draws
    uint32_t m_Flags = 0;
    CInsets m_Insets;
    std::vector<misc::CPtr<CWidget>> m_Children; // descending unsigned layer
    LayoutBoxPtr m_LayoutBox;
    bool m_ResortChildren = false;
    std::vector<misc::CPtr<CEffect>> m_Effects; // in the order added
    CBaseWidget* m_Parent = nullptr;            // not a holder
    const CBaseWidget* m_CloneSource = nullptr; // set by CloneWidget; not a holder
    bool m_IdFromXml = true;
    std::unique_ptr<graphics::CRenderPipelineControl> m_RenderEffect;

protected:
    // A new layout box for this widget, which it makes forget the widget when the widget dies.
    LayoutBoxPtr MakeLayoutBox();

private:
    // Calls visit(child) for each child of a snapshot, first to last or last to first, skipping those that
    // left meanwhile; stops when visit answers true and answers whether it did.
    template <typename Visit> bool VisitChildren(bool backwards, Visit visit) const;
    bool HasChild(const CWidget* child) const;
    // A child out of the list loses its link to this widget and its place in the layout box.
    void ReleaseChild(CWidget& child);
    // call(child, local point, own) delivers to one child: through its own slot, or through the base body.
    template <typename Call>
    bool DeliverPointer(const Point& point, uint32_t eventBit, bool listener, Call call);
    template <typename Call> bool DeliverKey(uint32_t eventBit, Call call);
    // SetSize and Resize.
    void ApplySize(float width, float height, bool arrangeAll);
    // FindOrClonePart's work on widgets of any kind.
    misc::CPtr<CWidget> FindOrCloneChild(const IdString& id, const CWidget* sourcePart);
    // The new list in place of m_Children; children left out lose their link to this widget.
    void ReplaceChildren(std::vector<misc::CPtr<CWidget>> children);
    void SortChildren();
    void DrawOutline(graphics::CRenderer& renderer) const;
    void LoadRenderEffect(const IdString& id);

    uint32_t m_ChildRemovals = 0; // counts every loss of entries of m_Children, for the walks
    std::vector<std::weak_ptr<CLayoutBox>> m_OwnBoxes;
};

// The deep clone: Clone, the source noted as m_CloneSource, the layout box and the children cloned through
// the box tree, then OnCloned. Null (logged) when the widget's kind is not copied.
misc::CPtr<CWidget> CloneWidget(const CBaseWidget& source);

} // namespace vx::gui
