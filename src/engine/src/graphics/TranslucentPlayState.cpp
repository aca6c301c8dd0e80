/*
 * Plays a video whose colour and alpha come from two streams of equal size and joins them into one
 * picture. Load shows the first frames; Update then moves each stream to the current time,
 * converts the shown picture when a stream was decoded there, and prepares the next step. In
 * asynchronous mode PrepareNext queues a task that decodes ahead and converts into the work
 * picture, and ApplyTask takes over its result. The task uses the same streams, so it must be
 * ended before they are sought or closed.
 */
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
    // m_Task is null without a pool or when its allocation fails. PrepareNext uses it unchecked in
    // asynchronous mode, so the pool may be kept only if the task exists.
    KeepPoolIf(m_Task != nullptr);
}

TranslucentPlayState::~TranslucentPlayState()
{
    Unload();
}

// Replaces whatever was loaded. If a step fails, both streams are closed and the player stays
// unloaded.
bool TranslucentPlayState::Load(const uint8_t* colour, uint64_t colourSize, const uint8_t* alpha,
                                uint64_t alphaSize)
{
    Unload();
    const auto fail = [this]
    {
        m_Colour.m_Stream.Close();
        m_Alpha.m_Stream.Close();
        return false;
    };
    if (!m_Colour.m_Stream.Open(colour, colourSize) || !m_Alpha.m_Stream.Open(alpha, alphaSize))
        return fail();
    const int64_t width = m_Colour.m_Stream.GetWidth();
    const int64_t height = m_Colour.m_Stream.GetHeight();
    if (width != m_Alpha.m_Stream.GetWidth() || height != m_Alpha.m_Stream.GetHeight())
    {
        std::fputs("Video and alpha video has diffrent width or height\n", stdout);
        return fail();
    }
    if (!AllocatePictures(static_cast<uint32_t>(width), static_cast<uint32_t>(height)))
        return fail();
    m_Loaded = true;
    m_Time = 0;
    m_Finished = false;
    // The first frames are decoded on the calling thread, so there is a picture as soon as Load
    // returns.
    m_Colour.m_Stream.DecodeNext();
    m_Alpha.m_Stream.DecodeNext();
    ConvertShown();
    PrepareNext();
    return true;
}

void TranslucentPlayState::Unload()
{
    if (!m_Loaded)
        return;
    // Comes before the streams are closed and the pictures freed, since a running task works on
    // both.
    EndTask(true);
    m_Colour.m_Stream.Close();
    m_Alpha.m_Stream.Close();
    FreePictures();
    ResetTimes();
    m_Loaded = false;
}

void TranslucentPlayState::ResetTimes()
{
    for (STrack* track : {&m_Colour, &m_Alpha})
    {
        track->m_CurrentTimecode = -1;
        track->m_CurrentDuration = 0;
        track->m_NextTimecode = -1;
        track->m_NextDuration = 0;
    }
}

void TranslucentPlayState::ApplyTask(const STaskResult& result)
{
    // The task decodes without moving the streams' cursors; its counts move them here.
    m_Colour.m_Stream.Skip(result.m_ColourCount);
    m_Alpha.m_Stream.Skip(result.m_AlphaCount);
    if (result.m_Converted)
        ShowWorkPicture();
    // The cursors moved: each stream's frame times follow them.
    for (STrack* track : {&m_Colour, &m_Alpha})
        TakeTimes(*track);
}

void TranslucentPlayState::TakeTimes(STrack& track)
{
    track.m_Stream.GetCurrentTimes(track.m_CurrentTimecode, track.m_CurrentDuration);
    // The next time must belong to the frame that the next decode gives: DecodeAhead and Skip in
    // asynchronous mode, DecodeNext otherwise.
    if (IsAsync())
        track.m_Stream.PeekNextNonZero(track.m_NextTimecode, track.m_NextDuration);
    else
        track.m_Stream.PeekNext(track.m_NextTimecode, track.m_NextDuration);
}

bool TranslucentPlayState::IsStale(const STrack& track) const
{
    return !WithinFrame(track.m_CurrentTimecode, track.m_CurrentDuration);
}

