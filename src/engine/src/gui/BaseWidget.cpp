/*
 * Carries sizes, events, drawing and updates down a tree of widgets, and handles how children
 * join, leave and are copied. m_Children runs from the highest layer to the lowest: events go
 * forwards so that the front child is asked first, drawing goes backwards so that it is painted
 * last. Walks that call into children use a snapshot, because those calls may change the list.
 * RemoveChild only marks a child, and the next Update takes it out; TakeChild does so at once.
 * Points are converted to the child's own space at each level by ToLocal, the inverse of the
 * transform that Draw applies.
 */
#include "vx/gui/BaseWidget.h"

#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"
#include "vx/core/SettingsGroup.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/effects/RenderEffectsRegistry.h"
#include "vx/graphics/effects/RenderPipelineControl.h"
#include "vx/gui/DebugRender.h"
#include "vx/gui/Effect.h"
#include "vx/gui/GuiFactory.h"
#include "vx/gui/LayoutBox.h"
#include "vx/gui/ToolTipHelperWidget.h"
#include "vx/gui/Widget.h"
#include "vx/misc/FloatToInt.h"
#include "vx/misc/PtrSnapshot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

namespace vx::gui
{
namespace
{

constexpr const char* kLogCategory = "gui";

const IdString s_IdKey("id");
const IdString s_XKey("x");
const IdString s_YKey("y");
const IdString s_ColorKey("color");
const IdString s_ToolTipTextKey("tool_tip_text");
const IdString s_DisabledKey("disabled");
const IdString s_HiddenKey("hidden");
const IdString s_RenderEffectKey("render_effect");

// GetSize returns a reference, so the size reported for detached widgets needs storage that
// outlives the call.
const core::CVector2 s_DetachedSize;

// The point no widget contains: what a collapsed transform maps every point to.
constexpr CBaseWidget::Point s_Nowhere{std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::min()};

int32_t RoundHalfAwayFromZero(float value)
{
    // Half a unit is added away from zero before the fraction is dropped: 2.5 becomes 3 and -2.5
    // becomes -3.
    return misc::SaturateToInt32(value + std::copysign(0.5f, value), s_Nowhere.m_X);
}

bool IsDetached(const CWidget& child)
{
    return (child.m_Flags & CBaseWidget::FlagDetached) != 0;
}

} // namespace

CBaseWidget::CBaseWidget(const IdString& id) : m_Id(core::InternKey(id)) {}

// Children, layout box and the list of own boxes are not copied here; CloneWidget has the layout
// tree cloned afterwards. The render effect has a single owner, so the copy gets its own clone.
CBaseWidget::CBaseWidget(const CBaseWidget& other)
    : CRefCountedObj(other), IAssetDependencies(other), m_Id(other.m_Id), m_Position(other.m_Position),
      m_BasePosition(other.m_BasePosition), m_Size(other.m_Size), m_Transform(other.m_Transform),
      m_Color(other.m_Color), m_Flags(other.m_Flags), m_Insets(other.m_Insets),
      m_ResortChildren(other.m_ResortChildren), m_IdFromXml(other.m_IdFromXml),
      m_RenderEffect(other.m_RenderEffect ? other.m_RenderEffect->Clone() : nullptr)
{
    // Each copied effect starts on this copy while only its widget base is built.
    for (const misc::CPtr<CEffect>& effect : other.m_Effects)
    {
        const misc::CPtr<CEffect> copy = effect->Clone();
        // An effect whose Clone gives null is simply missing from the copy.
        if (!copy)
            continue;
        // The values are copied before AddEffect, because AddEffect calls Start and Start then
        // works on the copied state.
        copy->CopyFrom(*effect);
        AddEffect(copy);
    }
}

CBaseWidget::~CBaseWidget()
{
    // A layout box can be shared and outlive this widget, so those still alive are told to forget
    // it. The references are weak: boxes that are already gone yield null and are skipped.
    for (const std::weak_ptr<CLayoutBox>& weak : m_OwnBoxes)
    {
        if (const LayoutBoxPtr box = weak.lock())
            box->ForgetWidget();
    }
    m_RenderEffect.reset();
    m_Effects.clear();
    m_LayoutBox.reset();
    for (const misc::CPtr<CWidget>& child : m_Children)
    {
        // A child may have been given another parent while still in this list; that newer link
        // must stay.
        if (child->m_Parent == this)
            child->ClearParent();
    }
    m_Children.clear();
}

const core::CVector2& CBaseWidget::GetSize() const
{
    // m_Size itself is kept while the widget is detached. HitTest, clipping and the tool tip go
    // through here, whereas GetCorners and DrawOutline read m_Size directly.
    return (m_Flags & FlagDetached) ? s_DetachedSize : m_Size;
}

void CBaseWidget::ReplaceFlags(uint32_t flags)
{
    // The exclusive or leaves just the bits that differ, so a hook runs only on a real change. The
    // hooks see the old m_Flags, and the assignment after them replaces whatever they wrote there.
    if ((m_Flags ^ flags) & FlagHidden)
        OnHiddenChanged((flags & FlagHidden) != 0);
    if ((m_Flags ^ flags) & FlagDisabled)
        OnDisabledChanged((flags & FlagDisabled) != 0);
    m_Flags = flags;
}

template <typename Visit> bool CBaseWidget::VisitChildren(bool backwards, Visit visit) const
{
    // The snapshot lets visit add or remove children without upsetting the loop. Children added
    // meanwhile are not visited in this walk.
    const misc::CPtrSnapshot<CWidget> children(m_Children);
    const uint32_t removals = m_ChildRemovals;
    const size_t count = children.Size();
    for (size_t i = 0; i < count; ++i)
    {
        CWidget& child = *children[backwards ? count - 1 - i : i];
        // The counter spares the linear search as long as nothing was removed. If visiting the
        // first of three children takes out the second, the counter differs, HasChild fails for
        // the second and it is skipped, while the third is found and visited.
        if (m_ChildRemovals != removals && !HasChild(&child))
            continue;
        if (visit(child))
            return true;
    }
    return false;
}

bool CBaseWidget::HasChild(const CWidget* child) const
{
    return std::find(m_Children.begin(), m_Children.end(), child) != m_Children.end();
}

void CBaseWidget::Resize(float width, float height, bool arrangeAll)
{
    ApplySize(width, height, arrangeAll);
}

void CBaseWidget::SetSize(float width, float height)
{
    ApplySize(width, height, false);
}

void CBaseWidget::ApplySize(float width, float height, bool arrangeAll)
{
    const core::CVector2 old = m_Size;
    m_Size = {width, height};
    // The local pointer keeps the box alive during the arranging, even if m_LayoutBox is reset on
    // the way.
    if (const LayoutBoxPtr box = m_LayoutBox)
    {
        box->Distribute();
        box->DoArrange(0.0f, 0.0f, true, arrangeAll);
    }
    // The box is arranged even for an unchanged size; only the notice to the children is skipped.
    // They are handed the old width and height.
    if (GetSize() == old)
        return;
    VisitChildren(false,
                  [&](CWidget& child)
                  {
                      child.OnParentResized(old.X, old.Y);
                      return false;
                  });
}

// Hit-tested, the first child under the point that takes the event stops the delivery. For listeners,
// every child whose subtree subscribed is offered it: through its own slot when it subscribed itself,
// else through the base body so that it reaches the subscribers below.
template <typename Call>
bool CBaseWidget::DeliverPointer(const Point& point, uint32_t eventBit, bool listener, Call call)
{
    bool taken = false;
    VisitChildren(false,
                  [&](CWidget& child)
                  {
                      // A disabled or detached child shuts off its whole subtree, for hit-tested
                      // and listener delivery alike.
                      if (!child.IsEnabledAndAttached())
                          return false;
                      if (!listener)
                      {
                          const Point local = child.ToLocal(point);
                          // Storing the result and returning it ends the walk at the first taker.
                          // A child that is hit but declines lets the event pass on to the
                          // children behind it.
                          taken = child.HitTest(local) && call(child, local, true);
                          return taken;
                      }
                      // The call stands before "|| taken" on purpose: the other way round,
                      // short-circuiting would keep the event from later listeners once one had
                      // taken it.
                      if (child.GetSubtreeEventMask() & eventBit)
                          taken =
                              call(child, child.ToLocal(point), (child.m_EventMask & eventBit) != 0) || taken;
                      return false;
                  });
    return taken;
}

template <typename Call> bool CBaseWidget::DeliverKey(uint32_t eventBit, Call call)
{
    // Key events are never reported as taken: the walk does not stop early and the result is
    // false. Unlike pointer events, they go to the child's own override whenever its subtree
    // subscribed, even if the child itself did not.
    VisitChildren(false,
                  [&](CWidget& child)
                  {
                      if (child.IsEnabledAndAttached() && (child.GetSubtreeEventMask() & eventBit))
                          call(child);
                      return false;
                  });
    return false;
}

bool CBaseWidget::OnChar(uint16_t character, uint32_t modifiers, uint32_t keyData, bool /*listener*/)
{
    return DeliverKey(EventChar, [&](CWidget& child) { child.OnChar(character, modifiers, keyData, true); });
}

bool CBaseWidget::OnKeyDown(uint32_t key, uint32_t modifiers, uint32_t keyData, bool /*listener*/)
{
    return DeliverKey(EventKeyDown, [&](CWidget& child) { child.OnKeyDown(key, modifiers, keyData, true); });
}

bool CBaseWidget::OnKeyUp(uint32_t key, uint32_t modifiers, uint32_t keyData, bool /*listener*/)
{
    return DeliverKey(EventKeyUp, [&](CWidget& child) { child.OnKeyUp(key, modifiers, keyData, true); });
}

bool CBaseWidget::OnMouseMove(const Point& point, uint32_t modifiers, bool listener)
{
    // The qualified CBaseWidget call bypasses virtual dispatch, so a child that did not subscribe
    // passes the event down without running its own override. The other pointer handlers below
    // work the same way. In hit-tested delivery own is true, so the override runs.
    return DeliverPointer(point, EventMouseMove, listener,
                          [&](CWidget& child, const Point& local, bool own)
                          {
                              return own ? child.OnMouseMove(local, modifiers, listener)
                                         : child.CBaseWidget::OnMouseMove(local, modifiers, listener);
                          });
}

bool CBaseWidget::OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener)
{
    return DeliverPointer(point, EventMouseDown, listener,
                          [&](CWidget& child, const Point& local, bool own)
                          {
                              return own ? child.OnMouseDown(local, button, modifiers, listener)
                                         : child.CBaseWidget::OnMouseDown(local, button, modifiers, listener);
                          });
}

