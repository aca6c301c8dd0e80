/*
 * Plays one sound by decoding its stream chunk by chunk into a small set of OpenAL buffers. Play
 * fills the queue, Refill takes back played buffers and fills them again, and Update notices the
 * end. m_PlayedTime counts the buffers already taken out of the queue, and the position adds the
 * offset within it. Calls share one recursive mutex through Lock, which also holds callers back
 * while the output device is being replaced; the suspend and resume calls carry the state over to
 * new OpenAL objects.
 */
#include "vx/sound/openal/AlSource.h"

#include "vx/sound/openal/AlError.h"

#include <AL/alext.h>

#include <algorithm>
#include <cmath>

namespace vx::sound
{

CAlSource::~CAlSource()
{
    DeleteAlObjects();
}

// The mutex is recursive because methods call each other while holding it, as Seek does with Stop
// and Play. m_Suspended changes only under this mutex, so a nested call finds it as the outer wait
// left it and goes straight through.
std::unique_lock<std::recursive_mutex> CAlSource::Lock()
{
    std::unique_lock lock(m_Lock);
    m_DeviceBack.wait(lock, [this] { return !m_Suspended; });
    return lock;
}

bool CAlSource::Open(const void* data, uint32_t size)
{
    const auto lock = Lock();
    if (m_Stream.HasData())
    {
        m_Stream.ClearData();
        m_Stream.Close();
    }
    m_PlayedTime = 0.0;
    if (!data || size == 0)
        return false;
    m_Stream.SetData(data, size);
    return m_Stream.Open();
}

void CAlSource::Release()
{
    const auto lock = Lock();
    if (!m_Stream.HasData())
        return;
    Stop();
    m_Stream.ClearData();
    m_Stream.Close();
    m_PlayedTime = 0.0;
    // The loop flag and the gain are reset so that the next sound on this source does not inherit
    // them.
    m_Looping = false;
    SetGain(1.0f);
}

bool CAlSource::IsFree()
{
    const auto lock = Lock();
    return !m_Stream.HasData();
}

// Fills out, which must hold ChunkBytes, and returns the number of bytes written. 0 means that
// there is nothing more to play, or that a loop could not start over.
uint32_t CAlSource::ReadPcm(int16_t* out)
{
    if (!m_Stream.HasData() || (!m_Looping && m_Stream.IsAtEnd()))
        return 0;
    const uint32_t bytes = m_Stream.Decode(out, ChunkBytes);
    if (bytes != 0 || !m_Looping || !m_Stream.IsAtEnd())
        return bytes;
    // The next pass starts in the same buffer queue, without a gap.
    if (!m_Stream.Open())
        return 0;
    return m_Stream.Decode(out, ChunkBytes);
}

bool CAlSource::QueueChunk(ALuint buffer)
{
    int16_t pcm[ChunkBytes / 2];
    const uint32_t bytes = ReadPcm(pcm);
    if (bytes == 0)
        return false;
    const ALenum format = m_Stream.IsStereo() ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // OpenAL copies the samples, so the array on the stack may go once this method returns.
    alBufferData(buffer, format, pcm, static_cast<ALsizei>(bytes), m_Stream.GetRate());
    VX_AL_CHECK("alBufferData");
    alSourceQueueBuffers(m_Source, 1, &buffer);
    VX_AL_CHECK("alSourceQueueBuffers");
    return true;
}

int CAlSource::QueueBuffers()
{
    int queued = 0;
    // Stops at the first chunk without data, so a short sound occupies only the first buffers.
    while (queued < BufferCount && QueueChunk(m_Buffers[queued]))
        ++queued;
    m_Queued = queued > 0;
    return queued;
}

void CAlSource::UnqueueAll()
{
    m_Queued = false;
    if (!m_Source)
        return;
    alSourceStop(m_Source);
    VX_AL_CHECK("alSourceStop");
    // Once stopped, every queued buffer counts as processed.
    ALint processed = 0;
    alGetSourcei(m_Source, AL_BUFFERS_PROCESSED, &processed);
    VX_AL_CHECK("alGetSourcei(AL_BUFFERS_PROCESSED)");
    if (processed <= 0)
        return;
    ALuint names[BufferCount];
    // The cap protects names, which has room for BufferCount entries. The returned names are
    // dropped, since m_Buffers keeps them.
    alSourceUnqueueBuffers(m_Source, std::min<ALint>(processed, BufferCount), names);
    VX_AL_CHECK("alSourceUnqueueBuffers");
}

ALenum CAlSource::GetAlState() const
{
    ALint state = AL_STOPPED;
    alGetSourcei(m_Source, AL_SOURCE_STATE, &state);
    VX_AL_CHECK("alGetSourcei(AL_SOURCE_STATE)");
    return state;
}

// Starts only from the stopped state; a paused source needs Resume. If there is nothing to queue,
// the state stays stopped.
void CAlSource::Play()
{
    const auto lock = Lock();
    if (m_State != EState::Stopped || !m_Source)
        return;
    // A source that played out still holds its last buffers.
    UnqueueAll();
    if (QueueBuffers() == 0)
        return;
    alSourcePlay(m_Source);
    VX_AL_CHECK("alSourcePlay");
    m_State = EState::Playing;
}

void CAlSource::Pause()
{
    const auto lock = Lock();
    if (m_State != EState::Playing)
        return;
    if (m_Source)
    {
        alSourcePause(m_Source);
        VX_AL_CHECK("alSourcePause");
    }
    // The state changes even without an OpenAL source, so that Restore later brings the sound back
    // paused.
    m_State = EState::Paused;
}

void CAlSource::Resume()
{
    const auto lock = Lock();
    if (m_State != EState::Paused)
        return;
    if (m_Source)
    {
        alSourcePlay(m_Source);
        VX_AL_CHECK("alSourcePlay");
    }
    m_State = EState::Playing;
}

void CAlSource::Stop()
{
    const auto lock = Lock();
    m_State = EState::Stopped;
    UnqueueAll();
    m_PlayedTime = 0.0;
}

void CAlSource::Refill()
{
    const auto lock = Lock();
    if (!m_Source || !m_Queued || !m_Stream.HasData())
        return;
    ALint processed = 0;
    alGetSourcei(m_Source, AL_BUFFERS_PROCESSED, &processed);
    VX_AL_CHECK("alGetSourcei(AL_BUFFERS_PROCESSED)");

    // A sample takes two bytes: stereo at 44100 Hz gives 176400 bytes per second, so a buffer of
    // 17640 bytes adds 0.1 s.
    const double bytesPerSecond = 2.0 * m_Stream.GetChannels() * m_Stream.GetRate();
    int requeued = 0;
    for (ALint i = 0; i < processed; ++i)
    {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(m_Source, 1, &buffer);
        VX_AL_CHECK("alSourceUnqueueBuffers");
        ALint size = 0;
        alGetBufferi(buffer, AL_SIZE, &size);
        VX_AL_CHECK("alGetBufferi(AL_SIZE)");
        m_PlayedTime += size / bytesPerSecond;

        // Without more data the buffer stays out of the queue, which then drains until Update sees
        // the end.
        if (QueueChunk(buffer))
        {
            ++requeued;
        }
        else if (m_Looping)
        {
            m_State = EState::Stopped; // the stream could not rewind
            return;
        }
    }
    // A source that ran dry before this step starts again on what was queued.
    if (requeued > 0 && m_State == EState::Playing && GetAlState() == AL_STOPPED)
    {
        alSourcePlay(m_Source);
        VX_AL_CHECK("alSourcePlay");
    }
}

void CAlSource::Update()
{
    const auto lock = Lock();
    // A looping source starts its stream over instead of ending, so the end is not looked for.
    if (m_Looping || !m_Source)
        return;
    // Played out only when OpenAL has played everything and the stream has nothing more.
    if (GetAlState() == AL_STOPPED && (!m_Stream.HasData() || m_Stream.IsAtEnd()))
        m_State = EState::Stopped;
}

void CAlSource::SetGain(float gain)
{
    const auto lock = Lock();
    // Kept even when there is no source yet; CreateAlObjects applies it.
    m_Gain = gain;
    if (!m_Source)
        return;
    alSourcef(m_Source, AL_GAIN, gain);
    VX_AL_CHECK("alSourcef(AL_GAIN)");
}

bool CAlSource::IsStopped()
{
    const auto lock = Lock();
    return m_State == EState::Stopped;
}

void CAlSource::SetLooping(bool looping)
{
    const auto lock = Lock();
    m_Looping = looping;
}

// Seconds from the start of the queue to the sample being played. With m_PlayedTime at 2.0 and an
// offset of 22050 at 44100 Hz, GetPosition gives 2.5.
double CAlSource::PlayedInQueue() const
{
    if (!m_Source || m_Stream.GetRate() == 0)
        return 0.0;
    ALint offset = 0;
    alGetSourcei(m_Source, AL_SAMPLE_OFFSET, &offset);
    if (VX_AL_CHECK("alGetSourcei(AL_SAMPLE_OFFSET)"))
        return 0.0;
    return static_cast<double>(offset) / m_Stream.GetRate();
}

double CAlSource::GetPosition()
{
    const auto lock = Lock();
    return m_PlayedTime + PlayedInQueue();
}

// Moves the stream and m_PlayedTime together. If the stream cannot seek, both go back to the
// start.
void CAlSource::PlaceStream(double seconds)
{
    if (m_Stream.Seek(seconds))
    {
        m_PlayedTime = seconds;
        return;
    }
    m_PlayedTime = 0.0;
    if (m_Stream.HasData())
        m_Stream.Open();
}

// The order matters: Stop clears m_PlayedTime and puts the source in the state Play requires,
// PlaceStream sets the new time, and Play queues from there. Playback starts even if the source
// was paused or stopped before.
void CAlSource::Seek(double seconds)
{
    const auto lock = Lock();
    Stop();
    PlaceStream(seconds);
    Play();
}

double CAlSource::GetDuration()
{
    const auto lock = Lock();
    return m_Stream.GetDuration();
}

void CAlSource::CreateAlObjects()
{
    const auto lock = Lock();
    if (m_Source)
        return;
    alGenSources(1, &m_Source);
    if (VX_AL_CHECK("alGenSources"))
    {
        m_Source = 0;
        return;
    }
    alGenBuffers(BufferCount, m_Buffers);
    if (VX_AL_CHECK("alGenBuffers"))
    {
        // Without buffers the source goes too, so a nonzero m_Source means that both exist.
        alDeleteSources(1, &m_Source);
        m_Source = 0;
        return;
    }
    // Stereo data goes to the output channels as it is: sounds are never positioned.
    alSourcei(m_Source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    VX_AL_CHECK("alSourcei(AL_DIRECT_CHANNELS_SOFT)");
    alSourcef(m_Source, AL_GAIN, m_Gain);
    VX_AL_CHECK("alSourcef(AL_GAIN)");
    m_Queued = false;
}

void CAlSource::DeleteAlObjects()
{
    const auto lock = Lock();
    if (!m_Source)
        return;
    // The source goes first, because OpenAL refuses to delete a buffer that is still attached to
    // one.
    alDeleteSources(1, &m_Source);
    VX_AL_CHECK("alDeleteSources");
    alDeleteBuffers(BufferCount, m_Buffers);
    VX_AL_CHECK("alDeleteBuffers");
    m_Source = 0;
    std::fill(std::begin(m_Buffers), std::end(m_Buffers), 0u);
    m_Queued = false;
}

void CAlSource::SuspendForDeviceChange(int64_t nowMs)
{
    const auto lock = Lock();
    // Without OpenAL objects, as after a failed reopening, the position and time saved earlier are
    // kept for the next attempt.
    if (!m_Source)
        return;
    if (m_State != EState::Stopped)
    {
        // A paused source comes back exactly where it stands; a playing one from the start of its queue.
        m_SavedPosition = m_State == EState::Paused ? GetPosition() : m_PlayedTime;
        m_SavedTime = nowMs;
    }
    UnqueueAll();
    DeleteAlObjects();
    // Set last: the calls above go through Lock and would wait for this flag without end.
    m_Suspended = true;
}

// Takes the mutex directly, because Lock would wait for the very flag that is cleared here. The
// flag is cleared before Restore, whose nested calls use Lock, and the waiting threads get in only
// once Restore is done.
void CAlSource::ResumeAfterDeviceChange(int64_t nowMs, bool contextReady)
{
    {
        const std::lock_guard lock(m_Lock);
        m_Suspended = false;
        if (contextReady)
            Restore(nowMs);
    }
    m_DeviceBack.notify_all();
}

void CAlSource::Restore(int64_t nowMs)
{
    CreateAlObjects();
    if (!m_Source || m_State == EState::Stopped)
        return;
    // A playing sound moves on by the time the change took: saved at 12.0 s with 1500 ms gone, it
    // continues at 13.5 s, and a 5 s loop at 3.5 s.
    double target = m_SavedPosition;
    if (m_State == EState::Playing)
        target += static_cast<double>(nowMs - m_SavedTime) * 0.001;
    // A loop continues within its pass; a position past the end would restart it.
    const double duration = m_Stream.GetDuration();
    if (m_Looping && duration > 0.0)
        target = std::fmod(target, duration);
    if (m_State == EState::Playing)
    {
        Seek(target);
        return;
    }
    // A paused sound only gets its stream placed and its queue filled; Resume starts it.
    PlaceStream(target);
    QueueBuffers();
}

} // namespace vx::sound
