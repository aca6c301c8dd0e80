#pragma once

#include "vx/misc/Liveness.h"

namespace vx::misc
{

// Refers to an object that someone else owns and may destroy at any time, through the token of its
// liveness (T::GetLivenessToken): Get answers null from the moment the object is gone, so a holder that
// keeps it across frames never touches freed memory.
template <typename T> class CWatchPtr
{
public:
    CWatchPtr() = default;
    explicit CWatchPtr(T& object) : m_Object(&object), m_Alive(object.GetLivenessToken()) {}

    // The object while it lives; null once it has gone, and for an empty watch.
    T* Get() const { return m_Alive.expired() ? nullptr : m_Object; }
    // True when the watch was given an object that has gone since.
    bool IsGone() const { return m_Object && m_Alive.expired(); }

private:
    T* m_Object = nullptr;
    CLiveness::Token m_Alive;
};

} // namespace vx::misc