bool CBaseWidget::OnMouseUp(const Point& point, int button, uint32_t modifiers, bool listener)
{
    return DeliverPointer(point, EventMouseUp, listener,
                          [&](CWidget& child, const Point& local, bool own)
                          {
                              return own ? child.OnMouseUp(local, button, modifiers, listener)
                                         : child.CBaseWidget::OnMouseUp(local, button, modifiers, listener);
                          });
}

bool CBaseWidget::OnDoubleClick(const Point& point, uint32_t modifiers, bool listener)
{
    return DeliverPointer(point, EventDoubleClick, listener,
                          [&](CWidget& child, const Point& local, bool own)
                          {
                              return own ? child.OnDoubleClick(local, modifiers, listener)
                                         : child.CBaseWidget::OnDoubleClick(local, modifiers, listener);
                          });
}

bool CBaseWidget::OnMouseWheel(const Point& point, int notches, uint32_t modifiers, bool listener)
{
    return DeliverPointer(point, EventMouseWheel, listener,
                          [&](CWidget& child, const Point& local, bool own)
                          {
                              return own ? child.OnMouseWheel(local, notches, modifiers, listener)
                                         : child.CBaseWidget::OnMouseWheel(local, notches, modifiers,
                                                                           listener);
                          });
}

bool CBaseWidget::OnTap(const Point& point, bool listener)
{
    return DeliverPointer(point, EventTap, listener,
                          [&](CWidget& child, const Point& local, bool own) {
                              return own ? child.OnTap(local, listener)
                                         : child.CBaseWidget::OnTap(local, listener);
                          });
}

