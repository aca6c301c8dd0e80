/*
 * Sample buffer passed between synthesis and encoding, addressed by frame and channel.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vx::tools::sound
{

// Interleaved float samples at full scale 1.0.
struct SPcm
{
    int32_t rate = 44100;
    int channels = 1;
    std::vector<float> samples;

    // Needs channels above zero; an incomplete last frame is not counted, so 5 stereo samples make
    // 2 frames.
    size_t Frames() const { return samples.size() / static_cast<size_t>(channels); }
    float& At(size_t frame, int channel) { return samples[frame * channels + channel]; }
    float At(size_t frame, int channel) const { return samples[frame * channels + channel]; }
};

} // namespace vx::tools::sound
