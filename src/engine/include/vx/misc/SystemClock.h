#pragma once

#include "vx/misc/Clock.h"

namespace vx::misc
{

// CLOCK_MONOTONIC in milliseconds; never wraps in practice.
class CSystemClock final : public IClock
{
public:
    static const CSystemClock& Instance();

    int64_t NowMs() const override;
};

} // namespace vx::misc
