/*
 * Gives the input manager its shell, renderer, cursor manager and visibility state by looking them
 * up on each call. All but the cursor manager come from g_Application, which must be set before
 * they are requested.
 */
#include "vx/app/ApplicationInputHost.h"

#include "vx/app/Application.h"
#include "vx/gui/CursorManager.h"

namespace vx::app
{

CApplicationInputHost& CApplicationInputHost::Instance()
{
    static CApplicationInputHost s_Instance; // stateless: safe to use at any point of the exit
    return s_Instance;
}

CSystemIntegration& CApplicationInputHost::GetShell()
{
    return *g_Application->m_SystemIntegration;
}

const graphics::CRenderer& CApplicationInputHost::GetRenderer()
{
    return g_Application->GetRenderer();
}

gui::CCursorManager& CApplicationInputHost::GetCursorManager()
{
    return gui::CCursorManager::Instance();
}

bool CApplicationInputHost::IsShowing()
{
    return g_Application->IsShowing();
}

} // namespace vx::app
