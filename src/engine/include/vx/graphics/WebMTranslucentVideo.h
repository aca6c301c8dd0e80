#pragma once

#include "vx/graphics/TranslucentPlayState.h"
#include "vx/graphics/Video.h"

namespace vx::graphics
{

// A video of a WebM colour stream and a WebM mask stream of the same size, whose luma is the alpha.
class CWebMTranslucentVideo final : public CVideo
{
public:
    // pool: the worker pool to decode ahead on once started, or null.
    explicit CWebMTranslucentVideo(mt::CThreadPool* pool,
                                   const core::CTimeSystem& timeSystem = core::CTimeSystem::Instance())
        : CVideo(timeSystem), m_State(pool)
    {
    }

    using CVideo::Load;
    bool Load(const uint8_t* colour, uint64_t colourSize, const uint8_t* mask, uint64_t maskSize) override
    {
        return Loaded(m_State.Load(colour, colourSize, mask, maskSize));
    }

private:
    CVideoPlayback& Playback() override { return m_State; }
    const CVideoPlayback& Playback() const override { return m_State; }

    TranslucentPlayState m_State;
};

} // namespace vx::graphics
