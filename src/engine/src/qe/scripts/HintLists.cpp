/*
 * Keeps sorted lists of the blocks that hints may point to and finds the one under a point. Action
 * blocks are ordered by needed item, scene and minigame blocks by address. QueryPoint goes through
 * the action blocks first and turns to the scene blocks only if no action object was hit, leaving
 * its answer in m_Query. The lists hold plain pointers, so a block must be removed before it is
 * destroyed.
 */
#include "qe/scripts/HintLists.h"

#include "qe/Level.h"
#include "qe/Scene.h"
#include "qe/scripts/ActionBlock.h"
#include "qe/scripts/MinigameBlock.h"
#include "qe/scripts/SceneBlock.h"

#include <algorithm>
#include <functional>

namespace qe::scripts
{

namespace
{

// Action blocks by the item they need (byte order), then by address.
bool ActionBefore(const CActionBlock* a, const CActionBlock* b)
{
    const int order = a->GetActiveObject().compare(b->GetActiveObject());
    // The address settles ties, so blocks that need the same item stay distinct. Blocks that need
    // no item sort first, which QueryPoint depends on.
    return order != 0 ? order < 0 : std::less<const CActionBlock*>()(a, b);
}

template <typename Block, typename Less> void Insert(std::vector<Block*>& list, Block& block, Less less)
{
    const auto at = std::lower_bound(list.begin(), list.end(), &block, less);
    // Adding a block twice has no effect.
    if (at == list.end() || *at != &block)
        list.insert(at, &block);
}

template <typename Block, typename Less> void Remove(std::vector<Block*>& list, const Block& block, Less less)
{
    const Block* const key = &block;
    // The binary search finds a block only where its key puts it, so an action block's needed item
    // must not change while it is listed.
    const auto at = std::lower_bound(list.begin(), list.end(), key, less);
    if (at != list.end() && *at == key)
        list.erase(at);
}

// std::less orders unrelated pointers consistently, which a plain < does not promise. As const
// void* it serves both block types.
constexpr std::less<const void*> ByAddress;

} // namespace

CHintLists::CHintLists(CScene& scene, size_t actionCount, size_t sceneCount, size_t minigameCount)
    : m_Scene(scene)
{
    m_Actions.reserve(actionCount);
    m_Scenes.reserve(sceneCount);
    m_Minigames.reserve(minigameCount);
}

void CHintLists::AddAction(CActionBlock& block)
{
    Insert(m_Actions, block, ActionBefore);
}

void CHintLists::RemoveAction(const CActionBlock& block)
{
    Remove(m_Actions, block, ActionBefore);
}

void CHintLists::AddScene(CSceneBlock& block)
{
    Insert(m_Scenes, block, ByAddress);
}

void CHintLists::RemoveScene(const CSceneBlock& block)
{
    Remove(m_Scenes, block, ByAddress);
}

void CHintLists::AddMinigame(CMinigameBlock& block)
{
    Insert(m_Minigames, block, ByAddress);
}

void CHintLists::RemoveMinigame(const CMinigameBlock& block)
{
    Remove(m_Minigames, block, ByAddress);
}

// Resets the last answer first, so a miss leaves an empty query. With an item held, a block that
// needs this item wins, then one that needs another item, then one that needs none. With empty
// hands a block that needs no item wins. Holding "key" over blocks that need nothing, "axe" and
// "key", the query goes from NoItem to OtherItem to HeldItem and stops there.
void CHintLists::QueryPoint(const vx::core::CVector2& point, std::string_view activeItem)
{
    m_Query = SQuery();
    const bool holding = !activeItem.empty();
    const auto hit = [&](std::string_view id) -> CSceneObject*
    {
        CSceneObject* const object = m_Scene.FindObject(vx::IdString(id));
        return object && object->HitTest(point) ? object : nullptr;
    };
    for (const CActionBlock* block : m_Actions)
    {
        CSceneObject* const object = hit(block->GetObjectId());
        if (!object)
            continue;
        const std::string_view needed = block->GetActiveObject();
        if (!needed.empty() && needed != activeItem)
        {
            // With an item held, this replaces an earlier answer, so the last such block counts;
            // with empty hands the first one stays.
            if (holding || !m_Query.object)
                m_Query = {object, HintKind::OtherItem, nullptr};
            continue;
        }
        // A needed item that gets this far equals the held one, so no better answer can follow.
        if (!needed.empty())
        {
            m_Query = {object, HintKind::HeldItem, nullptr};
            return;
        }
        // With an item held, a later block that needs none does not replace the first hit.
        if (holding && m_Query.object)
            continue;
        m_Query = {object, HintKind::NoItem, nullptr};
        // With an item held the search goes on, as a block that needs an item may still follow.
        if (!holding)
            return;
    }
    if (m_Query.object)
        return;
    for (const CSceneBlock* block : m_Scenes)
    {
        CSceneObject* const object = hit(block->GetObjectId());
        if (!object)
            continue;
        CLevel* const level = m_Scene.GetLevel();
        // A door whose target scene cannot be found is still reported, as a plain Door with a null
        // target.
        CScene* const target = level ? level->GetScene(vx::IdString(block->GetTargetScene())) : nullptr;
        const bool child = target && target->ReadFlag(CScene::FlagChildScene);
        m_Query = {object, child ? HintKind::ChildSceneDoor : HintKind::Door, target};
        return;
    }
}

} // namespace qe::scripts
