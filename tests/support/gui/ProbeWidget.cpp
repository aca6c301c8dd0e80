/*
 * Turns each callback a widget tree makes on a probe into one log line, a run of scripted actions
 * and an answer. Input handlers pass two lambdas to Slot, one that describes the arguments and one
 * that calls the CWidget body. The notification, texture, update and render hooks call Note and
 * RunActions themselves. In both paths the line is written before the actions run, so the log
 * keeps the order of calls even when an action triggers further hooks. The free functions at the
 * end build ready-made actions that change the tree from inside a hook.
 */
#include "support/gui/ProbeWidget.h"

#include "vx/graphics/Renderer.h"
#include "vx/gui/WidgetFactory.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

namespace vx::test
{
namespace
{

// The leading space lets the result follow a hook name directly: point 5, 7 gives " (5,7)".
std::string At(const gui::CBaseWidget::Point& point)
{
    return " (" + std::to_string(point.m_X) + "," + std::to_string(point.m_Y) + ")";
}

// Puts a space before each value, so {0, 1.5} becomes " 0 1.5" and an empty list becomes an empty
// string. Tests compare these texts: %g drops trailing zeros and keeps six significant digits.
std::string Numbers(std::initializer_list<double> values)
{
    std::string text;
    for (const double value : values)
    {
        // The longest %g result with its space, such as " -1.23457e+308", needs 14 characters and
        // the terminator, so 32 bytes suffice.
        char number[32];
        std::snprintf(number, sizeof(number), " %g", value);
        text += number;
    }
    return text;
}

std::string Pair(float x, float y)
{
    char text[48];
    std::snprintf(text, sizeof(text), "(%g,%g)", x, y);
    return text;
}

// Reduces the clip polygon to its bounding box. Points (10,20), (50,5) and (30,60) give
// "(10,5)-(50,60)". Point 0 seeds both corners before Count() is consulted, so a clip that is set
// must have at least one point.
std::string Clip(const graphics::CRenderContext& context)
{
    if (!context.HasClip())
        return "none";
    const graphics::CClipPolygon& clip = context.GetClip();
    graphics::CClipPoint low = clip.m_Points[0];
    graphics::CClipPoint high = low;
    for (int i = 1; i < clip.Count(); ++i)
    {
        low = {std::min(low.x, clip.m_Points[i].x), std::min(low.y, clip.m_Points[i].y)};
        high = {std::max(high.x, clip.m_Points[i].x), std::max(high.y, clip.m_Points[i].y)};
    }
    return Pair(low.x, low.y) + "-" + Pair(high.x, high.y);
}

} // namespace

// The base is initialised before the members, so the id is made from name while it still holds its
// text; only then is it moved into m_Name.
CProbeWidget::CProbeWidget(Log* log, std::string name, uint32_t layer, uint32_t eventMask)
    : CWidget(IdString(name.c_str()), layer, eventMask), m_Log(log), m_Name(std::move(name))
{
}

misc::CPtr<CProbeWidget> CProbeWidget::Make(Log* log, std::string name, float x, float y, float size,
                                            uint32_t layer, uint32_t eventMask)
{
    misc::CPtr<CProbeWidget> probe = new CProbeWidget(log, std::move(name), layer, eventMask);
    // Position and size are written straight into the inherited fields, without going through
    // setters such as SetSize.
    probe->m_Position = {x, y};
    probe->m_Size = {size, size};
    return probe;
}

// The hook must equal the text the callbacks pass to RunActions, such as "Down" for OnMouseDown;
// another spelling is stored but does not run. Several actions for one hook run in the order they
// were added.
void CProbeWidget::On(std::string hook, Action action)
{
    m_Actions.emplace_back(std::move(hook), std::move(action));
}

void CProbeWidget::Note(const char* hook, const std::string& details)
{
    if (m_Log)
        m_Log->push_back(m_Name + " " + hook + details);
}

// The size is read again on each turn, so an action added for the same hook during the run still
// runs in this pass. The loop also reads m_Actions after an action returns, so the probe must be
// kept alive by someone else if the action removes it from its parent.
void CProbeWidget::RunActions(const char* hook)
{
    // By index: an action may add another.
    for (size_t i = 0; i < m_Actions.size(); ++i)
    {
        if (m_Actions[i].first == hook)
        {
            // A copy is called because an action that adds another can make the vector reallocate,
            // which would destroy the function while it runs.
            const Action action = m_Actions[i].second;
            action(*this);
        }
    }
}

// For example, a left press at (5,7) without modifiers on probe "a" logs "a Down (5,7) 0 0 hit".
// When m_Takes has the bit, base() is not called at all, so the CWidget body does not see the
// event.
template <typename Describe, typename Base>
bool CProbeWidget::Slot(const char* hook, bool listener, uint32_t eventBit, Describe describe, Base base)
{
    // Note checks the log too, but testing here first spares building the description when there
    // is none.
    if (m_Log)
        Note(hook, describe() + (listener ? " listener" : " hit"));
    RunActions(hook);
    // m_Takes is read after the actions, so an action can still decide the answer for the current
    // event.
    return (m_Takes & eventBit) ? true : base();
}

// The character is logged as its code, so 'A' appears as 65. The qualified call in the second
// lambda reaches the base body instead of coming back here.
bool CProbeWidget::OnChar(uint16_t character, uint32_t modifiers, uint32_t keyData, bool listener)
{
    return Slot(
        "Char", listener, EventChar,
        [&] {
            return Numbers({double(character), double(modifiers), double(keyData)});
        },
        [&] { return CWidget::OnChar(character, modifiers, keyData, listener); });
}

bool CProbeWidget::OnKeyDown(uint32_t key, uint32_t modifiers, uint32_t keyData, bool listener)
{
    return Slot(
        "KeyDown", listener, EventKeyDown,
        [&] {
            return Numbers({double(key), double(modifiers), double(keyData)});
        },
        [&] { return CWidget::OnKeyDown(key, modifiers, keyData, listener); });
}

bool CProbeWidget::OnKeyUp(uint32_t key, uint32_t modifiers, uint32_t keyData, bool listener)
{
    return Slot(
        "KeyUp", listener, EventKeyUp,
        [&] {
            return Numbers({double(key), double(modifiers), double(keyData)});
        },
        [&] { return CWidget::OnKeyUp(key, modifiers, keyData, listener); });
}

// The logged hook names are shorter than the method names, and On expects the logged ones: "Move",
// "Down", "Up", "Wheel".
bool CProbeWidget::OnMouseMove(const Point& point, uint32_t modifiers, bool listener)
{
    return Slot(
        "Move", listener, EventMouseMove, [&] { return At(point) + Numbers({double(modifiers)}); },
        [&] { return CWidget::OnMouseMove(point, modifiers, listener); });
}

bool CProbeWidget::OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener)
{
    return Slot(
        "Down", listener, EventMouseDown,
        [&] {
            return At(point) + Numbers({double(button), double(modifiers)});
        },
        [&] { return CWidget::OnMouseDown(point, button, modifiers, listener); });
}

