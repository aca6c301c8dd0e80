#pragma once

#include "vx/anim/ClipBlock.h"
#include "vx/anim/KeyValues.h"
#include "vx/anim/Quad.h"
#include "vx/core/Color.h"
#include "vx/misc/ByteView.h"

#include <cstdint>
#include <memory>

namespace vx::anim
{

// One object record of a validated clip block, and a share of the block that keeps it alive.
class CClipRecord
{
public:
    CClipRecord(std::shared_ptr<const uint8_t[]> block, uint64_t offset, uint32_t size)
        : m_Block(std::move(block)), m_Bytes(m_Block.get() + offset, size)
    {
    }

    const misc::CByteView& Bytes() const { return m_Bytes; }
    const std::shared_ptr<const uint8_t[]>& Block() const { return m_Block; }

    uint32_t GetKind() const { return m_Bytes.U32(SClipRecordLayout::KindOffset); }
    // An identifier record at an offset of the record (the empty identifier when unreadable).
    IdString ReadId(uint32_t offset) const;
    IdString GetId() const { return ReadId(SClipRecordLayout::IdOffset); }
    IdString GetPathId() const { return ReadId(SClipRecordLayout::PathIdOffset); }

    core::CVector2 ReadPoint(uint32_t offset) const { return {m_Bytes.F32(offset), m_Bytes.F32(offset + 4)}; }
    core::CColor ReadColor(uint32_t offset) const;
    CCorners GetCorners() const;
    float GetAngle() const { return m_Bytes.F32(SClipRecordLayout::AngleOffset); }
    uint32_t GetFlags() const { return m_Bytes.U32(SClipRecordLayout::FlagsOffset); }
    uint32_t GetUserFlags() const { return m_Bytes.U32(SClipRecordLayout::UserFlagsOffset); }
    int32_t GetPlayMode() const { return m_Bytes.I32(SClipRecordLayout::PlayModeOffset); }
    int32_t GetDirection() const { return m_Bytes.I32(SClipRecordLayout::DirectionOffset); }
    bool Snaps() const { return m_Bytes.U8(SClipRecordLayout::SnapOffset) == 1; }
    bool IsAdditive() const { return m_Bytes.U8(SClipRecordLayout::AdditiveOffset) != 0; }
    bool IsVisible() const { return m_Bytes.U8(SClipRecordLayout::VisibleOffset) == 1; }

    uint32_t GetKeypointCount() const { return m_Bytes.U8(SClipRecordLayout::KeypointCountOffset); }
    uint32_t GetSoundPointCount() const { return m_Bytes.U8(SClipRecordLayout::SoundPointCountOffset); }
    uint32_t GetNamedKeypointCount() const { return m_Bytes.U8(SClipRecordLayout::NamedKeypointCountOffset); }
    // The 72-byte keypoint records.
    misc::CByteView GetKeypoints() const;
    // Sound point or named keypoint i, counted over both arrays (sound points first).
    int32_t GetKeyNameKey(uint32_t index) const;
    IdString GetKeyName(uint32_t index) const;

private:
    uint64_t KeyNameOffset(uint32_t index) const;

    std::shared_ptr<const uint8_t[]> m_Block;
    misc::CByteView m_Bytes;
};

} // namespace vx::anim
