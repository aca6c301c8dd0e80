#pragma once

#include "vx/graphics/Video.h"
#include "vx/graphics/VideoPlayState.h"

namespace vx::graphics
{

// A video of one WebM colour stream.
class CWebMOpaqueVideo final : public CVideo
{
public:
    // pool: the worker pool to decode ahead on once started, or null.
    explicit CWebMOpaqueVideo(mt::CThreadPool* pool,
                              const core::CTimeSystem& timeSystem = core::CTimeSystem::Instance())
        : CVideo(timeSystem), m_State(pool)
    {
    }

    using CVideo::Load;
    bool Load(const uint8_t* data, uint64_t size) override { return Loaded(m_State.Load(data, size)); }

private:
    CVideoPlayback& Playback() override { return m_State; }
    const CVideoPlayback& Playback() const override { return m_State; }

    VideoPlayState m_State;
};

} // namespace vx::graphics
