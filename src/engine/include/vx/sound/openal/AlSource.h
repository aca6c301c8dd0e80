#pragma once

#include "vx/sound/OggVorbisStream.h"
#include "vx/sound/SoundSource.h"

#include <AL/al.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace vx::sound
{

// One OpenAL source with a ring of four buffers, fed from its own decoder. The decoder and the lock always
// exist; the OpenAL objects only while a context does. Every operation takes the source's lock (recursive:
// Seek stops and plays under it); the pool's lock, where both are held, is taken first. While the device is
// being replaced the source is suspended, and every call waits until it is back.
class CAlSource final : public ISoundSource
{
public:
    static constexpr int BufferCount = 4;
    // 16-bit PCM decoded per buffer fill: 2048 frames of a stereo stream.
    static constexpr uint32_t ChunkBytes = 8192;

    CAlSource() = default;
    ~CAlSource() override;
    CAlSource(const CAlSource&) = delete;
    CAlSource& operator=(const CAlSource&) = delete;

    // Opens the decoder on the data, which must stay valid until Release; false when it does not open.
    bool Open(const void* data, uint32_t size);
    // Stops and closes the stream: the source is free again.
    void Release();
    // In use while its decoder holds data.
    bool IsFree();

    // The streaming step: unqueues what OpenAL has played, refills and queues it again.
    void Refill();

    // On the current context: a new source name and buffers, with the source's gain.
    void CreateAlObjects();
    void DeleteAlObjects();
    // Before the device goes: remembers where the source stands and drops its OpenAL objects; it keeps its
    // state (playing, paused) and waits for the next device. A source that has no objects keeps what it
    // remembered.
    void SuspendForDeviceChange(int64_t nowMs);
    // Ends the suspension. On a new context, a playing source continues where it was plus the game time since
    // the suspend, a paused one is queued at its position and stays paused; a loop continues within its pass.
    void ResumeAfterDeviceChange(int64_t nowMs, bool contextReady);

    void Play() override;
    void Pause() override;
    void Resume() override;
    void Stop() override;
    void Update() override;
    void SetGain(float gain) override;
    bool IsStopped() override;
    void SetLooping(bool looping) override;
    double GetPosition() override;
    void Seek(double seconds) override;
    double GetDuration() override;

private:
    enum class EState
    {
        Playing,
        Paused,
        Stopped,
    };

    // One fill of at most ChunkBytes; a looping source rewinds once at the end of its stream.
    uint32_t ReadPcm(int16_t* out);
    // Decodes the next fill into the buffer and queues it; false when the stream gives nothing more.
    bool QueueChunk(ALuint buffer);
    // Fills and queues up to four buffers from the stream's position; the count queued.
    int QueueBuffers();
    // Unqueues every buffer OpenAL holds for the stopped source.
    void UnqueueAll();
    // Seeks the decoder, or rewinds it when that fails; sets the played time to match.
    void PlaceStream(double seconds);
    // Back on a device: the OpenAL objects again, and the playing or paused stream where it stood.
    void Restore(int64_t nowMs);
    // The source's lock, once the source is not suspended.
    std::unique_lock<std::recursive_mutex> Lock();
    ALenum GetAlState() const;
    double PlayedInQueue() const;

    COggVorbisStream m_Stream;
    ALuint m_Buffers[BufferCount] = {};
    bool m_Queued = false; // buffers went to the source since its last stop or new OpenAL objects
    ALuint m_Source = 0;   // 0 while there is no context
    EState m_State = EState::Stopped;
    bool m_Looping = false;
    double m_PlayedTime = 0.0; // s of stream already unqueued, or the target of the last seek
    float m_Gain = 1.0f;
    double m_SavedPosition = 0.0; // s, where a suspended source continues
    int64_t m_SavedTime = 0;      // game clock ms at the suspend
    bool m_Suspended = false;
    std::recursive_mutex m_Lock;
    std::condition_variable_any m_DeviceBack;
};

} // namespace vx::sound
