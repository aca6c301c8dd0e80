/*
 * Builds the blocks of one scene from its script record and passes starts, updates, clicks and
 * scene events on to them. The blocks lie in one vector grouped by kind, and m_First and m_Count
 * give each kind's range. Clicks go through Dispatch, which offers them to the kinds in a fixed
 * order. Markers and hints are shared by the blocks and queried through this class.
 */
#include "qe/scripts/SceneScript.h"

#include "qe/Scene.h"
#include "qe/objects/SceneObject.h"
#include "qe/scripts/ActionBlock.h"
#include "qe/scripts/AutoActionBlock.h"
#include "qe/scripts/CycleBlock.h"
#include "qe/scripts/EnvironmentBlock.h"
#include "qe/scripts/ExternalEventBlock.h"
#include "qe/scripts/GroupBlock.h"
#include "qe/scripts/LevelScript.h"
#include "qe/scripts/MinigameBlock.h"
#include "qe/scripts/OrBlock.h"
#include "qe/scripts/SceneBlock.h"
#include "qe/scripts/SceneEventBlock.h"

namespace qe::scripts
{

namespace script = layout::script;

namespace
{

using BlockKind = CSceneScript::BlockKind;
using Counts = std::array<uint32_t, script::BlockKindCount>;

// Gives the block constructors one common signature, so that Makers can hold them in a table
// indexed by kind.
template <typename T>
std::unique_ptr<CBlockBase> Make(CSceneScript& script, const vx::misc::CByteView& record)
{
    return std::make_unique<T>(script, record);
}

// The constructors of the kinds, in scene-record order.
constexpr std::array<std::unique_ptr<CBlockBase> (*)(CSceneScript&, const vx::misc::CByteView&),
                     script::BlockKindCount>
    Makers{&Make<CActionBlock>,   &Make<CEnvironmentBlock>,  &Make<CAutoActionBlock>, &Make<CSceneBlock>,
           &Make<CMinigameBlock>, &Make<CSceneEventBlock>,   &Make<CGroupBlock>,      &Make<CCycleBlock>,
           &Make<COrBlock>,       &Make<CExternalEventBlock>};

constexpr BlockKind KindAt(uint32_t index)
{
    return static_cast<BlockKind>(index);
}

Counts CountsOf(const vx::misc::CByteView& record)
{
    Counts counts{};
    for (uint32_t kind = 0; kind < script::BlockKindCount; ++kind)
        counts[kind] = script::scene::GetCount(record, KindAt(kind));
    return counts;
}

} // namespace

// m_Hints is sized from m_Count, so m_Count has to stay declared before it: members are
// initialised in declaration order.
CSceneScript::CSceneScript(CLevelScript& levelScript, CScene& scene, const vx::misc::CByteView& record)
    : m_LevelScript(levelScript), m_Scene(scene), m_Guid(record.U64(script::scene::Guid)),
      m_Count(CountsOf(record)),
      m_Hints(scene, m_Count[uint32_t(BlockKind::Action)], m_Count[uint32_t(BlockKind::Scene)],
              m_Count[uint32_t(BlockKind::Minigame)])
{
    uint32_t total = 0;
    for (uint32_t kind = 0; kind < script::BlockKindCount; ++kind)
    {
        // Running total of the blocks before this kind. Counts of 2, 0 and 3 give first indexes 0,
        // 2 and 2.
        m_First[kind] = total;
        total += m_Count[kind];
    }
    m_Blocks.reserve(total);
    // Set before any block is built, so a block constructor that asks the scene for its script
    // gets this one.
    scene.SetScript(this);
    // Blocks must be appended in kind order, as the ranges in m_First assume it.
    for (uint32_t kind = 0; kind < script::BlockKindCount; ++kind)
    {
        uint64_t offset = script::scene::GetStart(record, KindAt(kind));
        for (uint32_t i = 0; i < m_Count[kind]; ++i)
        {
            // Each block record starts its successor: its size field gives both the extent of this
            // block and the distance to the next.
            const uint32_t size = record.U32(offset + script::block::Size);
            m_Blocks.push_back(Makers[kind](*this, record.Part(offset, size)));
            offset += size;
        }
    }
}

CSceneScript::~CSceneScript()
{
    // Another script may have been set on the scene since; that one must not be cleared.
    if (m_Scene.GetScript() == this)
        m_Scene.SetScript(nullptr);
}

std::span<const std::unique_ptr<CBlockBase>> CSceneScript::GetBlocks(BlockKind kind) const
{
    const uint32_t index = static_cast<uint32_t>(kind);
    return std::span(m_Blocks).subspan(m_First[index], m_Count[index]);
}

// Stops at the first block whose test returns true, so at most one block takes a click. The cast
// is unchecked: Block must be the class that Makers creates for this kind.
template <typename Block, typename Test> bool CSceneScript::AnyOf(BlockKind kind, Test test) const
{
    for (const std::unique_ptr<CBlockBase>& block : GetBlocks(kind))
        if (test(static_cast<Block&>(*block)))
            return true;
    return false;
}

bool CSceneScript::Dispatch(CSceneObject& object, std::string_view activeItem, bool act)
{
    // While a command is running in the level, objects take no clicks.
    if (m_LevelScript.GetRunningCommandCount() > 0)
        return false;
    const std::string_view id = object.GetId().Text();
    // Each step asks all blocks of its kind before the next step begins. A correct click in the
    // last action block therefore wins over a wrong-moment answer in the first, and a scene change
    // is tried only when nothing else has reacted.
    return AnyOf<CActionBlock>(BlockKind::Action, [&](CActionBlock& block)
                               { return block.OnCorrectClick(id, activeItem, act); }) ||
           AnyOf<CActionBlock>(BlockKind::Action, [&](CActionBlock& block)
                               { return block.OnWrongMoment(id, activeItem, act); }) ||
           AnyOf<CActionBlock>(BlockKind::Action,
                               [&](CActionBlock& block) { return block.OnReaction(id, activeItem, act); }) ||
           AnyOf<CEnvironmentBlock>(BlockKind::Environment, [&](CEnvironmentBlock& block)
                                    { return block.OnReaction(id, activeItem, act); }) ||
           AnyOf<CSceneBlock>(BlockKind::Scene, [&](CSceneBlock& block) { return block.OnClick(id, act); });
}

bool CSceneScript::OnClick(CSceneObject& object, std::string_view activeItem)
{
    return Dispatch(object, activeItem, true);
}

bool CSceneScript::OnSecondaryPointer(CSceneObject& object, std::string_view activeItem)
{
    // Uses the same tests as a click but with act false, so the result tells whether a click would
    // be taken.
    return Dispatch(object, activeItem, false);
}

void CSceneScript::RaiseSceneEvent(bool open)
{
    for (const std::unique_ptr<CBlockBase>& block : GetBlocks(BlockKind::SceneEvent))
        static_cast<CSceneEventBlock&>(*block).OnSceneEvent(open);
}

void CSceneScript::DrawMarkers(vx::graphics::CRenderer& renderer)
{
    m_Markers.Draw(renderer);
}

// Marker input goes directly to the markers and, unlike Dispatch, does not depend on the
// running-command count.
bool CSceneScript::OnMarkerPointerMove(const vx::core::CVector2& point)
{
    return m_Markers.OnPointerMove(point);
}

bool CSceneScript::OnMarkerClick(const vx::core::CVector2& point)
{
    return m_Markers.OnClick(point);
}

void CSceneScript::QueryPoint(const vx::core::CVector2& point, std::string_view activeItem)
{
    m_Hints.QueryPoint(point, activeItem);
}

void CSceneScript::Start()
{
    // Kind by kind, in record order within each kind. Update keeps the same order.
    for (const std::unique_ptr<CBlockBase>& block : m_Blocks)
        block->Start();
}

void CSceneScript::Update()
{
    for (const std::unique_ptr<CBlockBase>& block : m_Blocks)
        block->Update();
}

} // namespace qe::scripts
