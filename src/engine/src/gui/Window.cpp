/*
 * A widget tree with a background image, at most one modal window above it and an optional
 * tooltip. While there is a modal window, keys and pointer events are routed to it; otherwise keys
 * go to the focused widget and the tree, and pointer events to the tree. Loading takes the look
 * from a window template and then the children from the window's own element. The tooltip's parts
 * are not children, so they are cloned, loaded, drawn and placed by hand here.
 */
#include "vx/gui/Window.h"

#include "TileSteps.h"

#include "vx/core/SettingsGroup.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/effects/RenderPipelineControl.h"
#include "vx/gui/Effect.h"
#include "vx/gui/GuiEffectRegistry.h"
#include "vx/gui/GuiHost.h"
#include "vx/gui/GuiSound.h"
#include "vx/gui/GuiTemplates.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/LayoutBox.h"
#include "vx/gui/LabelWidget.h"
#include "vx/misc/FloatToInt.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vx::gui
{
namespace
{

const IdString s_WindowTemplate("window_template");
const IdString s_LabelTemplate("label_template");
const IdString s_PackagesKey("packages");
const IdString s_OpenSoundKey("open_sound");
const IdString s_CloseSoundKey("close_sound");
const IdString s_ShowEffectKey("show_effect");
const IdString s_HideEffectKey("hide_effect");
const IdString s_TileStepXKey("tile_step_x");
const IdString s_TileStepYKey("tile_step_y");
const IdString s_InsetsName("insets");
const IdString s_MoveableKey("moveable");
const IdString s_BackgroundKey("background");
const IdString s_ToolTipBackgroundKey("tool_tip_background");
const IdString s_ToolTipBackgroundInsetsName("tool_tip_background_insets");
const IdString s_LabelJustificationKey("label_justification");
const IdString s_MultiStringKey("multi_string_flag");
const IdString s_LabelWidthKey("label_width");
const IdString s_ToolTipColorKey("tool_tip_color");
const IdString s_ToolTipBkColorKey("tool_tip_bkcolor");
const IdString s_LeftKey("left");
const IdString s_TopKey("top");
const IdString s_RightKey("right");
const IdString s_BottomKey("bottom");

int32_t Truncate(float value)
{
    return misc::SaturateToInt32(value, 0);
}

// A number that is not one reads as 0.
float ReadFloatOrZero(const core::CSettingsGroup& group, const IdString& key)
{
    float value = 0.0f;
    group.ReadFloat(key, value);
    return value;
}

// -1, 0, 1 from the words of "label_justification": first or second word found, else the middle.
int Justification(std::string_view text, std::string_view first, std::string_view second)
{
    if (text.find(first) != std::string_view::npos)
        return -1;
    return text.find(second) != std::string_view::npos ? 1 : 0;
}

} // namespace

// OnCloned finds the copy's background again by this id, so no other widget of the window may use
// it.
const IdString CWindow::BackgroundId("__vx_window_background");

CWindow::CWindow() = default;

CWindow::CWindow(const CWindow& other)
    : CBaseWindow(other), CBaseWidget(other), res::CPackagesHolder(), m_ToolTipInsets(other.m_ToolTipInsets),
      m_Moveable(other.m_Moveable), m_ShowEffect(other.m_ShowEffect), m_HideEffect(other.m_HideEffect),
      m_OpenSound(other.m_OpenSound), m_CloseSound(other.m_CloseSound), m_TileStepX(other.m_TileStepX),
      m_TileStepY(other.m_TileStepY)
{
    // The tooltip parts are no children, so cloning the tree does not bring them; they are cloned
    // here. The modal window, the focus and a running drag are not taken over.
    if (other.m_ToolTipBackground)
        m_ToolTipBackground = dynamic_cast<CImageWidget*>(CloneWidget(*other.m_ToolTipBackground).Get());
    if (other.m_ToolTipLabel)
        m_ToolTipLabel = dynamic_cast<CLabelWidget*>(CloneWidget(*other.m_ToolTipLabel).Get());
}

CWindow::~CWindow()
{
    // A modal window the game still holds must not reach back into this one.
    if (m_Modal)
        m_Modal->m_ParentWindow = nullptr;
}

core::CVector2 CWindow::GetAbsolutePosition(bool acrossWindows) const
{
    // Positions inside a window are counted from its own corner, so without acrossWindows it adds
    // nothing to its children's sums.
    if (!acrossWindows)
        return {};
    if (!m_ParentWindow)
        return m_Position;
    const core::CVector2 parent = m_ParentWindow->GetAbsolutePosition(true);
    return {parent.X + m_Position.X, parent.Y + m_Position.Y};
}

void CWindow::SetSize(float width, float height)
{
    // The base method is called both times, since calling this one would snap again. With a 96
    // wide image and a step of 16 the borders take 64: a width of 200 leaves 136, rounded up to
    // 144, and becomes 208.
    CBaseWidget::SetSize(width, height);
    if ((m_TileStepX == 0 && m_TileStepY == 0) || !m_Background)
        return;
    const graphics::CImage::CSize image = graphics::CImage::GetSize(m_Background->GetImage());
    if (const auto snapped = SnapToTileSteps(GetSize(), image.m_Width, image.m_Height, m_TileStepX, m_TileStepY))
        CBaseWidget::SetSize(snapped->X, snapped->Y);
}

core::CVector2 CWindow::GetContentSize() const
{
    if (!m_Background)
        return {};
    const graphics::CImage::CSize image = graphics::CImage::GetSize(m_Background->GetImage());
    return {static_cast<float>(image.m_Width), static_cast<float>(image.m_Height)};
}

void CWindow::SetFocus(CWidget* widget)
{
    if (widget == m_FocusedWidget.Get())
        return;
    if (m_FocusedWidget && m_FocusedWidget->IsEnabledAndAttached())
        m_FocusedWidget->SetFocused(false);
    if (widget && widget->IsEnabledAndAttached())
        widget->SetFocused(true);
    // Stored last, so m_FocusedWidget still holds the old widget during both SetFocused calls. A
    // widget that is disabled or detached is stored all the same; RouteKey asks again before it
    // sends it a key.
    m_FocusedWidget = widget;
}

// The slot's last argument tells how to call: false is the normal virtual call on another widget,
// true is CBaseWidget's handler on this window. A virtual call on this window would come straight
// back here and never end.
template <typename Slot> bool CWindow::RouteKey(Slot slot)
{
    if (m_Modal)
    {
        // A disabled or detached modal window gets no key, yet the key still counts as taken.
        if (m_Modal->IsEnabledAndAttached())
            slot(*m_Modal, false);
        return true;
    }
    // The focused widget goes first, but the tree is asked whatever it answered; either one is
    // enough for true.
    const bool focused = m_FocusedWidget && m_FocusedWidget->IsEnabledAndAttached() && slot(*m_FocusedWidget, false);
    return slot(*this, true) || focused;
}

// Works as RouteKey without the focus, except that the point is turned into the modal window's
// coordinates.
template <typename Slot> bool CWindow::RoutePointer(const Point& point, Slot slot)
{
    if (!m_Modal)
        return slot(*this, point, true);
    if (m_Modal->IsEnabledAndAttached())
        slot(*m_Modal, m_Modal->ToLocal(point), false);
    return true;
}

bool CWindow::OnChar(uint16_t character, uint32_t modifiers, uint32_t keyData, bool listener)
{
    return RouteKey([&](CBaseWidget& target, bool base)
                    { return base ? target.CBaseWidget::OnChar(character, modifiers, keyData, listener) : target.OnChar(character, modifiers, keyData, listener); });
}

bool CWindow::OnKeyDown(uint32_t key, uint32_t modifiers, uint32_t keyData, bool listener)
{
    return RouteKey([&](CBaseWidget& target, bool base)
                    { return base ? target.CBaseWidget::OnKeyDown(key, modifiers, keyData, listener) : target.OnKeyDown(key, modifiers, keyData, listener); });
}

bool CWindow::OnKeyUp(uint32_t key, uint32_t modifiers, uint32_t keyData, bool listener)
{
    return RouteKey([&](CBaseWidget& target, bool base)
                    { return base ? target.CBaseWidget::OnKeyUp(key, modifiers, keyData, listener) : target.OnKeyUp(key, modifiers, keyData, listener); });
}

bool CWindow::OnMouseMove(const Point& point, uint32_t modifiers, bool listener)
{
    if (m_Dragging)
    {
        // Once: the listener pass brings the same point, from before the move.
        if (!listener)
            DragTo(point);
        return true;
    }
    return RoutePointer(point, [&](CBaseWidget& target, const Point& at, bool base)
                        { return base ? target.CBaseWidget::OnMouseMove(at, modifiers, listener)
                                      : target.OnMouseMove(at, modifiers, listener); });
}

void CWindow::DragTo(const Point& point)
{
    // Both points are relative to the window, which moves along: pressed at 10 and now at 25, it
    // goes 15 on, and the pointer is over 10 again. m_DragStart therefore stays as it was for the
    // whole drag.
    const core::CVector2 delta{static_cast<float>(point.m_X) - m_DragStart.X,
                               static_cast<float>(point.m_Y) - m_DragStart.Y};
    const core::CVector2 absolute = GetAbsolutePosition(true);
    core::CVector2 target{absolute.X + delta.X, absolute.Y + delta.Y};
    if (const IGuiHost* host = GetGuiHost())
    {
        const core::CVector2 screen = host->GetVirtualScreenSize();
        const core::CVector2& size = GetSize();
        // The room is negative when the window is larger than the screen, so the bounds are put in
        // order. A window of 1200 on a screen of 1000 may then lie between -200 and 0.
        const auto clamp = [](float value, float room)
        { return std::clamp(value, std::min(0.0f, room), std::max(0.0f, room)); };
        target = {clamp(target.X, screen.X - size.X), clamp(target.Y, screen.Y - size.Y)};
    }
    // The clamp is on the absolute position, while m_Position is relative to a parent window, so
    // only the difference is added.
    SetPosition(m_Position.X + (target.X - absolute.X), m_Position.Y + (target.Y - absolute.Y));
}

bool CWindow::OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener)
{
    // Only the base branch can start a drag, so a press that a modal window receives leaves this
    // window where it is.
    return RoutePointer(point,
                        [&](CBaseWidget& target, const Point& at, bool base)
                        {
                            if (!base)
                                return target.OnMouseDown(at, button, modifiers, listener);
                            if (CBaseWidget::OnMouseDown(at, button, modifiers, listener))
                                return true;
                            if (listener)
                                return false;
                            // Nothing of the window took the press: it may start a drag.
                            const core::CVector2& size = GetSize();
                            m_Dragging = m_Moveable && at.m_X >= 0 && at.m_Y >= 0 &&
                                         static_cast<float>(at.m_X) < size.X && static_cast<float>(at.m_Y) < size.Y;
                            m_DragStart = {static_cast<float>(at.m_X), static_cast<float>(at.m_Y)};
                            return m_Dragging;
                        });
}

