#pragma once

#include "vx/graphics/DecodeTaskTranslucent.h"
#include "vx/graphics/VideoPlayback.h"
#include "vx/graphics/WebMStream.h"

#include <memory>

namespace vx::graphics
{

// Playback of a colour stream with an alpha stream of the same size, whose luma becomes the picture's alpha.
// Each stream follows the time on its own; the picture is converted from both decoders' latest pictures.
class TranslucentPlayState final : public CVideoPlayback
{
public:
    explicit TranslucentPlayState(mt::CThreadPool* pool);
    ~TranslucentPlayState() override;

    // Opens both streams over their data (kept, not copied) and shows the first frame; the sizes must match.
    bool Load(const uint8_t* colour, uint64_t colourSize, const uint8_t* alpha, uint64_t alphaSize);
    void Unload() override;
    bool Update() override;
    uint32_t GetDuration() const override { return static_cast<uint32_t>(m_Colour.m_Stream.GetDuration()); }

private:
    friend class CDecodeTaskTranslucent;

    // One stream with its current and next frame times.
    struct STrack
    {
        CWebMStream m_Stream;
        int64_t m_CurrentTimecode = -1;
        int64_t m_CurrentDuration = 0;
        int64_t m_NextTimecode = -1;
        int64_t m_NextDuration = 0;
    };

    void ResetTimes() override;
    void ApplyTask(const STaskResult& result) override;
    // Brings one stream to the time; true when it decoded on this thread.
    bool Follow(STrack& track);
    void TakeTimes(STrack& track);
    bool IsStale(const STrack& track) const;
    // Brings both streams' GetLastImage to their decoders' latest pictures.
    void TakeLatestImages();
    void ConvertShown();
    void PrepareNext();
    void DecodeAhead(const mt::CThreadPool::CWorker& worker, CDecodeTaskTranslucent::Mode mode);

    STrack m_Colour;
    STrack m_Alpha;
    std::unique_ptr<CDecodeTaskTranslucent> m_Task;
    STaskResult m_TaskResult;
};

} // namespace vx::graphics
