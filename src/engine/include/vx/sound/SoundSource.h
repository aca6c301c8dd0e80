#pragma once

namespace vx::sound
{

// One playback voice streaming a sound's data. Positions and durations are seconds.
class ISoundSource
{
public:
    virtual ~ISoundSource() = default;

    // Starts from the stream's current position; only a stopped source starts.
    virtual void Play() = 0;
    // A playing source pauses, a paused one continues; other states stay as they are.
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // Stops and drops what is queued; the stream keeps its position.
    virtual void Stop() = 0;
    // The per-frame check whether a source that does not loop has played out.
    virtual void Update() = 0;
    // 0.0 to 1.0.
    virtual void SetGain(float gain) = 0;
    virtual bool IsStopped() = 0;
    // A looping source rewinds at the end of its stream instead of ending.
    virtual void SetLooping(bool looping) = 0;
    // Played since the stream was opened or last sought; keeps growing over loop passes.
    virtual double GetPosition() = 0;
    // Goes on playing from the position (a paused source plays); below 1 ms or past the end, from the start.
    virtual void Seek(double seconds) = 0;
    virtual double GetDuration() = 0;
};

} // namespace vx::sound