bool CBaseWidget::OnPointGesture(const Point& point, bool listener)
{
    return DeliverPointer(point, EventPointGesture, listener,
                          [&](CWidget& child, const Point& local, bool own) {
                              return own ? child.OnPointGesture(local, listener)
                                         : child.CBaseWidget::OnPointGesture(local, listener);
                          });
}

bool CBaseWidget::OnPointValueGestureA(const Point& point, int32_t value, bool listener)
{
    return DeliverPointer(point, EventPointValueGestureA, listener,
                          [&](CWidget& child, const Point& local, bool own)
                          {
                              return own ? child.OnPointValueGestureA(local, value, listener)
                                         : child.CBaseWidget::OnPointValueGestureA(local, value, listener);
                          });
}

bool CBaseWidget::OnPointValueGestureB(const Point& point, int32_t value, bool listener)
{
    return DeliverPointer(point, EventPointValueGestureB, listener,
                          [&](CWidget& child, const Point& local, bool own)
                          {
                              return own ? child.OnPointValueGestureB(local, value, listener)
                                         : child.CBaseWidget::OnPointValueGestureB(local, value, listener);
                          });
}

bool CBaseWidget::OnPinch(const Point& point, float scale, float velocity, int state, bool listener)
{
    // Only the point is converted on the way down; the other arguments reach each level unchanged.
    return DeliverPointer(point, EventPinch, listener,
                          [&](CWidget& child, const Point& local, bool own)
                          {
                              return own ? child.OnPinch(local, scale, velocity, state, listener)
                                         : child.CBaseWidget::OnPinch(local, scale, velocity, state,
                                                                      listener);
                          });
}

