#pragma once

#include <cstdint>

namespace vx::sound
{

class ISoundSource;

// Where sounds get their playback voices.
class ISoundSourcePool
{
public:
    virtual ~ISoundSourcePool() = default;

    // A source opened on the encoded data, ready to play; null when none is free or the data does not
    // open. The data must stay valid until the source is released.
    virtual ISoundSource* AcquireSource(const void* data, uint32_t size) = 0;
    // Stops the source and frees it for the next acquire.
    virtual void ReleaseSource(ISoundSource* source) = 0;
};

} // namespace vx::sound
