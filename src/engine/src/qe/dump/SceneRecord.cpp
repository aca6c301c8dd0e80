/*
 * Reads a scene's header fields in place and hands the bytes behind the header to the first object
 * record.
 */
#include "qe/dump/SceneRecord.h"

#include "qe/dump/IdImage.h"

namespace qe
{

vx::IdString CSceneRecord::GetId() const
{
    return ReadIdImage(m_Bytes, layout::scene::Id);
}

bool CSceneRecord::IdEquals(const vx::IdString& id) const
{
    return IdImageEquals(m_Bytes, layout::scene::Id, id);
}

std::string_view CSceneRecord::GetPackages() const
{
    return ImageText(m_Bytes, layout::scene::Packages);
}

// Four consecutive little-endian words, read as signed so that negative coordinates survive: a
// stored 0xFFFFFFFF becomes -1.
std::array<int32_t, 4> CSceneRecord::GetWorkArea() const
{
    std::array<int32_t, 4> area{};
    for (uint32_t i = 0; i < area.size(); ++i)
        area[i] = static_cast<int32_t>(m_Bytes.U32(layout::scene::WorkArea + 4 * i));
    return area;
}

CObjectRecord CSceneRecord::GetFirstObject() const
{
    return CObjectRecord(m_Bytes.Part(layout::scene::HeaderSize, GetSize() - uint64_t{layout::scene::HeaderSize}));
}

} // namespace qe