bool CWindow::OnMouseUp(const Point& point, int button, uint32_t modifiers, bool listener)
{
    // Cleared before routing, so the drag ends even when a modal window gets the release, and on
    // either pass.
    m_Dragging = false;
    return RoutePointer(point, [&](CBaseWidget& target, const Point& at, bool base)
                        { return base ? target.CBaseWidget::OnMouseUp(at, button, modifiers, listener)
                                      : target.OnMouseUp(at, button, modifiers, listener); });
}

// This and the gesture handlers below differ only in the arguments they capture. Each needs both
// branches, the virtual call and the CBaseWidget one, for the reason given at RouteKey.
bool CWindow::OnDoubleClick(const Point& point, uint32_t modifiers, bool listener)
{
    return RoutePointer(point, [&](CBaseWidget& target, const Point& at, bool base)
                        { return base ? target.CBaseWidget::OnDoubleClick(at, modifiers, listener) : target.OnDoubleClick(at, modifiers, listener); });
}

bool CWindow::OnMouseWheel(const Point& point, int notches, uint32_t modifiers, bool listener)
{
    return RoutePointer(point, [&](CBaseWidget& target, const Point& at, bool base)
                        { return base ? target.CBaseWidget::OnMouseWheel(at, notches, modifiers, listener) : target.OnMouseWheel(at, notches, modifiers, listener); });
}

