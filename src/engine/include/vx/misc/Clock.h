#pragma once

#include <cstdint>

namespace vx::misc
{

// The engine's tick source: milliseconds of a monotonic clock. Services take one at construction so that
// tests can drive them with a manual clock.
class IClock
{
public:
    virtual ~IClock() = default;
    virtual int64_t NowMs() const = 0;
};

} // namespace vx::misc
