/*
 * Names the key codes that travel with key messages; the numbers are fixed by Win32, so they must
 * not be renumbered.
 */
#pragma once

#include <cstdint>

// Win32 virtual-key codes, carried in the wParam of key messages. Letters and digits are their upper-case
// ASCII codes ('A' 0x41, '0' 0x30).
namespace vx::platform::win32
{

inline constexpr uint32_t VK_BACK = 0x08;
inline constexpr uint32_t VK_TAB = 0x09;
inline constexpr uint32_t VK_RETURN = 0x0D;
// Shift, Control and Menu (the Alt key) stand for either side of the keyboard.
inline constexpr uint32_t VK_SHIFT = 0x10;
inline constexpr uint32_t VK_CONTROL = 0x11;
inline constexpr uint32_t VK_MENU = 0x12;
inline constexpr uint32_t VK_PAUSE = 0x13;
inline constexpr uint32_t VK_CAPITAL = 0x14;
inline constexpr uint32_t VK_ESCAPE = 0x1B;
inline constexpr uint32_t VK_SPACE = 0x20;
// Prior and Next are Page Up and Page Down.
inline constexpr uint32_t VK_PRIOR = 0x21;
inline constexpr uint32_t VK_NEXT = 0x22;
inline constexpr uint32_t VK_END = 0x23;
inline constexpr uint32_t VK_HOME = 0x24;
inline constexpr uint32_t VK_LEFT = 0x25;
inline constexpr uint32_t VK_UP = 0x26;
inline constexpr uint32_t VK_RIGHT = 0x27;
inline constexpr uint32_t VK_DOWN = 0x28;
// The Print Screen key.
inline constexpr uint32_t VK_SNAPSHOT = 0x2C;
inline constexpr uint32_t VK_INSERT = 0x2D;
inline constexpr uint32_t VK_DELETE = 0x2E;
inline constexpr uint32_t VK_LWIN = 0x5B;
inline constexpr uint32_t VK_RWIN = 0x5C;
inline constexpr uint32_t VK_APPS = 0x5D;
// The keypad digits run on from here up to 0x69, so keypad 5 is VK_NUMPAD0 + 5 = 0x65.
inline constexpr uint32_t VK_NUMPAD0 = 0x60;
inline constexpr uint32_t VK_MULTIPLY = 0x6A;
inline constexpr uint32_t VK_ADD = 0x6B;
inline constexpr uint32_t VK_SUBTRACT = 0x6D;
inline constexpr uint32_t VK_DECIMAL = 0x6E;
inline constexpr uint32_t VK_DIVIDE = 0x6F;
// F1 to F12 are consecutive: F5 is VK_F1 + 4 = 0x74, and a range test from VK_F1 to VK_F12 covers
// all twelve.
inline constexpr uint32_t VK_F1 = 0x70;
inline constexpr uint32_t VK_F12 = 0x7B;
inline constexpr uint32_t VK_NUMLOCK = 0x90;
inline constexpr uint32_t VK_SCROLL = 0x91;
// The characters beside the OEM codes are those of the US layout; on other layouts the same code
// can carry another character.
inline constexpr uint32_t VK_OEM_1 = 0xBA;     // ;:
inline constexpr uint32_t VK_OEM_PLUS = 0xBB;  // =+
inline constexpr uint32_t VK_OEM_COMMA = 0xBC; // ,<
inline constexpr uint32_t VK_OEM_MINUS = 0xBD; // -_
inline constexpr uint32_t VK_OEM_PERIOD = 0xBE;
inline constexpr uint32_t VK_OEM_2 = 0xBF; // /?
inline constexpr uint32_t VK_OEM_3 = 0xC0; // `~
inline constexpr uint32_t VK_OEM_4 = 0xDB; // [{
inline constexpr uint32_t VK_OEM_5 = 0xDC; // backslash
inline constexpr uint32_t VK_OEM_6 = 0xDD; // ]}
inline constexpr uint32_t VK_OEM_7 = 0xDE; // '"
// The extra key of ISO keyboards, beside the left Shift.
inline constexpr uint32_t VK_OEM_102 = 0xE2;

} // namespace vx::platform::win32
