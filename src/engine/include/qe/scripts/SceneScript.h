#pragma once

#include "qe/dump/ScriptLayout.h"
#include "qe/scripts/CheatMarkers.h"
#include "qe/scripts/HintLists.h"
#include "vx/core/Vector2.h"
#include "vx/misc/ByteView.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace vx::graphics
{
class CRenderer;
}

namespace qe
{
class CScene;
class CSceneObject;
} // namespace qe

namespace qe::scripts
{

// What a scene and its views ask of the scene's script. Points are scene coordinates; the active item
// names what the player holds (empty for nothing).
class ISceneScript
{
public:
    virtual ~ISceneScript() = default;

    // A hit object whose own handler did not take the pointer; true when the script took it.
    virtual bool OnClick(CSceneObject& object, std::string_view activeItem) = 0;
    virtual bool OnSecondaryPointer(CSceneObject& object, std::string_view activeItem) = 0;
    // The scene was opened (true) or closed.
    virtual void RaiseSceneEvent(bool open) = 0;
    // The developer block markers: drawn over the scene, offered the pointer before anything else.
    virtual void DrawMarkers(vx::graphics::CRenderer& renderer) = 0;
    virtual bool OnMarkerPointerMove(const vx::core::CVector2& point) = 0;
    virtual bool OnMarkerClick(const vx::core::CVector2& point) = 0;
    // The pointer moved over the scene.
    virtual void QueryPoint(const vx::core::CVector2& point, std::string_view activeItem) = 0;
};

class CBlockBase;
class CLevelScript;

// The blocks of one scene record, kind by kind in the record's order, with the scene's hint lists and
// developer markers. It takes the scene's clicks, secondary pointers and open/close events.
class CSceneScript final : public ISceneScript
{
public:
    using BlockKind = layout::script::BlockKind;

    // Builds the record's blocks and becomes the scene's script.
    CSceneScript(CLevelScript& levelScript, CScene& scene, const vx::misc::CByteView& record);
    ~CSceneScript() override;
    CSceneScript(const CSceneScript&) = delete;
    CSceneScript& operator=(const CSceneScript&) = delete;

    // Refused while a command runs. Action blocks are asked first (the right click, the wrong moment, a
    // held-item reaction, each over all of them), then environment blocks, then scene blocks.
    bool OnClick(CSceneObject& object, std::string_view activeItem) override;
    // The same tests without running anything.
    bool OnSecondaryPointer(CSceneObject& object, std::string_view activeItem) override;
    void RaiseSceneEvent(bool open) override;
    void DrawMarkers(vx::graphics::CRenderer& renderer) override;
    bool OnMarkerPointerMove(const vx::core::CVector2& point) override;
    bool OnMarkerClick(const vx::core::CVector2& point) override;
    void QueryPoint(const vx::core::CVector2& point, std::string_view activeItem) override;

    // Every block's Start, then every block's Update, in array order.
    void Start();
    void Update();

    CScene& GetScene() const { return m_Scene; }
    CLevelScript& GetLevelScript() const { return m_LevelScript; }
    uint64_t GetGuid() const { return m_Guid; }
    CCheatMarkers& GetMarkers() { return m_Markers; }
    CHintLists& GetHints() { return m_Hints; }
    const std::vector<std::unique_ptr<CBlockBase>>& GetBlocks() const { return m_Blocks; }
    std::span<const std::unique_ptr<CBlockBase>> GetBlocks(BlockKind kind) const;

private:
    // The click tests in dispatch order; with act false nothing runs.
    bool Dispatch(CSceneObject& object, std::string_view activeItem, bool act);
    template <typename Block, typename Test> bool AnyOf(BlockKind kind, Test test) const;

    CLevelScript& m_LevelScript;
    CScene& m_Scene;
    uint64_t m_Guid;
    std::array<uint32_t, layout::script::BlockKindCount> m_First{};
    std::array<uint32_t, layout::script::BlockKindCount> m_Count{};
    std::vector<std::unique_ptr<CBlockBase>> m_Blocks;
    CHintLists m_Hints;
    CCheatMarkers m_Markers;
};

} // namespace qe::scripts
