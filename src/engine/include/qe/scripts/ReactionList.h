#pragma once

#include "qe/scripts/CommandRecord.h"
#include "vx/misc/ByteView.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace qe::scripts
{

// The held-item reactions of an action or environment block, read in place: each names the item it answers
// (empty: nothing held) and may carry a command.
class CReactionList
{
public:
    struct SReaction
    {
        bool hasCommand;
        CCommandRecord command;
    };

    CReactionList() = default;
    // The count reactions at offset of the record.
    CReactionList(const vx::misc::CByteView& record, uint64_t offset, uint32_t count);

    bool IsEmpty() const { return m_Count == 0; }
    // The first reaction to the item, in record order; nothing when no reaction answers it.
    std::optional<SReaction> Find(std::string_view item) const;

private:
    vx::misc::CByteView m_Bytes;
    uint32_t m_Count = 0;
};

} // namespace qe::scripts
