#pragma once

#include <cstdint>

// Window messages keep the Win32 message numbers and parameter layouts, so that the window procedure and
// the input manager read them exactly as a Win32 program would. Points travel as two signed 16-bit halves
// of lParam (x low, y high).
namespace vx::platform::win32
{

inline constexpr uint32_t WM_NULL = 0x0000;
inline constexpr uint32_t WM_SIZE = 0x0005;
inline constexpr uint32_t WM_PAINT = 0x000F;
inline constexpr uint32_t WM_CLOSE = 0x0010;
inline constexpr uint32_t WM_QUIT = 0x0012;
inline constexpr uint32_t WM_ERASEBKGND = 0x0014;
inline constexpr uint32_t WM_ENDSESSION = 0x0016;
inline constexpr uint32_t WM_SETTINGCHANGE = 0x001A;
inline constexpr uint32_t WM_ACTIVATEAPP = 0x001C;
inline constexpr uint32_t WM_SETCURSOR = 0x0020;
inline constexpr uint32_t WM_GETMINMAXINFO = 0x0024;
inline constexpr uint32_t WM_DISPLAYCHANGE = 0x007E;
inline constexpr uint32_t WM_KEYDOWN = 0x0100;
inline constexpr uint32_t WM_KEYUP = 0x0101;
inline constexpr uint32_t WM_CHAR = 0x0102;
inline constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
inline constexpr uint32_t WM_SYSKEYUP = 0x0105;
inline constexpr uint32_t WM_SYSCOMMAND = 0x0112;
inline constexpr uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
inline constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
inline constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
inline constexpr uint32_t WM_MBUTTONUP = 0x0208;
inline constexpr uint32_t WM_MBUTTONDBLCLK = 0x0209; // never produced by our shell
inline constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
inline constexpr uint32_t WM_WTSSESSION_CHANGE = 0x02B1;
inline constexpr uint32_t WM_DWMNCRENDERINGCHANGED = 0x031F;
inline constexpr uint32_t WM_DWMSENDICONICTHUMBNAIL = 0x0323;

// Our single-instance notification; registered message numbers start at 0xC000.
inline constexpr uint32_t WM_VX_NOTIFY = 0xC001;

// WM_SIZE wParam.
inline constexpr uint32_t SIZE_RESTORED = 0;
inline constexpr uint32_t SIZE_MINIMIZED = 1;
inline constexpr uint32_t SIZE_MAXIMIZED = 2;

// WM_SYSCOMMAND wParam; the low four bits are used by the system, compare wParam & 0xFFF0.
inline constexpr uint32_t SC_COMMAND_MASK = 0xFFF0;
inline constexpr uint32_t SC_MINIMIZE = 0xF020;
inline constexpr uint32_t SC_CLOSE = 0xF060;
inline constexpr uint32_t SC_KEYMENU = 0xF100;
inline constexpr uint32_t SC_RESTORE = 0xF120;

// Mouse-message wParam flags.
inline constexpr uint32_t MK_LBUTTON = 0x0001;
inline constexpr uint32_t MK_RBUTTON = 0x0002;
inline constexpr uint32_t MK_SHIFT = 0x0004;
inline constexpr uint32_t MK_CONTROL = 0x0008;
inline constexpr uint32_t MK_MBUTTON = 0x0010;

// WM_WTSSESSION_CHANGE wParam.
inline constexpr uint32_t WTS_SESSION_LOCK = 7;
inline constexpr uint32_t WTS_SESSION_UNLOCK = 8;

// WM_SETCURSOR hit-test code (low word of lParam).
inline constexpr uint32_t HTCLIENT = 1;

// One wheel notch.
inline constexpr int WHEEL_DELTA = 120;

// Key-message lParam bits.
inline constexpr uint32_t KF_ALTDOWN_BIT = 1u << 29;
inline constexpr uint32_t KF_REPEAT_BIT = 1u << 30;
inline constexpr uint32_t KF_UP_BIT = 1u << 31;

// System cursor identifiers.
inline constexpr uint32_t IDC_ARROW = 32512;
inline constexpr uint32_t IDC_IBEAM = 32513;
inline constexpr uint32_t IDC_WAIT = 32514;
inline constexpr uint32_t IDC_HAND = 32649;

constexpr uint32_t MakeLong(int low, int high)
{
    return (static_cast<uint32_t>(low) & 0xFFFFu) | ((static_cast<uint32_t>(high) & 0xFFFFu) << 16);
}
constexpr uint32_t LoWord(uint32_t value)
{
    return value & 0xFFFFu;
}
constexpr uint32_t HiWord(uint32_t value)
{
    return value >> 16;
}
constexpr int GetXParam(uint32_t lParam)
{
    return static_cast<int16_t>(LoWord(lParam));
}
constexpr int GetYParam(uint32_t lParam)
{
    return static_cast<int16_t>(HiWord(lParam));
}

} // namespace vx::platform::win32
