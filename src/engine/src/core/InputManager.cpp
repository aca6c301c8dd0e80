/*
 * Updates the root widget and swaps in a requested new root first, closing the old window and
 * opening the new one.
 */
#include "vx/core/InputManager.h"

#include "vx/gui/Window.h"

namespace vx::core
{

void CInputManager::Update()
{
    if (m_NextRoot)
    {
        if (auto* window = dynamic_cast<gui::CWindow*>(m_Root.Get()))
            window->Close();
        m_Root = m_NextRoot;
        m_NextRoot = nullptr;
        if (auto* window = dynamic_cast<gui::CWindow*>(m_Root.Get()))
            window->Open();
    }
    if (!m_Root)
        return;
    // A detached root is dropped; a disabled one is kept but gets no updates.
    if (m_Root->m_Flags & gui::CBaseWidget::FlagDetached)
        m_Root = nullptr;
    else if (!(m_Root->m_Flags & gui::CBaseWidget::FlagDisabled))
        m_Root->Update();
}

void CInputManager::Reset()
{
    m_Root = nullptr;
    m_NextRoot = nullptr;
}

void CInputManager::OnWindowMessage(uint32_t /*message*/, uint32_t /*wParam*/, uint32_t /*lParam*/) {}

} // namespace vx::core
