#include "vx/anim/Clip.h"

#include "vx/anim/ClipsFactory.h"
#include "vx/anim/ClipsXml.h"

#include <cstring>

namespace vx::anim
{

bool CClip::Load(const IdString& assetId)
{
    const uint8_t* block = CClipsFactory::Instance()->GetClip(assetId);
    if (!block)
        return false;
    // The factory checked that the block holds at least the header and its terminating word.
    std::memcpy(&m_Flags, block + SClipBlockLayout::FlagsOffset, sizeof(m_Flags));
    std::memcpy(m_Rect, block + SClipBlockLayout::RectOffset, sizeof(m_Rect));
    return true;
}

res::Result CClip::CollectDependencies(std::vector<IdString>&, const IdString&) const
{
    return res::ResOk;
}

} // namespace vx::anim