bool CWindow::OnTap(const Point& point, bool listener)
{
    return RoutePointer(point, [&](CBaseWidget& target, const Point& at, bool base)
                        { return base ? target.CBaseWidget::OnTap(at, listener) : target.OnTap(at, listener); });
}

bool CWindow::OnPointGesture(const Point& point, bool listener)
{
    return RoutePointer(point, [&](CBaseWidget& target, const Point& at, bool base)
                        { return base ? target.CBaseWidget::OnPointGesture(at, listener) : target.OnPointGesture(at, listener); });
}

bool CWindow::OnPointValueGestureA(const Point& point, int32_t value, bool listener)
{
    return RoutePointer(point, [&](CBaseWidget& target, const Point& at, bool base)
                        { return base ? target.CBaseWidget::OnPointValueGestureA(at, value, listener) : target.OnPointValueGestureA(at, value, listener); });
}

bool CWindow::OnPointValueGestureB(const Point& point, int32_t value, bool listener)
{
    return RoutePointer(point, [&](CBaseWidget& target, const Point& at, bool base)
                        { return base ? target.CBaseWidget::OnPointValueGestureB(at, value, listener) : target.OnPointValueGestureB(at, value, listener); });
}

bool CWindow::OnPinch(const Point& point, float scale, float velocity, int state, bool listener)
{
    return RoutePointer(point, [&](CBaseWidget& target, const Point& at, bool base)
                        { return base ? target.CBaseWidget::OnPinch(at, scale, velocity, state, listener) : target.OnPinch(at, scale, velocity, state, listener); });
}

