/*
 * Gives script blocks their common machinery: reading fields from the record, running one command
 * at a time, and passing completion on. A command is created by RunCommand, driven by Update and
 * checked through CheckCommand, where each kind of block decides what its end means. Complete then
 * hands the block to its listeners, whose inputs may start further commands.
 */
#include "qe/scripts/BlockBase.h"

#include "qe/Scene.h"
#include "qe/dump/IdImage.h"
#include "qe/dump/ScriptLayout.h"
#include "qe/scripts/CommandRegistry.h"
#include "qe/scripts/LevelScript.h"
#include "qe/scripts/ReactionList.h"
#include "qe/scripts/SceneScript.h"
#include "vx/misc/Log.h"

#include <algorithm>
#include <optional>
#include <string>

namespace qe::scripts
{

namespace block = layout::script::block;

namespace
{
constexpr char ScriptLog[] = "script";
}

CBlockBase::CBlockBase(CSceneScript& script, const vx::misc::CByteView& record)
    : m_SceneScript(script), m_Record(record)
{
}

CBlockBase::~CBlockBase() = default;

void CBlockBase::Update()
{
    if (!m_Command)
        return;
    m_Command->Update();
    // Checked right after the update, so a finished command is noticed in the same pass.
    CheckCommand();
}

bool CBlockBase::HasInput(const CBlockBase& block) const
{
    const uint64_t guid = block.GetGuid();
    return std::any_of(m_InputSets.begin(), m_InputSets.end(),
                       [guid](const CInputSet* set) { return set->Contains(guid); });
}

void CBlockBase::Complete()
{
    // Listeners are called directly, so a chain of blocks can advance within this one call.
    for (CBlockBase* listener : m_Listeners)
        listener->OnInput(*this);
    const std::string id(GetId());
    VX_LOG(ScriptLog, vx::misc::LogError, "block '%s' complete", id.c_str());
}

uint64_t CBlockBase::GetGuid() const
{
    return m_Record.U64(block::Guid);
}

std::string_view CBlockBase::GetId() const
{
    return ImageText(m_Record, block::Id);
}

CLevelScript& CBlockBase::GetLevelScript() const
{
    return m_SceneScript.GetLevelScript();
}

CScene& CBlockBase::GetScene() const
{
    return m_SceneScript.GetScene();
}

CSceneObject* CBlockBase::FindObjectAt(uint64_t offset) const
{
    return GetScene().FindObject(vx::IdString(TextAt(offset)));
}

std::string_view CBlockBase::TextAt(uint64_t offset) const
{
    return ImageText(m_Record, offset);
}

CCommandRecord CBlockBase::CommandAt(uint64_t offset) const
{
    // The offset counts from the start of this block's record.
    return CCommandRecord(m_Record.From(offset));
}

bool CBlockBase::RunCommand(const CCommandRecord& record, bool counted)
{
    // A developer marker may activate a block whose command still runs: that one ends without its effect.
    if (m_Command)
        EndCommand();
    // The old command has to be gone by now, as this assignment replaces it. A null result means
    // that nothing runs and the level's count stays as it was.
    m_Command = CreateCommand(record, GetScene());
    if (!m_Command)
        return false;
    // Remembers whether this command raised the level's command count.
    m_CommandCounted = counted;
    if (counted)
        GetLevelScript().RaiseCommandCount();
    return true;
}

bool CBlockBase::StartCommand(const CCommandRecord& record)
{
    if (!RunCommand(record))
        return false;
    // Checked at once, so a command that is already done need not wait for the next Update.
    CheckCommand();
    return true;
}

bool CBlockBase::TakeReaction(const CReactionList& reactions, std::string_view item, bool act)
{
    const std::optional<CReactionList::SReaction> reaction = reactions.Find(item);
    if (reaction && act && reaction->hasCommand)
        StartCommand(reaction->command);
    // A match is reported even when act is false or the reaction has no command, so callers can
    // ask without starting anything.
    return reaction.has_value();
}

void CBlockBase::LowerCommandCount()
{
    GetLevelScript().LowerCommandCount();
}

} // namespace qe::scripts