bool CProbeWidget::OnMouseUp(const Point& point, int button, uint32_t modifiers, bool listener)
{
    return Slot(
        "Up", listener, EventMouseUp,
        [&] {
            return At(point) + Numbers({double(button), double(modifiers)});
        },
        [&] { return CWidget::OnMouseUp(point, button, modifiers, listener); });
}

bool CProbeWidget::OnDoubleClick(const Point& point, uint32_t modifiers, bool listener)
{
    return Slot(
        "DoubleClick", listener, EventDoubleClick, [&] { return At(point) + Numbers({double(modifiers)}); },
        [&] { return CWidget::OnDoubleClick(point, modifiers, listener); });
}

bool CProbeWidget::OnMouseWheel(const Point& point, int notches, uint32_t modifiers, bool listener)
{
    return Slot(
        "Wheel", listener, EventMouseWheel,
        [&] {
            return At(point) + Numbers({double(notches), double(modifiers)});
        },
        [&] { return CWidget::OnMouseWheel(point, notches, modifiers, listener); });
}

bool CProbeWidget::OnTap(const Point& point, bool listener)
{
    return Slot(
        "Tap", listener, EventTap, [&] { return At(point); },
        [&] { return CWidget::OnTap(point, listener); });
}

bool CProbeWidget::OnPointGesture(const Point& point, bool listener)
{
    return Slot(
        "PointGesture", listener, EventPointGesture, [&] { return At(point); },
        [&] { return CWidget::OnPointGesture(point, listener); });
}

