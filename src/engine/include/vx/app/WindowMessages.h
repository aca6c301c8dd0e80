#pragma once

#include "platform/shell/VirtualKeys.h"
#include "platform/shell/Win32Messages.h"

// The Win32 message, parameter and virtual-key values the engine's window handling reads
// (WM_*, SIZE_*, SC_*, MK_*, WTS_*, HT*, VK_*, IDC_*), shared with the platform shell that produces them.
namespace vx::app
{
using namespace vx::platform::win32;
} // namespace vx::app
