/*
 * Builds the scripts of a level's scenes from its script record and runs them. Construction has
 * two stages: all scene scripts create their blocks, then one lookup over all these blocks
 * connects listeners and members. Update starts the scripts on its first call if Start has not
 * run. CreateLevelScript finds the level's record in the script section.
 */
#include "qe/scripts/LevelScript.h"

#include "qe/Level.h"
#include "qe/LevelData.h"
#include "qe/SavableState.h"
#include "qe/Scene.h"
#include "qe/dump/IdImage.h"
#include "qe/dump/LevelLayout.h"
#include "qe/dump/ScriptLayout.h"
#include "qe/scripts/BlockBase.h"
#include "qe/scripts/BlockLookup.h"
#include "qe/scripts/SceneScript.h"
#include "vx/misc/Log.h"

namespace qe::scripts
{

namespace script = layout::script;

namespace
{

constexpr char ScriptLog[] = "script";

// The first scene of the level with the guid.
CScene* FindScene(const CLevel& level, uint64_t guid)
{
    // A linear search; null if no scene has the guid.
    for (const std::unique_ptr<CScene>& scene : level.GetScenes())
        if (scene->GetGuid() == guid)
            return scene.get();
    return nullptr;
}

} // namespace

CLevelScript::CLevelScript(CLevel& level, const vx::misc::CByteView& record)
    : m_Level(level), m_BlockCount(static_cast<int32_t>(record.U32(script::level::BlockCount)))
{
    const uint32_t sceneCount = record.U32(script::level::SceneCount);
    m_SceneScripts.reserve(sceneCount);
    uint64_t offset = script::level::HeaderSize;
    for (uint32_t i = 0; i < sceneCount; ++i)
    {
        const vx::misc::CByteView sceneRecord = record.Part(offset, record.U32(offset + script::scene::Size));
        // Moves on before the scene is looked up, so a record that is skipped below does not hold
        // up the ones after it.
        offset += sceneRecord.Size();
        const uint64_t guid = sceneRecord.U64(script::scene::Guid);
        CScene* const scene = FindScene(level, guid);
        if (!scene)
        {
            VX_LOG(ScriptLog, vx::misc::LogError,
                   "Scene record %u of level '%s' names no scene of the level (guid %016llx): its blocks are "
                   "skipped",
                   i, level.GetId().CStr(), static_cast<unsigned long long>(guid));
            continue;
        }
        m_SceneScripts.push_back(std::make_unique<CSceneScript>(*this, *scene, sceneRecord));
    }

    // Collected only once every scene script exists, so that a block can be linked to blocks of
    // other scenes, including later ones.
    std::vector<CBlockBase*> blocks;
    for (const std::unique_ptr<CSceneScript>& sceneScript : m_SceneScripts)
        for (const std::unique_ptr<CBlockBase>& block : sceneScript->GetBlocks())
            blocks.push_back(block.get());
    const CBlockLookup lookup(std::move(blocks));
    // Listeners are assigned before members are resolved, because ResolveMembers can already block
    // members.
    lookup.AssignListeners();
    for (CBlockBase* block : lookup.GetBlocks())
        block->ResolveMembers(lookup);
}

CLevelScript::~CLevelScript() = default;

void CLevelScript::Start()
{
    // Set before the scene scripts start, so an Update reached from one of them would not start
    // them all again.
    m_Started = true;
    for (const std::unique_ptr<CSceneScript>& sceneScript : m_SceneScripts)
        sceneScript->Start();
}

void CLevelScript::Update()
{
    if (!m_Started)
        Start();
    for (const std::unique_ptr<CSceneScript>& sceneScript : m_SceneScripts)
        sceneScript->Update();
}

// When the last running command ends, the level's owner, if there is one, updates its state. Each
// call must match an earlier raise of the count, or the count passes below 0 and misses this test.
void CLevelScript::LowerCommandCount()
{
    --m_RunningCommands;
    if (m_RunningCommands == 0)
        if (CSavableState* const owner = m_Level.GetOwner())
            owner->UpdateState();
}

// Walks the records one after another by their stored sizes and returns null if none carries the
// level's id.
std::unique_ptr<CLevelScript> CreateLevelScript(const CLevelData& data, CLevel& level)
{
    const vx::misc::CByteView& section = data.GetScriptSection();
    // The first record follows the section's magic bytes.
    uint64_t offset = layout::section::ScriptMagicSize;
    // Stops when fewer bytes than a record header are left, so the size field read below lies
    // inside the section.
    while (section.Contains(offset, script::level::HeaderSize))
    {
        const vx::misc::CByteView record = section.Part(offset, section.U32(offset + script::level::Size));
        // The script walk refused sections whose records do not fit; a record too short to move on ends it.
        if (record.Size() < script::level::HeaderSize)
            return nullptr;
        if (IdImageEquals(record, script::level::Id, level.GetId()))
            return std::make_unique<CLevelScript>(level, record);
        offset += record.Size();
    }
    return nullptr;
}

} // namespace qe::scripts
