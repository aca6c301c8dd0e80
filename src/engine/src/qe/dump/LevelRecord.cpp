/*
 * Reads a level out of a section's bytes: OfSection cuts off the section header, and each getter
 * then decodes its field straight from that view.
 */
#include "qe/dump/LevelRecord.h"

#include "qe/dump/IdImage.h"

namespace qe
{

CLevelRecord CLevelRecord::OfSection(const vx::misc::CByteView& section)
{
    // Length counts the section header too, so it is subtracted.
    return CLevelRecord(section.Part(layout::section::HeaderSize,
                                     uint64_t{section.U32(layout::section::Length)} - layout::section::HeaderSize));
}

vx::IdString CLevelRecord::GetId() const
{
    return ReadIdImage(m_Bytes, layout::level::Id);
}

std::string_view CLevelRecord::GetPackages() const
{
    return ImageText(m_Bytes, layout::level::Packages);
}

CSceneRecord CLevelRecord::GetFirstScene() const
{
    return CSceneRecord(m_Bytes.Part(layout::level::HeaderSize, GetSize() - uint64_t{layout::level::HeaderSize}));
}

} // namespace qe
