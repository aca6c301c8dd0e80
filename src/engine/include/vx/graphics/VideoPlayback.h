#pragma once

#include "vx/misc/ThreadPool.h"

#include <vpx/vpx_image.h>

#include <atomic>
#include <cstdint>
#include <memory>

namespace vx::graphics
{

// What every video's playback shares: the clock (time, looping, pausing, finishing), the shown BGRA picture
// and the decode task's lifecycle on the worker pool. With a pool, the next frame is decoded and converted
// ahead into a second picture buffer, swapped in when its time comes.
//
// While a task is pending the main thread touches no stream, decoder or buffer the task writes; whatever
// ends a task (wait, or cancel and wait) applies its block counts once.
class CVideoPlayback
{
public:
    // pool: the worker pool to decode ahead on when it has been started; otherwise (or null) decoding happens
    // on the calling thread.
    explicit CVideoPlayback(mt::CThreadPool* pool) : m_Pool(pool && pool->IsStarted() ? pool : nullptr) {}
    virtual ~CVideoPlayback() = default;
    CVideoPlayback(const CVideoPlayback&) = delete;
    CVideoPlayback& operator=(const CVideoPlayback&) = delete;

    virtual void Unload() = 0;
    // Brings the picture to the current time; true when the shown picture changed.
    virtual bool Update() = 0;
    virtual uint32_t GetDuration() const = 0;

    // Jumps to time (below the duration) and updates; true when the shown picture changed.
    bool Seek(uint32_t time);
    // Moves the time on by deltaMs while loaded and not paused.
    void Advance(uint32_t deltaMs);

    void Pause() { ++m_PauseCount; }
    void Resume() { --m_PauseCount; }
    bool IsPaused() const { return m_PauseCount != 0; }
    void SetLooping(bool loop) { m_Loop = loop; }

    bool IsLoaded() const { return m_Loaded; }
    bool IsFinished() const { return m_Finished; }
    bool IsAsync() const { return m_Pool != nullptr; }
    uint32_t GetTime() const { return m_Time; }
    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }
    // The shown picture: width * height BGRA pixels, rows without gaps; null when not loaded.
    const uint8_t* GetPicture() const { return m_Shown.get(); }

protected:
    // The task's results: blocks decoded ahead per stream, and whether it converted into the work picture.
    struct STaskResult
    {
        uint32_t m_ColourCount = 0;
        uint32_t m_AlphaCount = 0;
        bool m_Converted = false;
    };

    // Keeps decoding on the pool only when the decode task could be made; otherwise prints and decodes on the
    // calling thread.
    void KeepPoolIf(bool taskCreated);
    // Cleared picture buffers for a picture of width x height; prints and answers false when out of memory.
    bool AllocatePictures(uint32_t width, uint32_t height);
    void FreePictures();
    virtual void ResetTimes() = 0;

    bool WithinFrame(int64_t timecode, int64_t duration) const;
    // Wraps a time past the end: true to go on (looping), false when the video is now finished.
    bool WrapTime(uint32_t duration);

    // Ends the pending task, cancelling it first when asked, and applies its result through ApplyTask.
    void EndTask(bool cancel);
    bool HasPendingTask() const { return m_PendingId != -1; }
    void QueueTask(mt::CThreadPool::CTask& task, STaskResult& result);
    virtual void ApplyTask(const STaskResult& result) = 0;
    // Shows the picture a task converted.
    void ShowWorkPicture();

    // Converts into the shown picture (main thread) or the work picture (task), logging a size mismatch once.
    void ConvertInto(uint8_t* picture, const vpx_image_t* colour, const vpx_image_t* alpha, bool withAlpha);
    uint8_t* ShownPicture() { return m_Shown.get(); }
    uint8_t* WorkPicture() { return m_Work.get(); }

    mt::CThreadPool* m_Pool; // null: decoding on the calling thread
    bool m_Loop = false;
    bool m_Finished = false;
    bool m_Loaded = false;
    int32_t m_PauseCount = 0;
    uint32_t m_Time = 0;

private:
    std::unique_ptr<uint8_t[]> m_Shown;
    std::unique_ptr<uint8_t[]> m_Work;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    int32_t m_PendingId = -1;
    STaskResult* m_PendingResult = nullptr;
    std::atomic<bool> m_SizeLogged = false;
};

} // namespace vx::graphics
