#pragma once

#include "vx/misc/ByteView.h"
#include "vx/res/IdRecord.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vx::anim
{

// The flat clip description block, little-endian: a header, the object records back to back, then a
// zero word. Offsets are from the start of the header or of the record they belong to.
struct SClipBlockLayout
{
    static constexpr uint32_t SizeOffset = 0; // u32 total size, terminator included
    static constexpr uint32_t FlagsOffset = 4;
    static constexpr uint32_t RectOffset = 8; // f32 x, y, w, h of the design rectangle
    static constexpr uint32_t HeaderSize = 24;
    static constexpr uint32_t TerminatorSize = 4;
    static constexpr uint32_t MinBlockSize = HeaderSize + TerminatorSize;
    static constexpr uint32_t AbsoluteTransform = 1;
};

enum ClipRecordKind : uint32_t
{
    RecordPath = 1,
    RecordImage = 2,
    RecordParticle = 3,
    RecordClip = 4,
    RecordText = 5,
};

// The common part of every object record.
struct SClipRecordLayout
{
    static constexpr uint32_t SizeOffset = 0; // u32 record size, sub-records included
    static constexpr uint32_t KindOffset = 4;
    static constexpr uint32_t IdOffset = 8;
    static constexpr uint32_t PositionOffset = 104; // f32 x, y
    static constexpr uint32_t CornersOffset = 112;  // f32 x 8, ring order
    static constexpr uint32_t AngleOffset = 144;    // radians
    static constexpr uint32_t ColorOffset = 148;    // u16 r, g, b, a
    static constexpr uint32_t FlagsOffset = 156;    // mirror bits: 1 x, 2 y
    static constexpr uint32_t UserFlagsOffset = 160;
    static constexpr uint32_t PlayModeOffset = 164;  // i32: 0 once, 1 loop, 2 ping-pong
    static constexpr uint32_t DirectionOffset = 168; // i32: 0 forward, 1 backward
    static constexpr uint32_t PathIdOffset = 172;
    static constexpr uint32_t SnapOffset = 268;
    static constexpr uint32_t AdditiveOffset = 269;
    static constexpr uint32_t VisibleOffset = 270;
    static constexpr uint32_t KeypointCountOffset = 271;
    static constexpr uint32_t SoundPointCountOffset = 272;
    static constexpr uint32_t NamedKeypointCountOffset = 273;
    static constexpr uint32_t CommonSize = 276;
    static constexpr uint32_t MaxSubRecords = 255;
};

struct SImageRecordLayout
{
    static constexpr uint32_t ImageIdOffset = 276;
    static constexpr uint32_t Size = 372;
};

struct SNestedClipRecordLayout
{
    static constexpr uint32_t ClipIdOffset = 276;
    static constexpr uint32_t Size = 372;
};

struct SParticleRecordLayout
{
    static constexpr uint32_t ParticleIdOffset = 276;
    static constexpr uint32_t AdvanceTimeOffset = 372;
    static constexpr uint32_t FixedEmitterOffset = 376;
    static constexpr uint32_t ScaleOffset = 377;
    static constexpr uint32_t Size = 380;
};

struct STextRecordLayout
{
    static constexpr uint32_t FontIdOffset = 276;
    static constexpr uint32_t TextFlagsOffset = 372;
    static constexpr uint32_t BoxOffset = 376;
    static constexpr uint32_t BackgroundIdOffset = 392;
    static constexpr uint32_t BackgroundColorOffset = 488;
    static constexpr uint32_t InsetsOffset = 496;
    static constexpr uint32_t TextOffset = 512; // a vx::String<char, 56> record
    static constexpr uint32_t TextRecordSize = 64;
    static constexpr uint32_t TextCapacity = 56;
    static constexpr uint32_t Size = 576;
};

struct SPathRecordLayout
{
    static constexpr uint32_t ClosedOffset = 276;
    static constexpr uint32_t PointCountOffset = 277;
    static constexpr uint32_t PointsOffset = 280;
    static constexpr uint32_t PointSize = 24; // f32 x 2 each: leaving control, arriving control, anchor
    static constexpr uint32_t LeavingOffset = 0;
    static constexpr uint32_t ArrivingOffset = 8;
    static constexpr uint32_t AnchorOffset = 16;
};

struct SKeypointLayout
{
    static constexpr uint32_t TimeOffset = 0; // i32 ms
    static constexpr uint32_t PositionOffset = 4;
    static constexpr uint32_t PathParameterOffset = 12;
    static constexpr uint32_t CornersOffset = 16;
    static constexpr uint32_t AngleOffset = 48;
    static constexpr uint32_t ColorOffset = 52; // u16 r, g, b, a
    static constexpr uint32_t FlagsOffset = 60;
    static constexpr uint32_t ControlFlagsOffset = 64;
    static constexpr uint32_t InterpolateOffset = 68;
    static constexpr uint32_t Size = 72;
};

// Sound points and named keypoints share this layout.
struct SKeyNameLayout
{
    static constexpr uint32_t KeyOffset = 0; // i32 keypoint time, or -1
    static constexpr uint32_t NameOffset = 4;
    static constexpr uint32_t Size = 100;
};

static_assert(SClipBlockLayout::HeaderSize == 24);
static_assert(res::IdRecordSize == 96);
static_assert(SClipRecordLayout::CommonSize == 276 && SClipRecordLayout::PathIdOffset + res::IdRecordSize == 268);
static_assert(SImageRecordLayout::Size == SImageRecordLayout::ImageIdOffset + res::IdRecordSize);
static_assert(SNestedClipRecordLayout::Size == 372 && SParticleRecordLayout::Size == 380);
static_assert(STextRecordLayout::Size == 576 &&
              STextRecordLayout::TextOffset + STextRecordLayout::TextRecordSize == STextRecordLayout::Size);
static_assert(STextRecordLayout::TextRecordSize == 64 && STextRecordLayout::TextCapacity + 8 == 64);
static_assert(SPathRecordLayout::PointsOffset == 280 && SPathRecordLayout::PointSize == 24);
static_assert(SKeypointLayout::Size == 72 && SKeyNameLayout::Size == 100);
static_assert(SKeyNameLayout::NameOffset + res::IdRecordSize == SKeyNameLayout::Size);

// Where the kind part ends and the sub-records begin; 0 for a kind the block does not know.
uint32_t KindPartSize(uint32_t kind, uint32_t pathPoints);

// The first fault of a block, with the offset in the block of the field that shows it.
struct SClipBlockFault
{
    std::string text;
    uint64_t offset = 0;
};

// Checks what readers of the block rely on: the size word between the smallest block and the data's
// size; every record of a known kind whose size is its kind part plus its sub-records and that ends
// before the terminator; the zero word at exactly size - 4; readable identifier and text records; floats
// (positions, corners, angles, text boxes and insets, path points) that are finite.
std::optional<SClipBlockFault> ValidateClipBlock(const uint8_t* bytes, uint64_t size);

// "<fault> at <offset>".
std::string DescribeClipBlockFault(const SClipBlockFault& fault);

} // namespace vx::anim
