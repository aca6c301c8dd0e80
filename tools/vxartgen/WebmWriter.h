#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vx::tools::art
{

// One video frame of a stream: its time code and the encoded bytes.
struct SWebmFrame
{
    int64_t timecode = 0;
    bool key = false;
    std::vector<uint8_t> data;
};

// Writes small WebM files: the sample videos and the shapes the stream tests need (optional Duration and
// DefaultDuration, an optional leading audio track, SimpleBlocks or BlockGroups), a new cluster at every key
// frame.
struct SWebmLayout
{
    uint32_t width = 0;
    uint32_t height = 0;
    std::optional<double> duration;          // Info/Duration in time-code units
    std::optional<uint64_t> defaultDuration; // TrackEntry/DefaultDuration in nanoseconds
    uint64_t timecodeScale = 1000000;
    std::string codecId = "V_VP8";
    uint64_t videoTrackType = 1;    // 1 video; anything else leaves the file without a video track
    bool leadingAudioTrack = false; // track 1 is audio with a block before every video block
    bool blockGroups = false;       // BlockGroups; non-key frames carry a ReferenceBlock
};

std::vector<uint8_t> WriteWebm(const SWebmLayout& layout, const std::vector<SWebmFrame>& frames);

} // namespace vx::tools::art
