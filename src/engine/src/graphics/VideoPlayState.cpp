/*
 * Plays a video by keeping one shown picture in step with the play time. Update compares that time
 * with the spans of the current and next frames, then takes over a background decode, decodes in
 * place or seeks. PrepareNext then reads the new spans and, with a pool, queues the next decode.
 * The task uses the same stream as the calling thread, so EndTask must run before other code
 * decodes or moves the cursor.
 */
#include "vx/graphics/VideoPlayState.h"

#include <new>

namespace vx::graphics
{

bool CDecodeTask::Run(mt::CThreadPool::CWorker& worker)
{
    m_State.DecodeAhead(worker);
    return false;
}

VideoPlayState::VideoPlayState(mt::CThreadPool* pool)
    : CVideoPlayback(pool), m_Task(IsAsync() ? new (std::nothrow) CDecodeTask(*this) : nullptr)
{
    KeepPoolIf(m_Task != nullptr);
}

VideoPlayState::~VideoPlayState()
{
    Unload();
}

bool VideoPlayState::Load(const uint8_t* data, uint64_t size)
{
    Unload();
    if (!m_Stream.Open(data, size))
        return false;
    if (!AllocatePictures(static_cast<uint32_t>(m_Stream.GetWidth()),
                          static_cast<uint32_t>(m_Stream.GetHeight())))
    {
        m_Stream.Close();
        return false;
    }
    m_Loaded = true;
    m_Time = 0;
    m_Finished = false;
    m_Stream.DecodeNext();
    ConvertInto(ShownPicture(), m_Stream.GetImage(), nullptr, false);
    PrepareNext();
    return true;
}

void VideoPlayState::Unload()
{
    if (!m_Loaded)
        return;
    // The task writes to the work picture and uses the decoder, so it has to end before either is
    // released.
    EndTask(true);
    m_Stream.Close();
    FreePictures();
    ResetTimes();
    m_Loaded = false;
}

void VideoPlayState::ResetTimes()
{
    // A span from -1 that lasts 0 holds no time, so the next Update cannot return early and has to
    // seek.
    m_CurrentTimecode = -1;
    m_CurrentDuration = 0;
    m_NextTimecode = -1;
    m_NextDuration = 0;
}

void VideoPlayState::ApplyTask(const STaskResult& result)
{
    // The task put the cursor back after decoding, so it is moved here past the blocks the decoder
    // has already taken in.
    m_Stream.Skip(result.m_ColourCount);
    if (result.m_Converted)
        ShowWorkPicture();
}

bool VideoPlayState::Update()
{
    if (!m_Loaded || m_Finished || WithinFrame(m_CurrentTimecode, m_CurrentDuration))
        return false;

    if (m_Time >= GetDuration())
    {
        if (!WrapTime(GetDuration()))
            return false;
        SeekStream();
    }
    else if (WithinFrame(m_NextTimecode, m_NextDuration))
    {
        if (HasPendingTask())
            EndTask(false);
        else
            DecodeDue();
    }
    else
        SeekStream();

    PrepareNext();
    return true;
}

void VideoPlayState::DecodeDue()
{
    if (IsAsync())
    {
        // The blocks a task would have decoded, so the picture is the same.
        const uint32_t count = m_Stream.DecodeAhead();
        ConvertInto(ShownPicture(), m_Stream.GetImage(), nullptr, false);
        m_Stream.Skip(count);
    }
    else
    {
        m_Stream.DecodeNext();
        ConvertInto(ShownPicture(), m_Stream.GetImage(), nullptr, false);
    }
}

void VideoPlayState::SeekStream()
{
    // Even a cancelled task may have decoded blocks; EndTask counts them in, so the cursor matches
    // the decoder before the seek.
    EndTask(true);
    m_Stream.Seek(m_Time);
    ConvertInto(ShownPicture(), m_Stream.GetImage(), nullptr, false);
}

void VideoPlayState::PrepareNext()
{
    m_Stream.GetCurrentTimes(m_CurrentTimecode, m_CurrentDuration);
    if (!IsAsync())
    {
        m_Stream.PeekNext(m_NextTimecode, m_NextDuration);
        return;
    }
    m_Stream.PeekNextNonZero(m_NextTimecode, m_NextDuration);
    QueueTask(*m_Task, m_TaskResult);
}

void VideoPlayState::DecodeAhead(const mt::CThreadPool::CWorker& worker)
{
    // Stored before the cancel check: the decoder has moved on by these blocks even when the
    // conversion is skipped.
    m_TaskResult.m_ColourCount = m_Stream.DecodeAhead();
    if (worker.IsCancelled() || worker.IsStopping())
        return;
    ConvertInto(WorkPicture(), m_Stream.GetImage(), nullptr, false);
    m_TaskResult.m_Converted = m_Stream.GetLastImage() != nullptr;
}

} // namespace vx::graphics