bool TranslucentPlayState::Update()
{
    // One stale stream is enough to go on, as colour and alpha may change at different times.
    if (!m_Loaded || m_Finished || (!IsStale(m_Colour) && !IsStale(m_Alpha)))
        return false;

    bool decoded = false;
    if (m_Time >= GetDuration())
    {
        if (!WrapTime(GetDuration()))
            return false;
        // A wrap is a jump: both streams seek to the wrapped time.
        EndTask(true);
        m_Colour.m_Stream.Seek(m_Time);
        m_Alpha.m_Stream.Seek(m_Time);
        decoded = true;
    }
    else
    {
        // Written with |= and not ||, so that alpha is followed even after colour was decoded.
        decoded |= Follow(m_Colour);
        decoded |= Follow(m_Alpha);
    }
    if (decoded)
        ConvertShown();
    // Needed without a decode here too: Follow may have used up the task's picture, and the next
    // one has to be queued.
    PrepareNext();
    return true;
}

// Returns true if the stream was decoded here and the shown picture must be converted; false if
// its frame still holds or the task's result already covers it.
bool TranslucentPlayState::Follow(STrack& track)
{
    if (!IsStale(track))
        return false;
    // The time lies in neither the current nor the next frame, so stepping would not reach it.
    if (!WithinFrame(track.m_NextTimecode, track.m_NextDuration))
    {
        EndTask(true);
        track.m_Stream.Seek(m_Time);
        return true;
    }
    if (!IsAsync())
    {
        track.m_Stream.DecodeNext();
        return true;
    }
    if (HasPendingTask())
    {
        // The pending task may have decoded just the other stream, hence the second test. False is
        // passed because its result is wanted, unlike before a seek.
        EndTask(false);
        if (!IsStale(track))
            return false;
    }
    // No task decoded this stream's next frame: the same blocks, decoded here.
    track.m_Stream.Skip(track.m_Stream.DecodeAhead());
    return true;
}

void TranslucentPlayState::TakeLatestImages()
{
    // GetImage hands each decoder's new picture to its stream once; a stream that decoded nothing since
    // keeps its last picture, which is the one to convert.
    (void)m_Colour.m_Stream.GetImage();
    (void)m_Alpha.m_Stream.GetImage();
}

void TranslucentPlayState::ConvertShown()
{
    TakeLatestImages();
    ConvertInto(ShownPicture(), m_Colour.m_Stream.GetLastImage(), m_Alpha.m_Stream.GetLastImage(), true);
}

void TranslucentPlayState::PrepareNext()
{
    for (STrack* track : {&m_Colour, &m_Alpha})
        TakeTimes(*track);
    if (!IsAsync())
        return;
    const int64_t colourNext = m_Colour.m_NextTimecode;
    const int64_t alphaNext = m_Alpha.m_NextTimecode;
    // Decodes the stream whose next frame comes first: colour at 40 and alpha at 80 gives
    // ModeColour, and alpha's last picture is used again. Equal times take both.
    m_Task->SetMode(colourNext == alphaNext  ? CDecodeTaskTranslucent::ModeBoth
                    : colourNext < alphaNext ? CDecodeTaskTranslucent::ModeColour
                                             : CDecodeTaskTranslucent::ModeAlpha);
    // Must come last, as the worker may use the streams from here on.
    QueueTask(*m_Task, m_TaskResult);
}

void TranslucentPlayState::DecodeAhead(const mt::CThreadPool::CWorker& worker,
                                       CDecodeTaskTranslucent::Mode mode)
{
    const auto cancelled = [&worker] { return worker.IsCancelled() || worker.IsStopping(); };
    if (mode != CDecodeTaskTranslucent::ModeAlpha)
        m_TaskResult.m_ColourCount = m_Colour.m_Stream.DecodeAhead();
    // The count is stored before this test, so a cancelled task still tells how far it decoded.
    if (cancelled())
        return;
    if (mode != CDecodeTaskTranslucent::ModeColour)
        m_TaskResult.m_AlphaCount = m_Alpha.m_Stream.DecodeAhead();
    if (cancelled())
        return;
    TakeLatestImages();
    const vpx_image_t* colour = m_Colour.m_Stream.GetLastImage();
    const vpx_image_t* alpha = m_Alpha.m_Stream.GetLastImage();
    ConvertInto(WorkPicture(), colour, alpha, true);
    // Without both pictures the work picture must not be shown, and ApplyTask checks this flag.
    m_TaskResult.m_Converted = colour && alpha;
}

} // namespace vx::graphics