bool CBaseWidget::OnPointPairGesture(const Point& point, float value, float secondValue, int state,
                                     bool listener)
{
    return DeliverPointer(
        point, EventPointPairGesture, listener,
        [&](CWidget& child, const Point& local, bool own)
        {
            return own ? child.OnPointPairGesture(local, value, secondValue, state, listener)
                       : child.CBaseWidget::OnPointPairGesture(local, value, secondValue, state, listener);
        });
}

bool CBaseWidget::OnDrag(const Point& point, float speed, int state, bool listener)
{
    return DeliverPointer(point, EventDrag, listener,
                          [&](CWidget& child, const Point& local, bool own)
                          {
                              return own ? child.OnDrag(local, speed, state, listener)
                                         : child.CBaseWidget::OnDrag(local, speed, state, listener);
                          });
}

void CBaseWidget::LoadFromXml(const core::CSettingsGroup& group, const core::CSettingsGroup& templates)
{
    if (m_IdFromXml)
    {
        const IdString id = group.GetAttributeId(s_IdKey);
        if (!id.IsEmpty())
            m_Id = core::InternKey(id);
    }
    group.ReadFloat(s_XKey, m_Position.X);
    group.ReadFloat(s_YKey, m_Position.Y);
    m_BasePosition = m_Position;
    group.ReadColor(s_ColorKey, m_Color);

    const LayoutBoxPtr box = MakeLayoutBox();
    // The box is installed before it loads, so code reached from Load already finds it through
    // GetLayoutBox, and the local pointer keeps it alive meanwhile.
    m_LayoutBox = box;
    box->Load(group, templates, *this);

    std::u16string toolTip;
    // A missing or empty text creates no helper and leaves an existing one as it is.
    if (group.ReadWString(s_ToolTipTextKey, toolTip) && !toolTip.empty())
        SetToolTipText(toolTip);
    // XML only ever sets these two flags.
    if (group.GetBool(s_DisabledKey))
        SetFlags(FlagDisabled);
    if (group.GetBool(s_HiddenKey))
        SetFlags(FlagHidden);
    if (const core::SettingsAttribute* effect = group.FindAttribute(s_RenderEffectKey))
        LoadRenderEffect(IdString(effect->value.Text()));
}

