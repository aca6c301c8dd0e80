/*
 * Reads the fields of a clip record straight from its bytes. The kind part comes first, its size
 * depending on the kind and a path's point count, then the keypoints, then the key names, so each
 * later offset is worked out from the parts before it.
 */
#include "vx/anim/ClipRecord.h"

#include "vx/res/IdRecord.h"

#include <algorithm>

namespace vx::anim
{

IdString CClipRecord::ReadId(uint32_t offset) const
{
    IdString id;
    res::ReadIdRecord(m_Bytes, offset, id);
    return id;
}

core::CColor CClipRecord::ReadColor(uint32_t offset) const
{
    const auto component = [&](uint32_t i) { return static_cast<int16_t>(m_Bytes.U16(offset + 2 * i)); };
    return core::CColor(component(0), component(1), component(2), component(3));
}

CCorners CClipRecord::GetCorners() const
{
    CCorners corners;
    for (uint32_t i = 0; i < corners.size(); ++i)
        corners[i] = ReadPoint(SClipRecordLayout::CornersOffset + 8 * i);
    return corners;
}

misc::CByteView CClipRecord::GetKeypoints() const
{
    const uint32_t kind = GetKind();
    const uint32_t points = kind == RecordPath ? m_Bytes.U8(SPathRecordLayout::PointCountOffset) : 0;
    const misc::CByteView from = m_Bytes.From(KindPartSize(kind, points));
    // Capped at the bytes present, so a count larger than the data gives a shorter view. The
    // product is taken in 64 bits.
    return misc::CByteView(from.Data(), std::min<uint64_t>(from.Size(), uint64_t{SKeypointLayout::Size} * GetKeypointCount()));
}

uint64_t CClipRecord::KeyNameOffset(uint32_t index) const
{
    const misc::CByteView keypoints = GetKeypoints();
    // The names start where the keypoint view ends, sound points and named keypoints sharing one
    // index.
    return static_cast<uint64_t>(keypoints.Data() - m_Bytes.Data()) + keypoints.Size() + uint64_t{SKeyNameLayout::Size} * index;
}

int32_t CClipRecord::GetKeyNameKey(uint32_t index) const
{
    return m_Bytes.I32(KeyNameOffset(index) + SKeyNameLayout::KeyOffset);
}

IdString CClipRecord::GetKeyName(uint32_t index) const
{
    return ReadId(static_cast<uint32_t>(KeyNameOffset(index) + SKeyNameLayout::NameOffset));
}

} // namespace vx::anim
