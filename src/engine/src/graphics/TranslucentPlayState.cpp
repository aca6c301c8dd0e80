#include "vx/graphics/TranslucentPlayState.h"

#include <cstdio>
#include <new>

namespace vx::graphics
{

bool CDecodeTaskTranslucent::Run(mt::CThreadPool::CWorker& worker)
{
    m_State.DecodeAhead(worker, m_Mode);
    return false;
}

TranslucentPlayState::TranslucentPlayState(mt::CThreadPool* pool)
    : CVideoPlayback(pool), m_Task(IsAsync() ? new (std::nothrow) CDecodeTaskTranslucent(*this) : nullptr)
{
    KeepPoolIf(m_Task != nullptr);
}

TranslucentPlayState::~TranslucentPlayState()
{
    Unload();
}

bool TranslucentPlayState::Load(const uint8_t* colour, uint64_t colourSize, const uint8_t* alpha,
                                uint64_t alphaSize)
{
    Unload();
    if (!m_Colour.stream.Open(colour, colourSize) || !m_Alpha.stream.Open(alpha, alphaSize))
    {
        m_Colour.stream.Close();
        return false;
    }
    const int64_t width = m_Colour.stream.GetWidth();
    const int64_t height = m_Colour.stream.GetHeight();
    if (width != m_Alpha.stream.GetWidth() || height != m_Alpha.stream.GetHeight())
    {
        std::fputs("Video and alpha video has diffrent width or height\n", stdout);
        m_Colour.stream.Close();
        m_Alpha.stream.Close();
        return false;
    }
    if (!AllocatePictures(static_cast<uint32_t>(width), static_cast<uint32_t>(height)))
    {
        m_Colour.stream.Close();
        m_Alpha.stream.Close();
        return false;
    }
    m_Loaded = true;
    m_Time = 0;
    m_Finished = false;
    m_Colour.stream.DecodeNext();
    m_Alpha.stream.DecodeNext();
    ConvertShown();
    PrepareNext();
    return true;
}

void TranslucentPlayState::Unload()
{
    if (!m_Loaded)
        return;
    EndTask(true);
    m_Colour.stream.Close();
    m_Alpha.stream.Close();
    FreePictures();
    ResetTimes();
    m_Loaded = false;
}

void TranslucentPlayState::ResetTimes()
{
    for (STrack* track : {&m_Colour, &m_Alpha})
    {
        track->currentTimecode = -1;
        track->currentDuration = 0;
        track->nextTimecode = -1;
        track->nextDuration = 0;
    }
}

void TranslucentPlayState::ApplyTask(const STaskResult& result)
{
    m_Colour.stream.Skip(result.colourCount);
    m_Alpha.stream.Skip(result.alphaCount);
    if (result.converted)
        ShowWorkPicture();
    // The cursors moved: each stream's frame times follow them.
    for (STrack* track : {&m_Colour, &m_Alpha})
        TakeTimes(*track);
}

void TranslucentPlayState::TakeTimes(STrack& track)
{
    track.stream.GetCurrentTimes(track.currentTimecode, track.currentDuration);
    if (IsAsync())
        track.stream.PeekNextNonZero(track.nextTimecode, track.nextDuration);
    else
        track.stream.PeekNext(track.nextTimecode, track.nextDuration);
}

bool TranslucentPlayState::IsStale(const STrack& track) const
{
    return !WithinFrame(track.currentTimecode, track.currentDuration);
}

bool TranslucentPlayState::Update()
{
    if (!m_Loaded || m_Finished || (!IsStale(m_Colour) && !IsStale(m_Alpha)))
        return false;

    bool decoded = false;
    if (m_Time >= GetDuration())
    {
        if (!WrapTime(GetDuration()))
            return false;
        // A wrap is a jump: both streams seek to the wrapped time.
        EndTask(true);
        m_Colour.stream.Seek(m_Time);
        m_Alpha.stream.Seek(m_Time);
        decoded = true;
    }
    else
    {
        decoded |= Follow(m_Colour);
        decoded |= Follow(m_Alpha);
    }
    if (decoded)
        ConvertShown();
    PrepareNext();
    return true;
}

bool TranslucentPlayState::Follow(STrack& track)
{
    if (!IsStale(track))
        return false;
    if (!WithinFrame(track.nextTimecode, track.nextDuration))
    {
        EndTask(true);
        track.stream.Seek(m_Time);
        return true;
    }
    if (!IsAsync())
    {
        track.stream.DecodeNext();
        return true;
    }
    if (HasPendingTask())
    {
        EndTask(false);
        if (!IsStale(track))
            return false;
    }
    // No task decoded this stream's next frame: the same blocks, decoded here.
    track.stream.Skip(track.stream.DecodeAhead());
    return true;
}

void TranslucentPlayState::ConvertShown()
{
    (void)m_Colour.stream.GetImage();
    (void)m_Alpha.stream.GetImage();
    ConvertInto(ShownPicture(), m_Colour.stream.GetLastImage(), m_Alpha.stream.GetLastImage(), true);
}

void TranslucentPlayState::PrepareNext()
{
    for (STrack* track : {&m_Colour, &m_Alpha})
        TakeTimes(*track);
    if (!IsAsync())
        return;
    const int64_t colourNext = m_Colour.nextTimecode;
    const int64_t alphaNext = m_Alpha.nextTimecode;
    m_Task->SetMode(colourNext == alphaNext  ? CDecodeTaskTranslucent::ModeBoth
                    : colourNext < alphaNext ? CDecodeTaskTranslucent::ModeColour
                                             : CDecodeTaskTranslucent::ModeAlpha);
    QueueTask(*m_Task, m_TaskResult);
}

void TranslucentPlayState::DecodeAhead(const mt::CThreadPool::CWorker& worker,
                                       CDecodeTaskTranslucent::Mode mode)
{
    const auto cancelled = [&worker] { return worker.IsCancelled() || worker.IsStopping(); };
    if (mode != CDecodeTaskTranslucent::ModeAlpha)
        m_TaskResult.colourCount = m_Colour.stream.DecodeAhead();
    if (cancelled())
        return;
    if (mode != CDecodeTaskTranslucent::ModeColour)
        m_TaskResult.alphaCount = m_Alpha.stream.DecodeAhead();
    if (cancelled())
        return;
    (void)m_Colour.stream.GetImage();
    (void)m_Alpha.stream.GetImage();
    const vpx_image_t* colour = m_Colour.stream.GetLastImage();
    const vpx_image_t* alpha = m_Alpha.stream.GetLastImage();
    ConvertInto(WorkPicture(), colour, alpha, true);
    m_TaskResult.converted = colour && alpha;
}

} // namespace vx::graphics
