/*
 * Answers questions about the top window and the virtual screen size by forwarding them to the
 * global application object. Both queries tolerate a null g_Application.
 */
#include "vx/app/ApplicationGuiHost.h"

#include "vx/app/Application.h"
#include "vx/graphics/Renderer.h"

namespace vx::app
{

CApplicationGuiHost& CApplicationGuiHost::Instance()
{
    static CApplicationGuiHost s_Instance; // stateless: safe to use at any point of the exit
    return s_Instance;
}

misc::CPtr<gui::CWindow> CApplicationGuiHost::GetTopWindow()
{
    return g_Application ? g_Application->GetTopWindow() : nullptr;
}

core::CVector2 CApplicationGuiHost::GetVirtualScreenSize() const
{
    // There is no renderer to ask, so the caller gets a default-made vector.
    if (!g_Application)
        return {};
    const graphics::CRenderer& renderer = g_Application->GetRenderer();
    return {static_cast<float>(renderer.m_SourceWidth), static_cast<float>(renderer.m_SourceHeight)};
}

} // namespace vx::app
