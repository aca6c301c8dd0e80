#pragma once

#include "vx/graphics/DecodeTask.h"
#include "vx/graphics/VideoPlayback.h"
#include "vx/graphics/WebMStream.h"

#include <memory>

namespace vx::graphics
{

// Playback of one colour stream: the picture follows the time frame by frame, re-synchronising by seeking
// after a jump or a loop.
class VideoPlayState final : public CVideoPlayback
{
public:
    explicit VideoPlayState(mt::CThreadPool* pool);
    ~VideoPlayState() override;

    // Opens the stream over data (kept, not copied) and shows its first frame.
    bool Load(const uint8_t* data, uint64_t size);
    void Unload() override;
    bool Update() override;
    uint32_t GetDuration() const override { return static_cast<uint32_t>(m_Stream.GetDuration()); }

private:
    friend class CDecodeTask;

    void ResetTimes() override;
    void ApplyTask(const STaskResult& result) override;
    // Decodes what the time needs now when no task did it: the blocks up to the next frame, converted.
    void DecodeDue();
    void SeekStream();
    // Takes the current times, looks up the next frame and, with a pool, starts decoding it ahead.
    void PrepareNext();
    // The task's work on a worker thread.
    void DecodeAhead(const mt::CThreadPool::CWorker& worker);

    CWebMStream m_Stream;
    int64_t m_NextTimecode = -1;
    int64_t m_NextDuration = 0;
    int64_t m_CurrentTimecode = -1;
    int64_t m_CurrentDuration = 0;
    std::unique_ptr<CDecodeTask> m_Task;
    STaskResult m_TaskResult;
};

} // namespace vx::graphics
