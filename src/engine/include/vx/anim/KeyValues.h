#pragma once

#include "vx/anim/ClipBlock.h"
#include "vx/anim/Quad.h"
#include "vx/core/Color.h"
#include "vx/misc/ByteView.h"

#include <cstdint>

namespace vx::anim
{

// The values of one keypoint, or of a clip object's current state between two.
struct SKeyValues
{
    int32_t time = 0; // ms
    core::CVector2 position;
    float pathParameter = 0.0f;
    CCorners corners{};
    float angle = 0.0f;
    core::CColor color;
    uint32_t flags = 0;
    uint32_t controlFlags = 0;
    bool interpolate = false;

    // Keypoint `index` of an array of 72-byte keypoint records.
    static SKeyValues Read(const misc::CByteView& keypoints, uint32_t index);
    // Inline: the keyframe walk reads times several times per object and frame.
    static int32_t ReadTime(const misc::CByteView& keypoints, uint32_t index)
    {
        return keypoints.I32(uint64_t{index} * SKeypointLayout::Size + SKeypointLayout::TimeOffset);
    }
    // Writes the position, corners and angle into keypoint `index` of an array the caller owns.
    void WriteQuad(uint8_t* keypoints, uint32_t index) const;
};

// Interpolation factors above EndOfSegment count as the segment's end, below StartOfSegment as its start.
inline constexpr float EndOfSegment = 0.999f;
inline constexpr float StartOfSegment = 0.001f;

// p + (q - p) * f for geometry and colour (colour components truncated and held to int16); flags and
// control flags switch at the segment's ends. The path parameter is p's.
SKeyValues Interpolate(const SKeyValues& p, const SKeyValues& q, float f);

} // namespace vx::anim