void CBaseWidget::LoadRenderEffect(const IdString& id)
{
    std::unique_ptr<graphics::CRenderPipelineControl> effect =
        graphics::CreateRenderEffect(graphics::CRenderEffectsRegistry::Instance(), id);
    // A pass under way keeps the effect that opened it; the new one is dropped.
    if (m_RenderEffect && m_RenderEffect->IsInPass())
        return;
    // If the registry gave null, this leaves the widget without a render effect.
    m_RenderEffect = std::move(effect);
}

bool CBaseWidget::HitTest(const Point& point) const
{
    const core::CVector2& size = GetSize();
    // The far edges are exclusive: a width of 100 accepts x from 0 to 99. The negative coordinates
    // of s_Nowhere fail here, so a collapsed widget cannot be hit.
    return point.m_X >= 0 && point.m_Y >= 0 && point.m_X < misc::SaturateToInt32(size.X, 0) &&
           point.m_Y < misc::SaturateToInt32(size.Y, 0);
}

bool CBaseWidget::LoadFromTemplate(const IdString& templateId)
{
    // Without a factory or a matching asset the method returns false and the widget stays
    // untouched.
    const CGuiFactory::SAsset* asset = GetGuiFactory() ? g_GuiFactory->FindAssetWithElement(templateId) : nullptr;
    if (!asset)
        return false;
    LoadFromXml(*asset->m_Elements.at(templateId), *asset->m_Templates);
    return true;
}

void CBaseWidget::Render(graphics::CRenderer& renderer)
{
    if (IsDebugRenderOn())
        DrawOutline(renderer);
    // Walking backwards paints the lowest layer first: layers 3, 2, 1 in the list are drawn as 1,
    // 2, 3. Hidden children are skipped together with their subtrees.
    VisitChildren(true,
                  [&](CWidget& child)
                  {
                      if (!(child.m_Flags & FlagHidden))
                          child.Draw(renderer);
                      return false;
                  });
}

void CBaseWidget::DrawOutline(graphics::CRenderer& renderer) const
{
    // The rectangle of m_Size with the transform's scale taken out; a collapsed row leaves nothing to see.
    const float* m = m_Transform.m;
    const float scaleX = std::hypot(m[0], m[1], m[2]);
    const float scaleY = std::hypot(m[3], m[4], m[5]);
    if (scaleX == 0.0f || scaleY == 0.0f)
        return;
    // Drawing already happens under m_Transform, so the scale is divided out here: a width of 200
    // at scale 2 is drawn as 100 and comes out as 200. The check above keeps the division away
    // from zero.
    const float width = m_Size.X / scaleX;
    const float height = m_Size.Y / scaleY;
    const core::CVector2 corners[4] = {{0.0f, 0.0f}, {width, 0.0f}, {width, height}, {0.0f, height}};
    renderer.DrawLine(corners[0], corners[3], m_Color);
    renderer.DrawLine(corners[1], corners[0], m_Color);
    renderer.DrawLine(corners[2], corners[1], m_Color);
    renderer.DrawLine(corners[3], corners[2], m_Color);
}

res::Result CBaseWidget::CollectDependencies(std::vector<IdString>& out, const IdString& /*assetId*/)
{
    // The walk stops at the first child that fails, so out may then hold only part of the
    // dependencies.
    const bool failed = VisitChildren(false, [&](CWidget& child)
                                      { return child.CollectDependencies(out, IdString()) != res::ResOk; });
    return failed ? res::ResFailed : res::ResOk;
}

void CBaseWidget::AddChild(const misc::CPtr<CWidget>& child)
{
    if (!child || HasChild(child.Get()))
        return;
    // Layer 0 means that none was chosen. The child joins the highest layer in use, leaving aside
    // UINT32_MAX: next to layers UINT32_MAX, 5 and 2 it gets 5. With no such child it gets 1.
    if (child->m_Layer == 0)
    {
        const auto top = std::find_if(m_Children.begin(), m_Children.end(),
                                      [](const misc::CPtr<CWidget>& c) { return c->m_Layer != UINT32_MAX; });
        child->SetLayer(top != m_Children.end() ? (*top)->m_Layer : 1);
    }
    // Stopping at the first layer that is equal or lower keeps the falling order and puts the
    // newcomer in front of its equals, so it is drawn over them and hit before them.
    const auto at = std::find_if(m_Children.begin(), m_Children.end(),
                                 [&](const misc::CPtr<CWidget>& c) { return c->m_Layer <= child->m_Layer; });
    m_Children.insert(at, child);
    child->SetParent(this);
}