bool CProbeWidget::OnPointValueGestureA(const Point& point, int32_t value, bool listener)
{
    return Slot(
        "PointValueA", listener, EventPointValueGestureA,
        [&] { return At(point) + Numbers({double(value)}); },
        [&] { return CWidget::OnPointValueGestureA(point, value, listener); });
}

bool CProbeWidget::OnPointValueGestureB(const Point& point, int32_t value, bool listener)
{
    return Slot(
        "PointValueB", listener, EventPointValueGestureB,
        [&] { return At(point) + Numbers({double(value)}); },
        [&] { return CWidget::OnPointValueGestureB(point, value, listener); });
}

// The arguments follow the point in parameter order: scale 1.5, velocity 0.25 and state 1 at
// (10,20) give "Pinch (10,20) 1.5 0.25 1 hit".
bool CProbeWidget::OnPinch(const Point& point, float scale, float velocity, int state, bool listener)
{
    return Slot(
        "Pinch", listener, EventPinch,
        [&] {
            return At(point) + Numbers({double(scale), double(velocity), double(state)});
        },
        [&] { return CWidget::OnPinch(point, scale, velocity, state, listener); });
}

bool CProbeWidget::OnPointPairGesture(const Point& point, float value, float secondValue, int state,
                                      bool listener)
{
    return Slot(
        "PointPair", listener, EventPointPairGesture,
        [&] {
            return At(point) + Numbers({double(value), double(secondValue), double(state)});
        },
        [&] { return CWidget::OnPointPairGesture(point, value, secondValue, state, listener); });
}

bool CProbeWidget::OnDrag(const Point& point, float speed, int state, bool listener)
{
    return Slot(
        "Drag", listener, EventDrag,
        [&] {
            return At(point) + Numbers({double(speed), double(state)});
        },
        [&] { return CWidget::OnDrag(point, speed, state, listener); });
}

// The line holds the new state as 1 or 0 and m_Flags as it stands during the call, which shows
// whether the flag was already changed. Turning m_LogNotices off drops the line, but the actions
// still run.
void CProbeWidget::OnHiddenChanged(bool hidden)
{
    if (m_LogNotices)
        Note("Hidden", Numbers({double(hidden)}) + " flags" + Numbers({double(m_Flags)}));
    RunActions("Hidden");
}

void CProbeWidget::OnDisabledChanged(bool disabled)
{
    if (m_LogNotices)
        Note("Disabled", Numbers({double(disabled)}) + " flags" + Numbers({double(m_Flags)}));
    RunActions("Disabled");
}

// Logged whatever m_LogNotices says. CWidgetBench::Events and CountEvents parse this text, so its
// wording must change together with theirs.
void CProbeWidget::OnEvent(std::string_view name, gui::CWidget* sender)
{
    Note("Event", " " + std::string(name) + " from " + std::string(sender ? sender->GetId().Text() : "none"));
    RunActions("Event");
    CWidget::OnEvent(name, sender);
}

