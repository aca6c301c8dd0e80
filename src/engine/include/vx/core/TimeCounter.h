#pragma once

#include <cstdint>

namespace vx::core
{

// The running sum of milliseconds that time groups and timers share: each frame step scales the
// parent's delta by the speed (0 while paused) and adds it to the total.
class CTimeCounter
{
public:
    int32_t GetTotal() const { return m_Total; }
    void SetTotal(int32_t totalMs) { m_Total = totalMs; }
    // This counter's delta of the last frame step, in ms.
    int32_t GetLastDelta() const { return m_LastDelta; }

    float GetSpeed() const { return m_Speed; }
    // A factor on the parent's delta; negative speeds run the total backwards.
    void SetSpeed(float speed) { m_Speed = speed; }

    // Pauses nest: each Pause needs its own Resume. A Resume at count 0 does nothing.
    void Pause();
    void Resume();
    bool IsPaused() const { return m_PauseCount != 0; }
    uint8_t GetPauseCount() const { return m_PauseCount; }

protected:
    CTimeCounter() = default;
    ~CTimeCounter() = default;

    // The frame step: trunc(parentDelta * speed), or 0 while paused; returns that delta.
    int32_t Advance(int32_t parentDeltaMs);
    // Takes the total, pause count and speed of another counter (copies start with no last delta).
    void TakeSettingsOf(const CTimeCounter& other);

private:
    int32_t m_Total = 0;
    int32_t m_LastDelta = 0;
    uint8_t m_PauseCount = 0;
    float m_Speed = 1.0f;
};

} // namespace vx::core
