#pragma once

#include <cstdint>

namespace game
{

class CLevelInfo;
class ILevelWindow;

// The time of play of a level: milliseconds and whole seconds from the start of play, the second tick that
// shows the time in the window's menu button, and the medal icons as the seconds pass the gold and silver
// times. It counts only from Begin on.
class CLevelClock
{
public:
    // Play begins at the level clock's total.
    void Begin(int32_t total) { m_NextSecondTick = total + 1000; }
    bool IsRunning() const { return m_NextSecondTick > 0; }

    // A restored level's time; one already past its silver time shows no medal icon at all.
    void Restore(int32_t seconds, int32_t elapsedMs, const CLevelInfo& definition);

    void AddElapsed(int32_t delta) { m_ElapsedMs += delta; }
    // At most one second a step: a long frame is caught up by the following steps.
    void Tick(int32_t total, const CLevelInfo& definition, ILevelWindow& window);

    int32_t GetSeconds() const { return m_Seconds; }
    void SetSeconds(int32_t seconds) { m_Seconds = seconds; }
    int32_t GetElapsedMs() const { return m_ElapsedMs; }

private:
    void UpdateMedals(const CLevelInfo& definition, ILevelWindow& window);

    int32_t m_Seconds = 0;
    int32_t m_ElapsedMs = 0;
    int32_t m_NextSecondTick = 0; // 0 until play begins
    bool m_GoldPossible = true;
    bool m_SilverPossible = true;
    bool m_RestoredPastSilver = false;
};

} // namespace game
