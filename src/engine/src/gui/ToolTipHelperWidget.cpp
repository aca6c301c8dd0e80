/*
 * A hidden widget that turns a resting pointer into a tooltip of the window it lies in. Mouse
 * moves only record when the pointer came in and where it last was; later OnUpdate calls measure
 * the wait and ask the top window to show the text. m_HoverStart at 0 means that no wait is
 * running, and m_Shown that the request was made, so one stay gives one request. Leaving the
 * widget's area resets both.
 */
#include "vx/gui/ToolTipHelperWidget.h"

#include "vx/misc/Assert.h"
#include "vx/core/TimeSystem.h"
#include "vx/gui/BaseWindow.h"
#include "vx/gui/GuiHost.h"
#include "vx/gui/Window.h"
#include "vx/misc/FloatToInt.h"
#include "vx/res/factories/StringsFactory.h"

#include <limits>

namespace vx::gui
{
namespace
{

uint32_t Now()
{
    return core::CTimeSystem::Instance().GetFrameTimeStamp();
}

misc::CPtr<CWindow> TopWindow()
{
    IGuiHost* host = GetGuiHost();
    return host ? host->GetTopWindow() : nullptr;
}

// The nearest ancestor that is a window.
const CBaseWindow* OwnWindow(const CBaseWidget& widget)
{
    for (const CBaseWidget* ancestor = widget.m_Parent; ancestor; ancestor = ancestor->m_Parent)
    {
        if (const auto* window = dynamic_cast<const CBaseWindow*>(ancestor))
            return window;
    }
    return nullptr;
}

int32_t Coordinate(float value)
{
    return misc::SaturateToInt32(value, std::numeric_limits<int32_t>::min());
}

} // namespace

CToolTipHelperWidget::CToolTipHelperWidget() : CWidget(IdString("ToolTipHelperWidget"), 0, EventMouseMove)
{
    ReplaceFlags(FlagHidden);
}

bool CToolTipHelperWidget::OnMouseMove(const Point& point, uint32_t /*modifiers*/, bool listener)
{
    const core::CVector2& size = GetSize();
    const bool inside = point.m_X >= 0 && point.m_Y >= 0 && static_cast<float>(point.m_X) < size.X &&
                        static_cast<float>(point.m_Y) < size.Y;
    // The direct pass may start the wait; the listener pass is the one that notices the pointer
    // outside.
    if (!listener)
    {
        if (inside)
        {
            // Only the first move starts the clock. Later ones just move the point, so the tip
            // opens where the pointer last was.
            if (m_HoverStart == 0)
                m_HoverStart = Now();
            m_HoverPoint = point;
        }
    }
    else if (!inside)
    {
        if (m_Shown)
        {
            if (const misc::CPtr<CWindow> top = TopWindow())
                top->HideToolTip();
            m_Shown = false;
        }
        m_HoverStart = 0;
    }
    // The move goes on to the siblings and listeners.
    return false;
}

void CToolTipHelperWidget::SetParent(CBaseWidget* parent)
{
    CWidget::SetParent(parent);
    // Anchored on all sides, the helper keeps its margins and stretches with its parent.
    m_Anchors = AnchorAll;
}

void CToolTipHelperWidget::OnUpdate()
{
    if (m_HoverStart == 0 || m_Shown || Now() - m_HoverStart <= HoverDelayMs)
        return;
    // Shown or not, the hover has had its request: a modal window above this one's takes the tip.
    const misc::CPtr<CWindow> top = TopWindow();
    if (top && static_cast<const CBaseWindow*>(top.Get()) == OwnWindow(*this))
    {
        const core::CVector2 origin = GetAbsolutePosition(false);
        top->ShowToolTip({Coordinate(origin.X + static_cast<float>(m_HoverPoint.m_X)),
                          Coordinate(origin.Y + static_cast<float>(m_HoverPoint.m_Y) + OffsetBelowPointer)},
                         m_Text);
    }
    m_HoverStart = 0;
    m_Shown = true;
}

void CToolTipHelperWidget::SetText(const std::u16string& text)
{
    VX_ASSERT_MSG(g_StringsFactory, u"g_StringsFactory != 0");
    // Without the factory the text is kept as given, its references unexpanded.
    m_Text = g_StringsFactory ? g_StringsFactory->ExpandReferences(std::u16string_view(text)) : text;
}

} // namespace vx::gui