bool CWindow::OnPointPairGesture(const Point& point, float value, float secondValue, int state, bool listener)
{
    return RoutePointer(point, [&](CBaseWidget& target, const Point& at, bool base)
                        { return base ? target.CBaseWidget::OnPointPairGesture(at, value, secondValue, state, listener) : target.OnPointPairGesture(at, value, secondValue, state, listener); });
}

bool CWindow::OnDrag(const Point& point, float speed, int state, bool listener)
{
    return RoutePointer(point, [&](CBaseWidget& target, const Point& at, bool base)
                        { return base ? target.CBaseWidget::OnDrag(at, speed, state, listener) : target.OnDrag(at, speed, state, listener); });
}

// Runs in a fixed order: the tile steps and the background are read before SetSize, which snaps by
// them, and the background is added before the base class loads the window's own element. Look and
// sounds come from the template, while moveable is read from the window's own element only.
void CWindow::LoadFromXml(const core::CSettingsGroup& group, const core::CSettingsGroup& templates)
{
    const core::CSettingsGroup& window = FindTemplate(templates, s_WindowTemplate, group);

    // The space keeps the last package of the template and the first of the window two separate
    // names.
    const std::string packages = window.GetString(s_PackagesKey) + " " + group.GetString(s_PackagesKey);
    // The window's packages are loaded before its content; a window that wants none loads nothing.
    if (SetPackages(packages) || (!IsLoaded() && !GetWantedPackages().empty()))
        LoadPackages(false);

    m_OpenSound = window.GetAttributeId(s_OpenSoundKey);
    m_CloseSound = window.GetAttributeId(s_CloseSoundKey);
    window.ReadWString(s_ShowEffectKey, m_ShowEffect);
    window.ReadWString(s_HideEffectKey, m_HideEffect);
    if (window.FindAttribute(s_TileStepXKey))
        m_TileStepX = window.GetAttributeInt(s_TileStepXKey, 0);
    if (window.FindAttribute(s_TileStepYKey))
        m_TileStepY = window.GetAttributeInt(s_TileStepYKey, 0);

    const core::CSettingsGroup& insets = FindNamedGroup(window, s_InsetsName);
    m_Insets.m_Left = ReadFloatOrZero(insets, s_LeftKey);
    m_Insets.m_Top = ReadFloatOrZero(insets, s_TopKey);
    m_Insets.m_Right = ReadFloatOrZero(insets, s_RightKey);
    m_Insets.m_Bottom = ReadFloatOrZero(insets, s_BottomKey);

    if (group.FindAttribute(s_MoveableKey))
        m_Moveable = group.GetBool(s_MoveableKey);

    LoadBackground(window);
    if (!window.GetString(s_LabelTemplate).empty())
        LoadToolTip(window, templates);

    // The window takes the background's size, perhaps rounded up to tile steps, and the background
    // then takes the result, so the two match before the anchors begin to hold them together.
    SetSize(m_Background->GetSize().X, m_Background->GetSize().Y);
    m_Background->SetSize(GetSize().X, GetSize().Y);
    m_Background->m_Anchors = CWidget::AnchorAll;
    m_Background->GetImage().m_Flags = graphics::CImage::FlagTiled | graphics::CImage::FlagWholePixels;
    AddChild(m_Background);

    CBaseWidget::LoadFromXml(group, templates);
    // A window grows to what its layout holds, and lays it out.
    if (const LayoutBoxPtr box = m_LayoutBox)
    {
        box->Fit();
        const core::CVector2 content = box->GetSize();
        // The larger of the two on each axis: content of 300 by 100 in a window of 200 by 150
        // gives 300 by 150, before any snapping.
        SetSize(std::max(content.X, GetSize().X), std::max(content.Y, GetSize().Y));
    }
}

