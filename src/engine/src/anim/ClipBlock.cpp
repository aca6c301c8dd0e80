/*
 * Checks that a clip block can be walked and read before its data is used. ValidateClipBlock
 * settles the block's size, then steps from record to record by their sizes until the zero word at
 * the end. Each record goes through ValidateRecord, which checks its size before its floats,
 * identifiers and text. The first fault ends the check and is returned with its offset; no value
 * means the block is valid. The walk in CClip::Load depends on these rules, so a change to the
 * layout has to be made in both places.
 */
#include "vx/anim/ClipBlock.h"

#include "vx/misc/String.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

namespace vx::anim
{
namespace
{

using misc::CByteView;

// Both arguments arrive as 64-bit values, so formats must print them with PRIu64. Arguments a
// format does not use are ignored, and text beyond 159 characters is cut.
SClipBlockFault Fault(uint64_t offset, const char* format, uint64_t a = 0, uint64_t b = 0)
{
    char text[160];
    std::snprintf(text, sizeof(text), format, a, b);
    return SClipBlockFault{text, offset};
}

// The identifier records a record of this kind holds, by offset from its start.
struct SIdFields
{
    // Only the first count entries are offsets; the rest are zero and must not be read.
    uint32_t offsets[3];
    uint32_t count;
};

SIdFields KindIds(uint32_t kind)
{
    switch (kind)
    {
    case RecordImage:
        return {{SImageRecordLayout::ImageIdOffset}, 1};
    case RecordClip:
        return {{SNestedClipRecordLayout::ClipIdOffset}, 1};
    case RecordParticle:
        return {{SParticleRecordLayout::ParticleIdOffset}, 1};
    case RecordText:
        return {{STextRecordLayout::FontIdOffset, STextRecordLayout::BackgroundIdOffset}, 2};
    // Paths land here as well: they hold no identifiers beyond the two that ValidateRecord checks
    // for every kind.
    default:
        return {{}, 0};
    }
}

// count adjacent floats from offset.
struct SFloatRun
{
    // Counted from the base given to CheckFloats, which is the start of a record, a path point or
    // a keypoint.
    uint32_t offset;
    uint32_t count;
};

// Two floats of position, eight of corners and one angle make 11.
constexpr SFloatRun s_CommonFloats{SClipRecordLayout::PositionOffset, 11}; // position, corners, angle
constexpr SFloatRun s_TextFloats[] = {{STextRecordLayout::BoxOffset, 4}, {STextRecordLayout::InsetsOffset, 4}};
constexpr SFloatRun s_PathPointFloats{0, SPathRecordLayout::PointSize / 4};
constexpr SFloatRun s_KeypointFloats{SKeypointLayout::PositionOffset, 12}; // position, path parameter, corners, angle
// The runs must end exactly where the colour begins. A field added to the layout then stops the
// build instead of leaving a float unchecked.
static_assert(SClipRecordLayout::PositionOffset + 4 * 11 == SClipRecordLayout::ColorOffset);
static_assert(SKeypointLayout::PositionOffset + 4 * 12 == SKeypointLayout::ColorOffset);

std::optional<SClipBlockFault> CheckFloats(const CByteView& block, uint64_t base, const SFloatRun& run)
{
    for (uint32_t i = 0; i < run.count; ++i)
    {
        // With a base of 100 and a run offset of 8, the third float is read at 116, and that is
        // the offset reported.
        const uint64_t offset = base + run.offset + 4 * i;
        if (!std::isfinite(block.F32(offset)))
            return Fault(offset, "float is not a finite number");
    }
    return std::nullopt;
}

// Every float of a record whose size was checked: positions, corners, angles, boxes and path points.
std::optional<SClipBlockFault> CheckRecordFloats(const CByteView& block, uint64_t at, uint32_t kind,
                                                 uint32_t points, uint32_t kindSize)
{
    if (auto fault = CheckFloats(block, at, s_CommonFloats))
        return fault;
    if (kind == RecordText)
    {
        for (const SFloatRun& run : s_TextFloats)
        {
            if (auto fault = CheckFloats(block, at, run))
                return fault;
        }
    }
    // Only path records have points; for other kinds the count is 0 and this offset is not used.
    const uint64_t firstPoint = at + SPathRecordLayout::PointsOffset;
    for (uint32_t i = 0; i < points; ++i)
    {
        if (auto fault = CheckFloats(block, firstPoint + uint64_t{i} * SPathRecordLayout::PointSize, s_PathPointFloats))
            return fault;
    }
    const uint32_t keypoints = block.U8(at + SClipRecordLayout::KeypointCountOffset);
    for (uint32_t i = 0; i < keypoints; ++i)
    {
        // Keypoints lie directly behind the kind's own part, hence kindSize and not the common
        // size.
        if (auto fault = CheckFloats(block, at + kindSize + uint64_t{i} * SKeypointLayout::Size, s_KeypointFloats))
            return fault;
    }
    return std::nullopt;
}

bool IsIdReadable(const CByteView& block, uint64_t offset)
{
    // Only whether the record can be read matters here; the id itself is dropped.
    IdString id;
    return res::ReadIdRecord(block, offset, id);
}

std::optional<SClipBlockFault> ValidateRecord(const CByteView& block, uint64_t at, uint64_t end)
{
    using L = SClipRecordLayout;
    // The caller ensures that at lies before end, so the subtraction cannot wrap. The common head
    // must fit before its fields are read.
    if (end - at < L::CommonSize)
        return Fault(at, "record head of %" PRIu64 " bytes is cut by the terminator", end - at);
    const uint32_t size = block.U32(at + L::SizeOffset);
    const uint32_t kind = block.U32(at + L::KindOffset);
    const uint32_t points = kind == RecordPath ? block.U8(at + SPathRecordLayout::PointCountOffset) : 0;
    const uint32_t kindSize = KindPartSize(kind, points);
    if (kindSize == 0)
        return Fault(at + L::KindOffset, "record kind %" PRIu64 " is unknown", kind);
    // The size follows from the counts: 2 keypoints, 1 sound point and 3 named keypoints need the
    // kind's part, 2 keypoint sizes and 4 name sizes. The counts are single bytes and the sum is
    // 64 bits wide, so it cannot overflow.
    const uint64_t expected = uint64_t{kindSize} + uint64_t{SKeypointLayout::Size} * block.U8(at + L::KeypointCountOffset) +
                              uint64_t{SKeyNameLayout::Size} * (block.U8(at + L::SoundPointCountOffset) +
                                                                block.U8(at + L::NamedKeypointCountOffset));
    if (size != expected)
        return Fault(at, "record size %" PRIu64 " is not the %" PRIu64 " of its kind and sub-records", size,
                     expected);
    // Has to come before the content checks, which read up to the record's full size. Comparing
    // with the space left avoids adding to the offset.
    if (size > end - at)
        return Fault(at, "record of %" PRIu64 " bytes passes the terminator", size);
    if (auto fault = CheckRecordFloats(block, at, kind, points, kindSize))
        return fault;

    const uint32_t common[] = {L::IdOffset, L::PathIdOffset};
    const SIdFields own = KindIds(kind);
    for (const uint32_t offset : common)
    {
        if (!IsIdReadable(block, at + offset))
            return Fault(at + offset, "identifier record is not readable");
    }
    for (uint32_t i = 0; i < own.count; ++i)
    {
        if (!IsIdReadable(block, at + own.offsets[i]))
            return Fault(at + own.offsets[i], "identifier record is not readable");
    }
    if (kind == RecordText)
    {
        const uint64_t text = at + STextRecordLayout::TextOffset;
        String<char, STextRecordLayout::TextCapacity> record;
        if (!record.ReadRecord(block.Data() + text, STextRecordLayout::TextRecordSize))
            return Fault(text, "text record is not readable");
    }
    // Sound points and named keypoints use the same entry size and follow each other, so one loop
    // covers both. It ends exactly at the record's end because the size was matched with the
    // counts above.
    const uint64_t names = at + kindSize + uint64_t{SKeypointLayout::Size} * block.U8(at + L::KeypointCountOffset);
    for (uint64_t name = names; name < at + size; name += SKeyNameLayout::Size)
    {
        if (!IsIdReadable(block, name + SKeyNameLayout::NameOffset))
            return Fault(name + SKeyNameLayout::NameOffset, "identifier record is not readable");
    }
    return std::nullopt;
}

} // namespace

// The size of a record without its keypoints and names; only paths depend on pathPoints. Zero
// stands for an unknown kind, which ValidateRecord turns into a fault.
uint32_t KindPartSize(uint32_t kind, uint32_t pathPoints)
{
    switch (kind)
    {
    case RecordPath:
        return SPathRecordLayout::PointsOffset + SPathRecordLayout::PointSize * pathPoints;
    case RecordImage:
        return SImageRecordLayout::Size;
    case RecordParticle:
        return SParticleRecordLayout::Size;
    case RecordClip:
        return SNestedClipRecordLayout::Size;
    case RecordText:
        return STextRecordLayout::Size;
    default:
        return 0;
    }
}

std::optional<SClipBlockFault> ValidateClipBlock(const uint8_t* bytes, uint64_t size)
{
    const CByteView data(bytes, size);
    if (!data.Contains(0, SClipBlockLayout::MinBlockSize))
        return Fault(0, "data of %" PRIu64 " bytes is shorter than the smallest block", size);
    const uint32_t blockSize = data.U32(SClipBlockLayout::SizeOffset);
    if (blockSize < SClipBlockLayout::MinBlockSize)
        return Fault(SClipBlockLayout::SizeOffset, "block size %" PRIu64 " is below the smallest block",
                     blockSize);
    // The data may be longer than the block; what follows the block is not looked at.
    if (blockSize > size)
        return Fault(SClipBlockLayout::SizeOffset, "block size %" PRIu64 " passes the data's %" PRIu64 " bytes",
                     blockSize, size);

    const CByteView block(bytes, blockSize);
    // The offset of the terminator, which no record may reach into.
    const uint64_t end = blockSize - SClipBlockLayout::TerminatorSize;
    uint64_t at = SClipBlockLayout::HeaderSize;
    while (at < end && block.U32(at + SClipRecordLayout::SizeOffset) != 0)
    {
        if (auto fault = ValidateRecord(block, at, end))
            return fault;
        // Always moves forward and never past end: the loop stops on a zero size, and
        // ValidateRecord has refused a record larger than the space left.
        at += block.U32(at + SClipRecordLayout::SizeOffset);
    }
    // Here a zero size word came too early, with bytes between it and the terminator that a reader
    // would never reach.
    if (at != end)
        return Fault(at, "terminator is not the block's last word");
    // The loop stops at end without reading that word. Load stops only at a zero, so any other
    // value would send it past the block.
    if (block.U32(end) != 0)
        return Fault(end, "block does not end with a zero word");
    return std::nullopt;
}

std::string DescribeClipBlockFault(const SClipBlockFault& fault)
{
    // For example "float is not a finite number at 116".
    return fault.text + " at " + std::to_string(fault.offset);
}

} // namespace vx::anim
