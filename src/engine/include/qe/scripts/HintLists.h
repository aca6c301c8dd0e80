#pragma once

#include "vx/core/Vector2.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace qe
{
class CScene;
class CSceneObject;
} // namespace qe

namespace qe::scripts
{

class CActionBlock;
class CBlockBase;
class CMinigameBlock;
class CSceneBlock;

// What a scene's blocks offer the player now: the available action blocks (ordered by the item they need,
// then by address), the available scene blocks and the started minigame blocks (by address), and what the
// last pointer query found.
class CHintLists
{
public:
    // What QueryPoint found under the point.
    enum class HintKind : int32_t
    {
        None = 0,
        OtherItem = 1,      // an action block that needs another item than the one held
        HeldItem = 2,       // an action block that needs the item held
        NoItem = 3,         // an action block that needs nothing
        Door = 4,           // a scene block
        ChildSceneDoor = 5, // a scene block to a child scene
    };
    struct SQuery
    {
        CSceneObject* object = nullptr;
        HintKind kind = HintKind::None;
        CScene* targetScene = nullptr;
    };

    CHintLists(CScene& scene, size_t actionCount, size_t sceneCount, size_t minigameCount);

    void AddAction(CActionBlock& block);
    void RemoveAction(const CActionBlock& block);
    void AddScene(CSceneBlock& block);
    void RemoveScene(const CSceneBlock& block);
    void AddMinigame(CMinigameBlock& block);
    void RemoveMinigame(const CMinigameBlock& block);

    void QueryPoint(const vx::core::CVector2& point, std::string_view activeItem);

    const std::vector<CActionBlock*>& GetActions() const { return m_Actions; }
    const std::vector<CSceneBlock*>& GetScenes() const { return m_Scenes; }
    const std::vector<CMinigameBlock*>& GetMinigames() const { return m_Minigames; }
    const SQuery& GetLastQuery() const { return m_Query; }

private:
    CScene& m_Scene;
    std::vector<CActionBlock*> m_Actions;
    std::vector<CSceneBlock*> m_Scenes;
    std::vector<CMinigameBlock*> m_Minigames;
    SQuery m_Query;
};

} // namespace qe::scripts
