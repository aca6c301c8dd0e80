/*
 * Decodes a scene's header words on demand from fixed offsets in its byte view, and leads on to
 * its objects through GetFirstObject and to the following scene through Next.
 */
#pragma once

#include "qe/dump/LevelLayout.h"
#include "qe/dump/ObjectRecord.h"
#include "vx/misc/ByteView.h"
#include "vx/misc/String.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace qe
{

// A view of one scene record that the level walk accepted, from its start to the end of its level.
class CSceneRecord
{
public:
    CSceneRecord() = default;
    explicit CSceneRecord(const vx::misc::CByteView& bytes) : m_Bytes(bytes) {}

    const vx::misc::CByteView& Bytes() const { return m_Bytes; }

    vx::IdString GetId() const;
    bool IdEquals(const vx::IdString& id) const;
    std::string_view GetPackages() const;
    uint64_t GetGuid() const { return m_Bytes.U64(layout::scene::Guid); }
    uint32_t GetFlags() const { return m_Bytes.U32(layout::scene::Flags); }
    // The stored word is reinterpreted as signed: 0xFFFFFFFF reads as -1.
    int32_t GetWidth() const { return static_cast<int32_t>(m_Bytes.U32(layout::scene::Width)); }
    int32_t GetHeight() const { return static_cast<int32_t>(m_Bytes.U32(layout::scene::Height)); }
    std::array<int32_t, 4> GetWorkArea() const;
    uint32_t GetObjectCount() const { return m_Bytes.U32(layout::scene::ObjectCount); }
    uint32_t GetSize() const { return m_Bytes.U32(layout::scene::Size); }

    CObjectRecord GetFirstObject() const;
    // Steps by the size word: a size of 500 puts the next scene at byte 500 of this view. The last
    // scene is not detected here, so callers must count.
    CSceneRecord Next() const { return CSceneRecord(m_Bytes.From(GetSize())); }

private:
    vx::misc::CByteView m_Bytes;
};

} // namespace qe
