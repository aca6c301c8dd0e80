#pragma once

#include "vx/misc/ThreadPool.h"

namespace vx::graphics
{

class VideoPlayState;

// Decodes an opaque video's next frame ahead on a worker and converts it into the work picture.
class CDecodeTask final : public mt::CThreadPool::CTask
{
public:
    explicit CDecodeTask(VideoPlayState& state) : m_State(state) {}
    bool Run(mt::CThreadPool::CWorker& worker) override;

private:
    VideoPlayState& m_State;
};

} // namespace vx::graphics
