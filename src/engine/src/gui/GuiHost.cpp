/*
 * Holds one process-wide host pointer, null until set; setting it returns the previous host.
 */
#include "vx/gui/GuiHost.h"

#include <utility>

namespace vx::gui
{
namespace
{

IGuiHost* s_Host = nullptr;

} // namespace

IGuiHost* GetGuiHost()
{
    return s_Host;
}

IGuiHost* SetGuiHost(IGuiHost* host)
{
    return std::exchange(s_Host, host);
}

} // namespace vx::gui
