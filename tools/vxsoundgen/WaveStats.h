#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vx::tools::sound
{

// What a wave file holds, judged over all its channels.
struct SWaveStats
{
    int channels = 0;
    int32_t rate = 0;
    double seconds = 0.0;
    double rms = 0.0;          // full scale 1.0
    double firstSound = 0.0;   // s, first frame above the silence threshold
    double lastSound = 0.0;    // s, end of the last frame above it
    double NonSilentSeconds() const { return lastSound - firstSound; }
};

// Samples with a magnitude at or below this (about -60 dB of full scale) count as silence.
constexpr double WaveSilenceThreshold = 1.0 / 1024.0;

// Reads a RIFF WAVE file by walking its chunks: PCM of 8, 16, 24 or 32 bits and 32-bit float, plain or in
// the extensible format. False with `error` for anything else or for chunks that do not fit the file.
bool ReadWaveStats(const std::vector<uint8_t>& file, SWaveStats& stats, std::string& error);

// "channels 2\nrate 44100\nseconds 4.000\nrms 0.1234\nnon_silent 0.000 4.000\n".
std::string FormatWaveStats(const SWaveStats& stats);

} // namespace vx::tools::sound
