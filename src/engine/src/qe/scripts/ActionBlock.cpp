/*
 * Runs a script step that waits for the player to use the right item on the right object.
 * Completed blocks feed two input sets, and once both are full and nothing else holds the step
 * back, it is announced to the hints and markers. A correct click then starts the main command,
 * whose end completes the block and informs its listeners. Clicks at the wrong moment or with
 * another item may start a command too, but those leave the block uncompleted.
 */
#include "qe/scripts/ActionBlock.h"

#include "qe/dump/ScriptLayout.h"
#include "qe/scripts/SceneScript.h"

namespace qe::scripts
{

namespace action = layout::script::action;

namespace
{

// The offset just past the command record at offset.
uint64_t After(const vx::misc::CByteView& record, uint64_t offset)
{
    // Each command record holds its own full size, so the next one is found by adding it.
    return offset + record.U32(offset + layout::script::command::Size);
}

// Where the correct command, the incorrect one and the reactions begin.
struct SCommandOffsets
{
    uint64_t correct;
    uint64_t incorrect;
    uint64_t reactions;
};

SCommandOffsets CommandOffsets(const vx::misc::CByteView& record)
{
    const uint32_t flags = record.U32(action::Flags);
    SCommandOffsets offsets{};
    offsets.correct = action::CommandsAt(record);
    // An absent command takes no room, so the next part begins at the same offset. With commands
    // at 40 and sizes of 16 and 24, the three offsets are 40, 56 and 80; without the correct
    // command they are 40, 40 and 64.
    offsets.incorrect = (flags & action::HasCorrect) != 0 ? After(record, offsets.correct) : offsets.correct;
    offsets.reactions =
        (flags & action::HasIncorrect) != 0 ? After(record, offsets.incorrect) : offsets.incorrect;
    return offsets;
}

} // namespace

CActionBlock::CActionBlock(CSceneScript& script, const vx::misc::CByteView& record)
    : CBlockBase(script, record),
      m_Condition(InputSetAt(action::ConditionsAt(record), record.U32(action::ConditionCount))),
      m_Unblock(InputSetAt(action::UnblocksAt(record), record.U32(action::UnblockCount))),
      m_Reactions(record, CommandOffsets(record).reactions, record.U32(action::ReactionCount))
{
    // The base keeps pointers to these members for matching inputs, so they must live as long as
    // the block.
    SetInputSets({&m_Unblock, &m_Condition});
}

bool CActionBlock::HasCorrect() const
{
    return (GetRecord().U32(action::Flags) & action::HasCorrect) != 0;
}

bool CActionBlock::HasIncorrect() const
{
    return (GetRecord().U32(action::Flags) & action::HasIncorrect) != 0;
}

std::string_view CActionBlock::GetObjectId() const
{
    return TextAt(action::Object);
}

std::string_view CActionBlock::GetActiveObject() const
{
    return TextAt(action::ActiveObject);
}

bool CActionBlock::IsAvailable() const
{
    return m_Condition.IsComplete() && m_Unblock.IsComplete() && !HasCommand() && !m_Activated && IsClear();
}

void CActionBlock::MarkAvailable()
{
    GetSceneScript().GetHints().AddAction(*this);
    GetSceneScript().GetMarkers().SetAvailable(*this, FindObjectAt(action::Object));
}

void CActionBlock::MarkUnavailable()
{
    GetSceneScript().GetHints().RemoveAction(*this);
    GetSceneScript().GetMarkers().SetUnavailable(*this, FindObjectAt(action::Object));
}

void CActionBlock::ShowAvailability()
{
    if (IsAvailable())
        MarkAvailable();
    else
        MarkUnavailable();
}

void CActionBlock::Start()
{
    ShowAvailability();
}

void CActionBlock::Reset()
{
    m_Condition.Clear();
    m_Unblock.Clear();
    SetFlag(FlagDone, false);
    // A command still running is not stopped here, but with this cleared its end no longer
    // completes the block.
    m_Activated = false;
    ShowAvailability();
}

void CActionBlock::OnInput(const CBlockBase& block)
{
    // Every input is offered to both sets, as either may expect it.
    m_Unblock.Add(block.GetGuid());
    m_Condition.Add(block.GetGuid());
    if (IsAvailable())
        MarkAvailable();
}

void CActionBlock::Block()
{
    // Asked before the flag is set, so the answer is for the block as it was and existing marks
    // are taken down.
    if (IsAvailable())
        MarkUnavailable();
    SetFlag(FlagBlocked, true);
}

void CActionBlock::Unblock()
{
    SetFlag(FlagBlocked, false);
    if (IsAvailable())
        MarkAvailable();
}

void CActionBlock::Activate()
{
    // RunCommand is used rather than StartCommand because m_Activated must be set before
    // CheckCommand: a command that is done at once would otherwise end without completing the
    // block.
    if (!HasCorrect() || !RunCommand(CommandAt(CommandOffsets(GetRecord()).correct)))
        return;
    m_Activated = true;
    CheckCommand();
}

void CActionBlock::CheckCommand()
{
    if (!IsCommandDone())
        return;
    EndCommand(
        [this]
        {
            // Wrong-moment and reaction commands end through here as well, with m_Activated false,
            // and must not complete the block.
            if (!m_Activated)
                return;
            // Set before Complete, so listeners called from there find this block already done.
            SetFlag(FlagDone, true);
            Complete();
        });
}

bool CActionBlock::OnCorrectClick(std::string_view objectId, std::string_view item, bool act)
{
    // With act false this only answers whether the click would count, and changes nothing.
    if (objectId != GetObjectId() || !HasCorrect() || !IsAvailable() || item != GetActiveObject())
        return false;
    if (act)
    {
        // The marks go first, since Activate may run right through to the listeners.
        MarkUnavailable();
        Activate();
    }
    return true;
}

bool CActionBlock::OnWrongMoment(std::string_view objectId, std::string_view item, bool act)
{
    // The unblocking inputs have arrived but the conditions have not: the right item, used too
    // early.
    const bool wrongMoment = objectId == GetObjectId() && !m_Condition.IsComplete() &&
                             m_Unblock.IsComplete() && !HasCommand() && !m_Activated &&
                             !HasFlag(FlagBlocked) && HasIncorrect() && item == GetActiveObject();
    if (wrongMoment && act)
        StartCommand(CommandAt(CommandOffsets(GetRecord()).incorrect));
    return wrongMoment;
}

bool CActionBlock::OnReaction(std::string_view objectId, std::string_view item, bool act)
{
    // The active item is left to the two handlers above. The conditions are not consulted, so
    // reactions work both before and after they are met.
    if (m_Reactions.IsEmpty() || !m_Unblock.IsComplete() || HasCommand() || m_Activated ||
        HasFlag(FlagBlocked) || objectId != GetObjectId() || item == GetActiveObject())
        return false;
    return TakeReaction(m_Reactions, item, act);
}

} // namespace qe::scripts
