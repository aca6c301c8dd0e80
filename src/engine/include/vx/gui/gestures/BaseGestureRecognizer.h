#pragma once

#include "vx/core/Point.h"

#include <cstdint>
#include <span>
#include <string>
#include <utility>

namespace vx::gui::gestures
{

class IGestureSink;

// Watches the raw pointer contacts for one gesture and hands what it recognises to its sink. Points are
// window client pixels, times the messages' times in milliseconds (32-bit stamps that may wrap).
class CBaseGestureRecognizer
{
public:
    // The contacts of one message, viewed for the call only.
    using Points = std::span<const core::CPoint>;

    enum State : int32_t
    {
        StatePossible = 0,
        StateBegan = 1,
        StateChanged = 2,
        StateEnded = 3,
        StateCancelled = 4,
        StateFailed = 5,
        StateRecognized = 6,
    };

    CBaseGestureRecognizer(std::string name, int32_t gestureCode)
        : m_Name(std::move(name)), m_GestureCode(gestureCode)
    {
    }
    virtual ~CBaseGestureRecognizer() = default;

    virtual void TouchesBegan(const Points& /*points*/, int32_t /*time*/) {}
    virtual void TouchesMoved(const Points& /*points*/, int32_t /*time*/) {}
    virtual void TouchesEnded(const Points& /*points*/, int32_t /*time*/) {}
    // Once per update step.
    virtual void Update() {}
    virtual void Reset() { m_State = StatePossible; }
    // Delivers gestures held back.
    virtual void Flush() {}

    // Ended, cancelled or failed: reset at the next press, given nothing meanwhile.
    bool IsFinished() const
    {
        return m_State == StateEnded || m_State == StateCancelled || m_State == StateFailed;
    }

    int32_t m_State = StatePossible;
    std::string m_Name;
    int32_t m_GestureCode; // handed to the shell's gesture enable
    IGestureSink* m_Sink = nullptr; // set when the recognizer joins a set; not a holder
};

// The milliseconds from one message time to a later one, across a wrap of the stamps.
inline uint32_t ElapsedMs(int32_t from, int32_t to)
{
    return static_cast<uint32_t>(to) - static_cast<uint32_t>(from);
}

} // namespace vx::gui::gestures