bool CBaseWidget::RemoveChild(const misc::CPtr<CWidget>& child)
{
    if (!child || child->m_Parent != this)
        return false;
    // The child keeps its place in the list and its parent until RemoveDetachedChildren runs in
    // the next Update. Until then the flag already keeps events from it.
    child->SetFlags(FlagDetached);
    return true;
}

bool CBaseWidget::TakeChild(const misc::CPtr<CWidget>& child)
{
    if (!child || !HasChild(child.Get()))
        return false;
    // The argument may refer to an element of m_Children itself, which the erase below would
    // overwrite or destroy. This copy keeps the child alive until ReleaseChild is done.
    const misc::CPtr<CWidget> taken = child;
    std::erase_if(m_Children, [&](const misc::CPtr<CWidget>& c) { return c.Get() == taken.Get(); });
    ++m_ChildRemovals;
    ReleaseChild(*taken);
    return true;
}

// Called once the child is out of m_Children. The parent link is cleared only if it still points
// here, but the child's box leaves this widget's layout in either case.
void CBaseWidget::ReleaseChild(CWidget& child)
{
    if (child.m_Parent == this)
        child.ClearParent();
    if (const LayoutBoxPtr box = m_LayoutBox)
        box->RemoveChildBox(child.GetLayoutBox());
}

void CBaseWidget::RemoveAllChildren()
{
    // Out of the list before any child is told: what ClearParent adds stays.
    const misc::CPtrSnapshot<CWidget> children(m_Children);
    m_Children.clear();
    ++m_ChildRemovals;
    // The layout is dropped as a whole, so no box has to be taken out child by child.
    m_LayoutBox.reset();
    for (size_t i = 0; i < children.Size(); ++i)
    {
        if (children[i]->m_Parent == this)
            children[i]->ClearParent();
    }
}

void CBaseWidget::RemoveDetachedChildren()
{
    // The usual case has nothing to remove, so it returns before a snapshot is made.
    if (std::none_of(m_Children.begin(), m_Children.end(),
                     [](const misc::CPtr<CWidget>& child) { return IsDetached(*child); }))
        return;
    const misc::CPtrSnapshot<CWidget> children(m_Children);
    std::erase_if(m_Children, [](const misc::CPtr<CWidget>& child) { return IsDetached(*child); });
    ++m_ChildRemovals;
    for (size_t i = 0; i < children.Size(); ++i)
    {
        CWidget& child = *children[i];
        // A child detached by one of these calls stays in the list until the next Update.
        if (IsDetached(child) && !HasChild(&child))
            ReleaseChild(child);
    }
}

void CBaseWidget::ReplaceChildren(std::vector<misc::CPtr<CWidget>> children)
{
    // After the swap the parameter holds the old list, so ClearParent may change m_Children
    // without disturbing the loop. A child present in both lists keeps its parent. The new
    // children's parents and order are not touched here.
    m_Children.swap(children);
    ++m_ChildRemovals;
    for (const misc::CPtr<CWidget>& old : children)
    {
        if (old->m_Parent == this && !HasChild(old.Get()))
            old->ClearParent();
    }
}

misc::CPtr<CWidget> CBaseWidget::FindChild(const IdString& id, bool deep) const
{
    // Direct children are all compared before any subtree is entered, so a near match wins over a
    // deeper one. After that the search goes depth first: the first child's subtree is finished
    // before the second's begins. Detached children still in the list are found as well.
    for (const misc::CPtr<CWidget>& child : m_Children)
    {
        if (child->m_Id.Equals(id))
            return child;
    }
    if (!deep)
        return nullptr;
    for (const misc::CPtr<CWidget>& child : m_Children)
    {
        if (misc::CPtr<CWidget> found = child->FindChild(id, true))
            return found;
    }
    return nullptr;
}

