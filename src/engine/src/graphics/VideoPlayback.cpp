/*
 * Holds the parts a video player builds on: the play time, a shown and a work picture, and at most
 * one pending decode task. Advance and Seek move the time, while the derived player supplies
 * Update, ResetTimes and ApplyTask. A task fills the work picture in the background; EndTask waits
 * for it and passes its result to ApplyTask, which can swap the two pictures.
 */
#include "vx/graphics/VideoPlayback.h"

#include "vx/graphics/I420Conversion.h"
#include "vx/misc/Log.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace vx::graphics
{

bool CVideoPlayback::Seek(uint32_t time)
{
    if (!m_Loaded || time >= GetDuration())
        return false;
    m_Time = time;
    // With the old spans gone, Update cannot take the new time for part of the frame already
    // shown.
    ResetTimes();
    m_Finished = false;
    return Update();
}

void CVideoPlayback::Advance(uint32_t deltaMs)
{
    if (m_Loaded && m_PauseCount == 0)
        m_Time += deltaMs;
}

void CVideoPlayback::KeepPoolIf(bool taskCreated)
{
    if (m_Pool && !taskCreated)
    {
        std::fputs("Can't create decode task\n", stdout);
        m_Pool = nullptr;
    }
}

bool CVideoPlayback::AllocatePictures(uint32_t width, uint32_t height)
{
    // Four bytes per pixel, widened before multiplying: 640x360 needs 921600 bytes.
    const size_t bytes = size_t{width} * height * 4;
    m_Shown.reset(new (std::nothrow) uint8_t[bytes]());
    m_Work.reset(new (std::nothrow) uint8_t[bytes]());
    if (!m_Shown || !m_Work)
    {
        FreePictures();
        std::fputs("can't allocate buffer\n", stdout);
        return false;
    }
    m_Width = width;
    m_Height = height;
    m_SizeLogged = false;
    return true;
}

void CVideoPlayback::FreePictures()
{
    m_Shown.reset();
    m_Work.reset();
    m_Width = 0;
    m_Height = 0;
}

bool CVideoPlayback::WithinFrame(int64_t timecode, int64_t duration) const
{
    const int64_t time = m_Time;
    // The end is exclusive: a frame at 40 that lasts 40 covers 40 to 79, and one that lasts 0
    // covers nothing.
    return timecode <= time && time < timecode + duration;
}

bool CVideoPlayback::WrapTime(uint32_t duration)
{
    // A stream of one block lasts 0: it shows its picture and is over.
    if (!m_Loop || duration == 0)
    {
        m_Finished = true;
        return false;
    }
    // Keeps the overshoot: 1050 in a video of 1000 goes on at 50.
    m_Time %= duration;
    return true;
}

void CVideoPlayback::EndTask(bool cancel)
{
    if (m_PendingId == -1)
        return;
    if (cancel)
        m_Pool->Cancel(m_PendingId);
    // Needed after a cancel too, since a task that is already running may still be using the
    // decoder and the work picture.
    m_Pool->Wait(m_PendingId);
    m_PendingId = -1;
    STaskResult result = *m_PendingResult;
    *m_PendingResult = {};
    ApplyTask(result);
}

void CVideoPlayback::QueueTask(mt::CThreadPool::CTask& task, STaskResult& result)
{
    EndTask(true);
    // Cleared before the push, because a worker may start writing to it at once.
    result = {};
    m_PendingResult = &result;
    // A full queue leaves no task pending: the next frame is then decoded when it is due.
    m_PendingId = m_Pool->PushTask(&task, m_Pool->NextId());
}

void CVideoPlayback::ShowWorkPicture()
{
    m_Shown.swap(m_Work);
}

void CVideoPlayback::ConvertInto(uint8_t* picture, const vpx_image_t* colour, const vpx_image_t* alpha,
                                 bool withAlpha)
{
    if (!colour || (withAlpha && !alpha))
        return;
    const bool fits = colour->d_w == m_Width && colour->d_h == m_Height &&
                      (!withAlpha || (alpha->d_w == m_Width && alpha->d_h == m_Height));
    if (!fits)
    {
        // Conversions run on workers as well, so the atomic exchange lets one caller log, once per
        // allocation of the pictures.
        if (!m_SizeLogged.exchange(true))
        {
            misc::CLog::Instance().Message("graphics", misc::LogWarning,
                                           "Video frame of %ux%u does not match the video's %ux%u",
                                           colour->d_w, colour->d_h, m_Width, m_Height);
        }
        // Only the overlap is converted: the rest keeps the shown picture.
        if (picture != m_Shown.get())
            std::memcpy(picture, m_Shown.get(), size_t{m_Width} * m_Height * 4);
    }
    if (withAlpha)
        ConvertI420AlphaToBgra(picture, colour, alpha, m_Width, m_Height);
    else
        ConvertI420ToBgra(picture, colour, m_Width, m_Height);
}

} // namespace vx::graphics
