#pragma once

#include "vx/misc/ThreadPool.h"

#include <cstdint>

namespace vx::graphics
{

class TranslucentPlayState;

// Decodes a translucent video's next frame ahead on a worker: the colour stream, the alpha stream or both,
// whichever changes first, then converts the two pictures together into the work picture.
class CDecodeTaskTranslucent final : public mt::CThreadPool::CTask
{
public:
    enum Mode : int
    {
        ModeBoth = 0,
        ModeColour = 1,
        ModeAlpha = 2,
    };

    explicit CDecodeTaskTranslucent(TranslucentPlayState& state) : m_State(state) {}
    bool Run(mt::CThreadPool::CWorker& worker) override;

    void SetMode(Mode mode) { m_Mode = mode; }

private:
    TranslucentPlayState& m_State;
    Mode m_Mode = ModeBoth;
};

} // namespace vx::graphics
