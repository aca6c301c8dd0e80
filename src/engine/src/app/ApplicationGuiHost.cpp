#include "vx/app/ApplicationGuiHost.h"

#include "vx/app/Application.h"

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

} // namespace vx::app
