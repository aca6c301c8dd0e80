#pragma once

#include "qe/dump/LevelLayout.h"
#include "qe/dump/SceneRecord.h"
#include "vx/misc/ByteView.h"
#include "vx/misc/String.h"

#include <cstdint>
#include <string_view>

namespace qe
{

// A view of the level record of a level section that the level walk accepted.
class CLevelRecord
{
public:
    CLevelRecord() = default;
    explicit CLevelRecord(const vx::misc::CByteView& bytes) : m_Bytes(bytes) {}
    // The level record of a level section (past its header).
    static CLevelRecord OfSection(const vx::misc::CByteView& section);

    vx::IdString GetId() const;
    std::string_view GetPackages() const;
    uint32_t GetSceneCount() const { return m_Bytes.U32(layout::level::SceneCount); }
    uint32_t GetSize() const { return m_Bytes.U32(layout::level::Size); }
    CSceneRecord GetFirstScene() const;

private:
    vx::misc::CByteView m_Bytes;
};

} // namespace qe
