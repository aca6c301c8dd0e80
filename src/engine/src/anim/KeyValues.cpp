/*
 * Converts keypoint records between their packed byte form and SKeyValues, and blends two
 * keypoints into the values between them. Read decodes a whole record, while WriteQuad puts back
 * only position, corners and angle. Interpolate mixes the numeric fields linearly but switches the
 * flags at thresholds.
 */
#include "vx/anim/KeyValues.h"

#include "vx/misc/FloatToInt.h"

#include <bit>

namespace vx::anim
{
namespace
{

float Lerp(float p, float q, float f)
{
    // A factor outside 0 to 1 extrapolates: from 10 to 20, 0.25 gives 12.5 and 1.5 gives 25.
    return p + (q - p) * f;
}

// Extrapolated components saturate instead of wrapping.
int16_t LerpComponent(int16_t p, int16_t q, float f)
{
    // From 30000 to 32000 a factor of 2 gives 34000, which is held at 32767.
    return misc::SaturateToInt16(Lerp(static_cast<float>(p), static_cast<float>(q), f), 0);
}

core::CVector2 ReadPoint(const misc::CByteView& bytes, uint64_t offset)
{
    // A point takes eight bytes, X before Y, hence the stride of 8 between corners in ReadFields
    // and WriteQuad.
    return {bytes.F32(offset), bytes.F32(offset + 4)};
}

void WriteFloat(uint8_t* out, float value)
{
    misc::WriteLeU32(out, std::bit_cast<uint32_t>(value));
}

void WritePoint(uint8_t* out, const core::CVector2& point)
{
    WriteFloat(out, point.X);
    WriteFloat(out + 4, point.Y);
}

// Inlined at both calls in Read: over a view of exactly one record every offset is a constant inside it,
// so the field checks fold away.
[[gnu::always_inline]] inline SKeyValues ReadFields(const misc::CByteView& k)
{
    using K = SKeypointLayout;
    SKeyValues values;
    values.time = k.I32(K::TimeOffset);
    values.position = ReadPoint(k, K::PositionOffset);
    values.pathParameter = k.F32(K::PathParameterOffset);
    for (uint32_t i = 0; i < values.corners.size(); ++i)
        values.corners[i] = ReadPoint(k, K::CornersOffset + 8 * i);
    values.angle = k.F32(K::AngleOffset);
    // Colour components are signed, so the stored bits 0xFFFF mean -1 and not 65535.
    values.color = core::CColor(static_cast<int16_t>(k.U16(K::ColorOffset)), static_cast<int16_t>(k.U16(K::ColorOffset + 2)),
                                    static_cast<int16_t>(k.U16(K::ColorOffset + 4)), static_cast<int16_t>(k.U16(K::ColorOffset + 6)));
    values.flags = k.U32(K::FlagsOffset);
    values.controlFlags = k.U32(K::ControlFlagsOffset);
    values.interpolate = k.U8(K::InterpolateOffset) != 0;
    return values;
}

} // namespace

SKeyValues SKeyValues::Read(const misc::CByteView& keypoints, uint32_t index)
{
    using K = SKeypointLayout;
    // The index is widened before the multiplication so that a large one does not wrap at 32 bits.
    const misc::CByteView k = keypoints.From(uint64_t{index} * K::Size);
    // A record cut short by the end of the data reads its missing fields as 0.
    return k.Size() >= K::Size ? ReadFields(misc::CByteView(k.Data(), K::Size)) : ReadFields(k);
}

void SKeyValues::WriteQuad(uint8_t* keypoints, uint32_t index) const
{
    using K = SKeypointLayout;
    // Nothing here checks the length: the buffer must already hold the complete record at this
    // index. Bytes of the fields not written below keep their values.
    uint8_t* k = keypoints + uint64_t{index} * K::Size;
    WritePoint(k + K::PositionOffset, position);
    for (uint32_t i = 0; i < corners.size(); ++i)
        WritePoint(k + K::CornersOffset + 8 * i, corners[i]);
    WriteFloat(k + K::AngleOffset, angle);
}

SKeyValues Interpolate(const SKeyValues& p, const SKeyValues& q, float f)
{
    // Starting from p supplies the fields that are not blended here: time, interpolate and
    // pathParameter. CClipObject::Between replaces the last of these when the clip has a path.
    SKeyValues result = p;
    result.position = {Lerp(p.position.X, q.position.X, f), Lerp(p.position.Y, q.position.Y, f)};
    for (size_t i = 0; i < result.corners.size(); ++i)
        result.corners[i] = {Lerp(p.corners[i].X, q.corners[i].X, f), Lerp(p.corners[i].Y, q.corners[i].Y, f)};
    result.angle = Lerp(p.angle, q.angle, f);
    result.color = core::CColor(LerpComponent(p.color.r, q.color.r, f), LerpComponent(p.color.g, q.color.g, f),
                                    LerpComponent(p.color.b, q.color.b, f), LerpComponent(p.color.a, q.color.a, f));
    // Flags are bits and cannot be mixed, so those of p hold until f passes EndOfSegment.
    result.flags = f > EndOfSegment ? q.flags : p.flags;
    // Control flags act only at their keypoint.
    result.controlFlags = f > EndOfSegment ? q.controlFlags : (f < StartOfSegment ? p.controlFlags : 0);
    return result;
}

} // namespace vx::anim
