#pragma once

#include "vx/core/Clock.h"

namespace vx::core
{

// CLOCK_MONOTONIC in milliseconds; never wraps in practice.
class CSystemClock final : public IClock
{
public:
    static const CSystemClock& Instance();

    int64_t NowMs() const override;
};

} // namespace vx::core
