#pragma once

#include "vx/gui/KeyState.h"

#include <cstdint>

namespace vx::gui
{

// Engine key codes of the keys that are not characters; digits and letters keep their character codes.
enum EngineKey : uint32_t
{
    KeyLeft = 10000,
    KeyRight,
    KeyUp,
    KeyDown,
    KeyHome,
    KeyEnd,
    KeyPageUp,
    KeyPageDown,
    KeyInsert,
    KeyDelete,
    KeySpace,
    KeyBackspace,
    KeyReturn,
    KeyTab,
    KeyEscape,
    KeyF1,
    KeyF12 = KeyF1 + 11,
    KeySlash,
    KeyMinus = KeySlash + 2,
    KeyPlus,
};

// Modifier bits of key and pointer events.
inline constexpr uint32_t ModifierShift = 1;
inline constexpr uint32_t ModifierCtrl = 2;
inline constexpr uint32_t ModifierAlt = 4;

// The engine key code of a Win32 virtual key; 0 for keys the engine does not know.
uint32_t TranslateVirtualKey(uint32_t virtualKey);
// Shift, Ctrl and Alt as held for the message being handled.
uint32_t GetKeyModifiers(const IKeyState& keys);
// Shift and Ctrl from a mouse message's MK_ flags, Alt as held.
uint32_t GetMouseModifiers(const IKeyState& keys, uint32_t flags);

} // namespace vx::gui