// Logs the old parent size and runs the actions before the base body, so both see the widget as it
// was before CWidget handles the resize.
void CProbeWidget::OnParentResized(float oldParentWidth, float oldParentHeight)
{
    if (m_LogNotices)
        Note("Resized", Numbers({oldParentWidth, oldParentHeight}));
    RunActions("Resized");
    CWidget::OnParentResized(oldParentWidth, oldParentHeight);
}

// Counts down one refusal a call: m_NotReady = 2 answers false, false, then true from there on.
// Actions run before the test, so one that sets m_NotReady affects the same call.
bool CProbeWidget::LoadTextures()
{
    Note("LoadTextures", "");
    RunActions("LoadTextures");
    if (m_NotReady == 0)
        return true;
    --m_NotReady;
    return false;
}

void CProbeWidget::Render(graphics::CRenderer& renderer)
{
    if (m_Log)
    {
        // Elements 6 and 7 of the matrix hold the translation, which is where the widget's own
        // origin lands.
        const graphics::CRenderContext& context = renderer.GetContext();
        const core::CMatrix3& transform = context.GetTransform();
        const core::CColor& color = context.GetColor();
        Note("Render", " at " + Pair(transform.m[6], transform.m[7]) + " color (" + std::to_string(color.r) +
                           "," + std::to_string(color.g) + "," + std::to_string(color.b) + "," +
                           std::to_string(color.a) + ") clip " + Clip(context));
    }
    // Runs after the state is logged and before m_Fill is read, so an action can change the colour
    // of this very frame.
    RunActions("Render");
    if (m_Fill.a > 0)
    {
        // The corners are in the widget's own coordinates, starting at (0,0); the renderer's
        // transform places them. The base body draws afterwards, on top of the fill.
        const core::CVector2& size = GetSize();
        renderer.FillQuad({{{0.0f, 0.0f}, {size.X, 0.0f}, {size.X, size.Y}, {0.0f, size.Y}}}, m_Fill);
    }
    CWidget::Render(renderer);
}

void CProbeWidget::OnUpdate()
{
    Note("Update", "");
    RunActions("Update");
}

// The copy constructor duplicates the log pointer, the name and the actions, so a clone logs under
// its source's name and runs the same script.
void CProbeWidget::OnCloned(const gui::CBaseWidget& source)
{
    Note("Cloned", " from " + std::string(source.GetId().Text()));
    RunActions("Cloned");
}

void RegisterProbeKind()
{
    gui::CWidgetFactory::Instance().Register(IdString("probe_widget"),
                                             gui::CWidgetFactory::Creator(
                                                 []() -> gui::CWidget*
                                                 {
                                                     // The probe has no log because the factory creates
                                                     // it without a test at hand. Its fill is set
                                                     // explicitly, as the member's default has alpha 0
                                                     // and would draw nothing.
                                                     auto* probe = new CProbeWidget(nullptr, "probe");
                                                     probe->m_Fill = core::CColor();
                                                     return probe;
                                                 }));
}

// The lambda holds its own pointer to the sibling, keeping it alive as long as the action is
// stored. The probe must have a parent when the hook fires.
CProbeWidget::Action AddSibling(misc::CPtr<gui::CWidget> sibling)
{
    return [sibling](CProbeWidget& probe) { probe.m_Parent->AddChild(sibling); };
}

// Removes the probe itself along with its siblings while its hook is still running, so the test
// must hold its own pointer to it.
CProbeWidget::Action ClearParent()
{
    return [](CProbeWidget& probe) { probe.m_Parent->RemoveAllChildren(); };
}

// Only sets the flag; the action does not touch the parent's list of children.
CProbeWidget::Action Detach()
{
    return [](CProbeWidget& probe) { probe.SetFlags(gui::CBaseWidget::FlagDetached); };
}

CProbeWidget::Action Relayer(uint32_t layer)
{
    return [layer](CProbeWidget& probe) { probe.SetLayer(layer); };
}

} // namespace vx::test
