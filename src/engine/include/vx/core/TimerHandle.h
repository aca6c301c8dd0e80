#pragma once

namespace vx::core
{

class CTimer;

// Owns at most one timer and destroys it, through the timer's own time system, when reset, reassigned or
// destroyed. Copies never share: copying makes a new timer in the same group with the same total, pause
// count and speed. The time system must outlive its handles.
class CTimerHandle
{
public:
    CTimerHandle() = default;
    explicit CTimerHandle(CTimer* timer) : m_Timer(timer) {}
    CTimerHandle(const CTimerHandle& other);
    CTimerHandle(CTimerHandle&& other) noexcept;
    CTimerHandle& operator=(const CTimerHandle& other);
    CTimerHandle& operator=(CTimerHandle&& other) noexcept;
    ~CTimerHandle() { Release(); }

    // Destroys the held timer; holds none.
    void Release() { Reset(nullptr); }
    // Destroys the held timer (unless it is the given one) and holds the given one.
    void Reset(CTimer* timer);

    CTimer* Get() const { return m_Timer; }
    CTimer* operator->() const { return m_Timer; }
    CTimer& operator*() const { return *m_Timer; }
    explicit operator bool() const { return m_Timer != nullptr; }

private:
    static CTimer* Clone(const CTimer* timer);

    CTimer* m_Timer = nullptr;
};

} // namespace vx::core
