/*
 * Searches a packed list of reaction records for the one that belongs to a given item.
 */
#include "qe/scripts/ReactionList.h"

#include "qe/dump/IdImage.h"
#include "qe/dump/ScriptLayout.h"

namespace qe::scripts
{

namespace reaction = layout::script::reaction;

CReactionList::CReactionList(const vx::misc::CByteView& record, uint64_t offset, uint32_t count)
    : m_Bytes(record.From(offset)), m_Count(count)
{
}

std::optional<CReactionList::SReaction> CReactionList::Find(std::string_view item) const
{
    vx::misc::CByteView at = m_Bytes;
    // Records vary in length, so each one's own size field leads to the next. The first match
    // wins.
    for (uint32_t i = 0; i < m_Count; ++i, at = at.From(at.U32(reaction::Size)))
        if (ImageText(at, reaction::ActiveObject) == item)
            return SReaction{at.U32(reaction::HasCommand) == 1,
                             CCommandRecord(at.From(reaction::CommandAt(at)))};
    return std::nullopt;
}

} // namespace qe::scripts
