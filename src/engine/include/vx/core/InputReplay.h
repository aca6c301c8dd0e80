#pragma once

#include <cstdint>
#include <cstdio>

namespace vx::core
{

// Plays back recorded input events from a "replay" file.
class CInputReplay
{
public:
    // Reads the recorded events.
    void Load(std::FILE* file);
    // Starts playing from the first event; startTime is the root time group's total, ms.
    void Play(int64_t startTime);
    void Stop() { m_Playing = false; }
    bool IsPlaying() const { return m_Playing; }
    // Delivers the events that are due; a replay without events stops here.
    void Update();

private:
    bool m_Playing = false;
    int64_t m_StartTime = 0;
};

} // namespace vx::core