void CWindow::LoadBackground(const core::CSettingsGroup& windowTemplate)
{
    // A window loaded again draws one background, not each one it ever had.
    if (m_Background)
    {
        // The old background must be gone from the children before a new one comes in under the
        // same id, or a search by BackgroundId could find the wrong one.
        RemoveChild(misc::CPtr<CWidget>(m_Background));
        RemoveDetachedChildren();
    }
    // Not added to the children here: LoadFromXml does so once the size is known.
    m_Background = new CImageWidget(windowTemplate.GetAttributeId(s_BackgroundKey), BackgroundId);
    m_Background->m_IdFromXml = false;
}

void CWindow::LoadToolTip(const core::CSettingsGroup& windowTemplate, const core::CSettingsGroup& templates)
{
    // The label is loaded from the window's template, so settings that describe the window can
    // reach it too; its insets and underline are cleared afterwards. It stays hidden until
    // ShowToolTip.
    m_ToolTipLabel = new CLabelWidget();
    m_ToolTipLabel->LoadFromXml(windowTemplate, templates);
    m_ToolTipLabel->m_TextFlags = CLabelWidget::TextTop | CLabelWidget::TextCenter;
    m_ToolTipLabel->FitText();
    m_ToolTipLabel->ReplaceFlags(FlagHidden);
    m_ToolTipLabel->m_Insets = {};
    m_ToolTipLabel->m_Underline = false;

    const IdString background = windowTemplate.GetAttributeId(s_ToolTipBackgroundKey);
    if (!background.IsEmpty())
    {
        m_ToolTipBackground = new CImageWidget(background, IdString());
        m_ToolTipBackground->GetImage().m_Flags |= graphics::CImage::FlagTiled;
    }
    if (m_ToolTipBackground)
    {
        const core::CSettingsGroup& insets = FindNamedGroup(windowTemplate, s_ToolTipBackgroundInsetsName);
        // Kept in the order left, right, top, bottom, in which OnUpdate and ShowToolTip unpack
        // them.
        m_ToolTipInsets = {Truncate(ReadFloatOrZero(insets, s_LeftKey)), Truncate(ReadFloatOrZero(insets, s_RightKey)),
                           Truncate(ReadFloatOrZero(insets, s_TopKey)),
                           Truncate(ReadFloatOrZero(insets, s_BottomKey))};
        const std::string& justification = windowTemplate.GetString(s_LabelJustificationKey);
        m_ToolTipLabel->SetJustification(Justification(justification, "left", "right"),
                                         Justification(justification, "top", "bottom"));
        // A label with this flag gets a set width; the height 0 is replaced when ShowToolTip fits
        // the label to its text.
        m_ToolTipLabel->m_MultiString = windowTemplate.GetBool(s_MultiStringKey);
        if (m_ToolTipLabel->m_MultiString)
            m_ToolTipLabel->SetSize(ReadFloatOrZero(windowTemplate, s_LabelWidthKey), 0.0f);
    }
    core::CColor color;
    if (windowTemplate.ReadColor(s_ToolTipColorKey, color))
        m_ToolTipLabel->SetColor(color);
    windowTemplate.ReadColor(s_ToolTipBkColorKey, m_ToolTipLabel->m_SecondColor);
}