misc::CPtr<CWidget> CBaseWidget::FindDescendant(const IdString& id) const
{
    return FindChild(id, true);
}

void CBaseWidget::AddEffect(const misc::CPtr<CEffect>& effect)
{
    if (!effect)
        return;
    m_Effects.push_back(effect);
    // The effect is already in m_Effects when Start runs.
    effect->Start(*this);
}

CBaseWidget::Point CBaseWidget::ToLocal(const Point& point) const
{
    if (m_Transform.Determinant() == 0.0f)
        return s_Nowhere;
    core::CMatrix3 inverse;
    m_Transform.Inverse(inverse);
    float x = 0.0f;
    float y = 0.0f;
    // Draw applies the transform first and the position second, so here the position is taken off
    // before the inverse is used. At position (10, 20) with scale 2, the point (30, 40) becomes
    // (20, 20) and then (10, 10).
    inverse.TransformPoint(static_cast<float>(point.m_X) - m_Position.X,
                           static_cast<float>(point.m_Y) - m_Position.Y, x, y);
    // A determinant close to zero passes the test above but can still make the inverse overflow.
    if (!std::isfinite(x) || !std::isfinite(y))
        return s_Nowhere;
    return {RoundHalfAwayFromZero(x), RoundHalfAwayFromZero(y)};
}

std::array<core::CVector2, 4> CBaseWidget::GetCorners() const
{
    std::array<core::CVector2, 4> corners = {
        {{0.0f, 0.0f}, {m_Size.X, 0.0f}, {m_Size.X, m_Size.Y}, {0.0f, m_Size.Y}}};
    for (core::CVector2& corner : corners)
    {
        // The result is in the parent's space. A size of 50 by 30 with scale 2 at position (10,
        // 20) puts the third corner at (110, 80).
        m_Transform.TransformPoint(corner.X, corner.Y, corner.X, corner.Y);
        corner.X += m_Position.X;
        corner.Y += m_Position.Y;
    }
    return corners;
}

void CBaseWidget::SetToolTipText(const std::u16string& text)
{
    // One helper per widget: a reload updates the one it has.
    misc::CPtr<CToolTipHelperWidget> helper;
    for (const misc::CPtr<CWidget>& child : m_Children)
    {
        auto* existing = dynamic_cast<CToolTipHelperWidget*>(child.Get());
        // A detached helper is passed over, since the next Update removes it and the text would go
        // with it.
        if (existing && !IsDetached(*existing))
        {
            helper = existing;
            break;
        }
    }
    if (!helper)
        helper = new CToolTipHelperWidget();
    helper->SetText(text);
    helper->SetPosition(0.0f, 0.0f);
    const core::CVector2& size = GetSize();
    helper->SetSize(size.X, size.Y);
    // For a helper found above this does nothing, because AddChild ignores a widget that is
    // already in the list.
    AddChild(helper);
}

void CBaseWidget::Draw(graphics::CRenderer& renderer)
{
    graphics::CRenderContext& context = renderer.GetContext();
    // Transform, colour and clip set below must not leak to siblings; PopState at the end restores
    // them.
    context.PushState();

    core::CVector2 position = m_Position;
    // Whole pixels unless FlagSubPixel is set: 10.7 is drawn at 10. ToLocal and GetCorners use the
    // exact position.
    if (!(m_Flags & FlagSubPixel))
        position = {std::trunc(position.X), std::trunc(position.Y)};
    core::CMatrix3 translation;
    translation.SetTranslation(position.X, position.Y);
    context.MultiplyTransform(m_Transform * translation);
    core::CColor color = context.GetColor();
    // Multiplying into the current colour makes a parent's tint and fade apply to its whole
    // subtree.
    color *= m_Color;
    context.SetColor(color);
    if (m_Flags & FlagClip)
    {
        // The clip comes after the transform, so its corners are given in the widget's own space.
        const core::CVector2& size = GetSize();
        context.IntersectClip({0.0f, 0.0f}, {size.X, 0.0f}, {size.X, size.Y}, {0.0f, size.Y});
    }

    if (m_RenderEffect)
        m_RenderEffect->Begin(renderer);
    // One snapshot for both loops, so that every BeforeRender has its AfterRender.
    const misc::CPtrSnapshot<CEffect> effects(m_Effects);
    for (size_t i = 0; i < effects.Size(); ++i)
        effects[i]->BeforeRender(*this, renderer);
    Render(renderer);
    // Reverse order nests the effects: the one that began last ends first.
    for (size_t i = effects.Size(); i-- > 0;)
        effects[i]->AfterRender(*this, renderer);
    // The effect may have been replaced during Render, which LoadRenderEffect allows when no pass
    // is open. The new one has no pass to end.
    if (m_RenderEffect && m_RenderEffect->IsInPass())
        m_RenderEffect->End(renderer);

    context.PopState();
}

