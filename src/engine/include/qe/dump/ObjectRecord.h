#pragma once

#include "qe/dump/LevelLayout.h"
#include "vx/core/Color.h"
#include "vx/core/Vector2.h"
#include "vx/misc/ByteView.h"
#include "vx/misc/String.h"

#include <cstdint>
#include <string_view>

namespace qe
{

// The data of an image, clip or video record: the asset, its colour and its placement (centre, full size,
// radians), and the words each kind adds.
struct SVisualData
{
    vx::IdString assetId;
    vx::core::CColor color;
    vx::core::CVector2 offset;
    vx::core::CVector2 size;
    float angle = 0.0f;
    bool flipH = false;
    bool flipV = false;
    bool useAlpha = false; // clip
    bool animated = false; // clip
    bool autoPlay = false; // video
    bool loop = false;     // video
};

struct SAreaData
{
    vx::core::CVector2 offset;
    vx::core::CVector2 size;
    float angle = 0.0f;
    uint32_t pointCount = 0;
};

// A view of one object record of a level dump that the level walk accepted: it reads in place, from the
// record's start to the end of the record that contains it. An empty view stands for an object built in
// code (empty id, guid 0).
class CObjectRecord
{
public:
    CObjectRecord() = default;
    explicit CObjectRecord(const vx::misc::CByteView& bytes) : m_Bytes(bytes) {}

    bool IsEmpty() const { return m_Bytes.Size() == 0; }
    const vx::misc::CByteView& Bytes() const { return m_Bytes; }

    vx::IdString GetId() const;
    bool IdEquals(const vx::IdString& id) const;
    vx::IdString GetClassName() const;
    uint32_t GetFlags() const { return m_Bytes.U32(layout::object::Flags); }
    uint64_t GetGuid() const { return m_Bytes.U64(layout::object::Guid); }
    layout::RecordType GetType() const { return layout::RecordType(m_Bytes.U32(layout::object::Type)); }
    uint32_t GetPropertyCount() const { return m_Bytes.U32(layout::object::PropertyCount); }
    vx::IdString GetPropertyKey(uint32_t index) const;
    vx::IdString GetPropertyValue(uint32_t index) const;
    // The value of the first property whose key is exactly the key; false when there is none.
    bool FindProperty(const vx::IdString& key, vx::IdString& value) const;
    // The label up to its first NUL; empty without one.
    std::string_view GetLabel() const;

    SVisualData GetImageData() const;
    SVisualData GetClipData() const;
    SVisualData GetVideoData() const;
    SAreaData GetAreaData() const;
    vx::core::CVector2 GetAreaPoint(uint32_t index) const;
    uint32_t GetChildCount() const { return m_Bytes.U32(DataOffset() + layout::group::ChildCount); }
    // The first child record of a group.
    CObjectRecord GetFirstChild() const;

    // Bytes from the record's start to the start of the record that follows it.
    uint64_t GetSize() const;
    // The record that follows this one in its container.
    CObjectRecord Next() const { return CObjectRecord(m_Bytes.From(GetSize())); }

private:
    uint64_t PropertyOffset(uint32_t index) const
    {
        return layout::object::HeadSize + uint64_t{index} * layout::property::Size;
    }
    // Where the type data starts: after the head, the properties and the label area.
    uint64_t DataOffset() const;
    float Float(uint64_t offset) const;

    vx::misc::CByteView m_Bytes;
};

} // namespace qe