// The prefetcher walks children only and so misses the tooltip parts; they are loaded with the
// window. The result is true whatever they return, so the prefetcher moves on after one call.
bool CWindow::LoadTextures()
{
    if (m_ToolTipBackground)
        m_ToolTipBackground->LoadTextures();
    if (m_ToolTipLabel)
        m_ToolTipLabel->LoadTextures();
    return true;
}

void CWindow::Render(graphics::CRenderer& renderer)
{
    // The flag hides only the window's own tree: a modal window and a shown tooltip are drawn
    // regardless. Later calls draw on top, hence the tooltip last.
    if (!(m_Flags & FlagHidden))
        CBaseWidget::Render(renderer);
    // Ended before the modal window is drawn, so the effect does not reach it.
    if (m_RenderEffect && m_RenderEffect->IsInPass())
        m_RenderEffect->End(renderer);
    if (m_Modal)
        m_Modal->Draw(renderer);
    if (m_ToolTipLabel && !(m_ToolTipLabel->m_Flags & FlagHidden))
    {
        if (m_ToolTipBackground)
            m_ToolTipBackground->Draw(renderer);
        m_ToolTipLabel->Draw(renderer);
    }
}

void CWindow::OnUpdate()
{
    // The background is fitted around the box that holds the label's corners. Negative insets make
    // it larger: corners from 100 to 300 with insets of -8 on both sides give position 92 and
    // width 216.
    if (m_ToolTipBackground && m_ToolTipLabel)
    {
        const std::array<core::CVector2, 4> corners = m_ToolTipLabel->GetCorners();
        const auto [minX, maxX] = std::minmax({corners[0].X, corners[1].X, corners[2].X, corners[3].X});
        const auto [minY, maxY] = std::minmax({corners[0].Y, corners[1].Y, corners[2].Y, corners[3].Y});
        const auto [left, right, top, bottom] = m_ToolTipInsets;
        m_ToolTipBackground->SetPosition(static_cast<float>(Truncate(static_cast<float>(left) + minX)),
                                         static_cast<float>(Truncate(static_cast<float>(top) + minY)));
        // Insets from data may reach the int range: their sums are taken in float.
        const auto inset = [](int32_t a, int32_t b) { return static_cast<float>(a) + static_cast<float>(b); };
        m_ToolTipBackground->SetSize(static_cast<float>(Truncate(maxX - minX - inset(left, right))),
                                     static_cast<float>(Truncate(maxY - minY - inset(top, bottom))));
    }
    // A modal window marked detached is closed here first; if its Close refuses, it stays and is
    // still updated below.
    if (m_Modal && (m_Modal->m_Flags & FlagDetached))
        CloseModal();
    // Held for its update: a callback inside it may drop it.
    if (const misc::CPtr<CWindow> modal = m_Modal)
        modal->Update();
}

void CWindow::OnCloned(const CBaseWidget& /*source*/)
{
    // The copy constructor does not take over m_Background; the cloned child is looked up once the
    // children are in place.
    m_Background = dynamic_cast<CImageWidget*>(FindChild(BackgroundId, false).Get());
}

res::Result CWindow::CollectDependencies(std::vector<IdString>& out, const IdString& assetId)
{
    for (CWidget* part : {static_cast<CWidget*>(m_Background.Get()), static_cast<CWidget*>(m_ToolTipBackground.Get()),
                          static_cast<CWidget*>(m_ToolTipLabel.Get())})
    {
        if (part)
            part->CollectDependencies(out, IdString());
    }
    // Not checked for repeats: one sound used for both opening and closing is listed twice.
    if (!m_OpenSound.IsEmpty())
        out.push_back(m_OpenSound);
    if (!m_CloseSound.IsEmpty())
        out.push_back(m_CloseSound);
    return CBaseWidget::CollectDependencies(out, assetId);
}

void CWindow::ShowModal(const misc::CPtr<CWindow>& window)
{
    DoShowModal(window);
}

