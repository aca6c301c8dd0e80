/*
 * Loads the textures of a widget tree one widget at a time, so that the work is spread over many
 * Step calls. Start lists the root and its visible, attached descendants; a widget whose
 * LoadTextures returns false is asked again on the next Step.
 */
#include "vx/gui/WidgetPrefetcher.h"

#include "vx/gui/Widget.h"

namespace vx::gui
{

void CWidgetPrefetcher::Start(CBaseWidget& root)
{
    m_Widgets.clear();
    CollectWidgets(root);
    m_Cursor = 0;
    m_Done = m_Widgets.empty();
}

void CWidgetPrefetcher::CollectWidgets(CBaseWidget& widget)
{
    m_Widgets.emplace_back(&widget);
    for (const misc::CPtr<CWidget>& child : widget.m_Children)
    {
        if (!(child->m_Flags & (CBaseWidget::FlagHidden | CBaseWidget::FlagDetached)))
            CollectWidgets(*child);
    }
}

void CWidgetPrefetcher::Step()
{
    if (m_Done || !m_Widgets[m_Cursor]->LoadTextures())
        return;
    if (++m_Cursor < m_Widgets.size())
        return;
    m_Done = true;
    m_Widgets.clear();
    m_Cursor = 0;
}

} // namespace vx::gui
