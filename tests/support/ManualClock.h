#pragma once

#include "vx/misc/Clock.h"

namespace vx::test
{

// A clock that moves only when the test says so.
class CManualClock final : public misc::IClock
{
public:
    explicit CManualClock(int64_t startMs = 0) : m_Now(startMs) {}

    int64_t NowMs() const override { return m_Now; }
    void Set(int64_t ms) { m_Now = ms; }
    void Advance(int64_t ms) { m_Now += ms; }

private:
    int64_t m_Now;
};

} // namespace vx::test