void CWindow::CloseModal()
{
    DoCloseModal();
}

void CWindow::DropModal()
{
    // Moved out first, so that code run by OnLeaveParent or by the destructor finds m_Modal empty
    // and can show another window without it being cleared here.
    misc::CPtr<CWindow> modal = std::move(m_Modal);
    m_Modal = nullptr;
    if (!modal)
        return;
    modal->OnLeaveParent();
    // A modal window that dies with this release still finds its parent from its destructor (and may show
    // the parent's next modal window from there); one held elsewhere loses the link first.
    if (modal->GetRefCount() > 1 && modal->m_ParentWindow == this)
        modal->m_ParentWindow = nullptr;
    modal = nullptr;
}

void CWindow::DoShowModal(const misc::CPtr<CWindow>& window)
{
    if (!window)
        return;
    // A new modal window replaces the old one whatever its Close answers; in DoCloseModal a false
    // keeps it.
    if (m_Modal)
    {
        m_Modal->Close();
        DropModal();
    }
    // Both links are set before Open, so that the window can already find its parent there.
    m_Modal = window;
    window->m_ParentWindow = this;
    window->Open();
}

void CWindow::DoCloseModal()
{
    if (m_Modal && m_Modal->Close())
        DropModal();
}

// The effect name is emptied after its first use, registered or not, so a second Open plays only
// the sound until a load sets the name again.
void CWindow::PlayAndStart(const IdString& sound, std::u16string& effect)
{
    PlayGuiSound(sound);
    if (effect.empty())
        return;
    const CGuiEffectRegistry& effects = CGuiEffectRegistry::Instance();
    if (effects.IsRegistered(effect))
        AddEffect(effects.Create(effect));
    effect.clear();
}

void CWindow::Open()
{
    PlayAndStart(m_OpenSound, m_ShowEffect);
}

bool CWindow::Close()
{
    PlayAndStart(m_CloseSound, m_HideEffect);
    return true;
}

void CWindow::ShowToolTip(const Point& point, const std::u16string& text)
{
    if (!m_ToolTipLabel)
        return;
    CLabelWidget& label = *m_ToolTipLabel;
    // The text must be set before the size is asked for, and the size before the position, which
    // centres the label: at x 500 with a width of 120 it starts at 440.
    label.SetText(text);
    label.ReplaceFlags(0);
    const core::CVector2 content = label.GetContentSize();
    label.SetSize(content.X, content.Y);
    const core::CVector2& size = label.GetSize();
    label.SetPosition(static_cast<float>(point.m_X) - size.X * 0.5f, static_cast<float>(point.m_Y));

    const auto [left, right, top, bottom] = m_ToolTipInsets;
    const core::CVector2& at = label.GetPosition();
    float x = at.X;
    float y = at.Y;
    float width = size.X;
    float height = size.Y;
    // With a background it is the outer box that must stay inside. In an 800 wide window with
    // insets of -8, a label at 650 and 150 wide has a box from 642 to 808; the box is moved to 634
    // and the label to 642.
    if (m_ToolTipBackground)
    {
        x = static_cast<float>(left) + std::min(at.X, at.X + size.X);
        y = static_cast<float>(top) + std::min(at.Y, at.Y + size.Y);
        width = std::fabs(size.X) - (static_cast<float>(left) + static_cast<float>(right));
        height = std::fabs(size.Y) - (static_cast<float>(top) + static_cast<float>(bottom));
    }
    const core::CVector2& room = GetSize();
    const auto keepInside = [](float start, float extent, float limit)
    { return start < 0.0f ? 0.0f : start + extent > limit ? limit - extent : start; };
    x = keepInside(x, width, room.X);
    y = keepInside(y, height, room.Y);
    if (m_ToolTipBackground)
    {
        x -= static_cast<float>(left);
        y -= static_cast<float>(top);
    }
    label.SetPosition(x, y);
}

void CWindow::HideToolTip()
{
    // Render skips the tooltip's background too when the label is hidden, so this one flag is
    // enough.
    if (m_ToolTipLabel)
        m_ToolTipLabel->ReplaceFlags(FlagHidden);
}

} // namespace vx::gui