void CBaseWidget::Update()
{
    RemoveDetachedChildren();
    // Finished effects go before the update, so one that finishes in the loop below stays in the
    // list, and is still drawn, until the next Update.
    std::erase_if(m_Effects, [](const misc::CPtr<CEffect>& effect) { return effect->IsFinished(); });
    {
        const misc::CPtrSnapshot<CEffect> effects(m_Effects);
        for (size_t i = 0; i < effects.Size(); ++i)
            effects[i]->Update(*this);
    }
    VisitChildren(false,
                  [](CWidget& child)
                  {
                      child.Update();
                      return false;
                  });
    // FlagDisabled stops only this widget's own OnUpdate; its effects and children have been
    // updated regardless.
    if (!(m_Flags & FlagDisabled))
        OnUpdate();
    // Sorting comes last, so a request made during the updates above takes effect before the next
    // drawing.
    if (m_ResortChildren)
    {
        SortChildren();
        m_ResortChildren = false;
    }
}

void CBaseWidget::SortChildren()
{
    // A stable insertion sort, in place: the list is short and mostly in order.
    const auto higher = [](const misc::CPtr<CWidget>& a, const misc::CPtr<CWidget>& b)
    { return a->m_Layer > b->m_Layer; };
    // Everything before it is already sorted. The search gives the first element with a lower
    // layer, and the rotation moves *it in front of that: for 3, 1, 2 the last step turns 1, 2
    // into 2, 1. Equal layers keep their order.
    for (auto it = m_Children.begin(); it != m_Children.end(); ++it)
        std::rotate(std::upper_bound(m_Children.begin(), it, *it, higher), it, it + 1);
}

CBaseWidget::LayoutBoxPtr CBaseWidget::MakeLayoutBox()
{
    // The list only watches the boxes, so dead entries are cleared whenever a new one is made.
    // Installing the new box as m_LayoutBox is left to the caller.
    std::erase_if(m_OwnBoxes, [](const std::weak_ptr<CLayoutBox>& box) { return box.expired(); });
    const LayoutBoxPtr box = std::make_shared<CLayoutBox>(this);
    m_OwnBoxes.push_back(box);
    return box;
}

misc::CPtr<CWidget> CBaseWidget::FindOrCloneChild(const IdString& id, const CWidget* sourcePart)
{
    // Only direct children count. The result is null if there is neither a match nor a source, or
    // if the source cannot be cloned.
    misc::CPtr<CWidget> part = FindChild(id, false);
    if (part || !sourcePart)
        return part;
    part = CloneWidget(*sourcePart);
    if (part)
        AddChild(part);
    return part;
}

misc::CPtr<CWidget> CloneWidget(const CBaseWidget& source)
{
    misc::CPtr<CWidget> clone = source.Clone();
    if (!clone)
    {
        VX_LOG(kLogCategory, misc::LogWarning, "Widget '%s' is not cloned: its kind makes no copies",
               source.GetId().CStr());
        return nullptr;
    }
    clone->m_CloneSource = &source;
    if (const CBaseWidget::LayoutBoxPtr box = source.GetLayoutBox())
        box->CloneTree(clone.Get(), clone.Get());
    // Runs last, so the hook finds the clone source set and the layout tree already copied.
    clone->OnCloned(source);
    return clone;
}

} // namespace vx::gui
