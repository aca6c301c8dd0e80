#pragma once

#include "platform/gfx/Types.h"

#include <array>
#include <cstddef>

namespace vx::platform::gfx
{

// The calls whose next invocation a test can make fail.
enum class Call
{
    CreateDevice,
    Reset,
    GetDeviceCaps,
    GetRenderTarget,
    BeginScene,
    Present,
    CreateQuery,
    CreateTexture,
    Lock,
    Unlock,
    WriteLevel,
    Count,
};

// One pending failure code per call; taking it clears it.
class Faults
{
public:
    void FailNext(Call call, HResult code) { m_Pending[Index(call)] = code; }

    // The injected failure for this invocation of the call, or Ok.
    HResult Take(Call call)
    {
        const HResult code = m_Pending[Index(call)];
        m_Pending[Index(call)] = Ok;
        return code;
    }

private:
    static size_t Index(Call call) { return static_cast<size_t>(call); }

    std::array<HResult, static_cast<size_t>(Call::Count)> m_Pending{};
};

} // namespace vx::platform::gfx
