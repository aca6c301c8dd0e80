#pragma once

namespace vx::gui::gestures
{

// Where a recognizer's gesture is switched on: the shell's touch input.
class IGestureShell
{
public:
    virtual ~IGestureShell() = default;

    // Touch gestures; mice only here.
    virtual void EnableGesture(int /*gesture*/, int /*flags*/) {}
};

} // namespace vx::gui::gestures
