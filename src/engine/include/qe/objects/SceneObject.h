#pragma once

#include "qe/dump/ObjectRecord.h"
#include "vx/core/Vector2.h"
#include "vx/misc/Liveness.h"
#include "vx/misc/String.h"
#include "vx/res/AssetDependencies.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vx::core
{
class CTimeGroup;
}

namespace vx::graphics
{
class CRenderer;
class CRenderPipelineControl;
} // namespace vx::graphics

namespace qe
{

class CGroupObject;
class CScene;
class CSceneObjectState;

// What GetType answers for each kind.
enum class ObjectType : int32_t
{
    Area = 0,
    Group = 1,
    Image = 2,
    Clip = 3,
    Video = 4,
};

// Everything placed in a scene: the five kinds, the mask markers and the game's objects. An object belongs
// to its scene (top level) or to its group; it is loaded from its record of the level dump, or built in code
// without one (empty id, guid 0). Positions are centres in scene units, sizes full widths and heights.
class CSceneObject : public vx::res::IAssetDependencies
{
public:
    static constexpr uint16_t FlagDisabled = 1; // drawn, but takes no clicks of its own
    static constexpr uint16_t FlagHidden = 2;   // neither drawn nor clicked, no texture made resident
    static constexpr uint16_t FlagInactive = 4; // as hidden
    static constexpr uint16_t NotDrawn = FlagHidden | FlagInactive;
    static constexpr uint16_t NotClickable = FlagDisabled | FlagHidden | FlagInactive;
    static constexpr float NoAlpha = -1.0f;

    explicit CSceneObject(CScene& scene);
    // Flags, alpha, scene, z and record; a render effect is cloned. The copy belongs to no group.
    CSceneObject(const CSceneObject& other);
    CSceneObject& operator=(const CSceneObject&) = delete;
    ~CSceneObject() override;

    // Appends the ids of the assets the object draws; 0 on success.
    vx::res::Result CollectDependencies(std::vector<vx::IdString>& out, const vx::IdString& filter) override = 0;
    // The frame step; time-based objects read their level's clock.
    virtual void Update() = 0;
    virtual bool HitTest(const vx::core::CVector2& point) = 0;
    virtual ObjectType GetType() const = 0;
    virtual std::unique_ptr<CSceneObject> Clone() const = 0;
    virtual void SetPosition(float x, float y) = 0;
    virtual vx::core::CVector2 GetPosition() const = 0;
    virtual vx::core::CVector2 GetSize() const = 0;
    virtual void SetSize(float width, float height) = 0;
    virtual float GetAngle() const = 0; // radians
    virtual void SetAngle(float radians) = 0;
    // Writes the flags and z.
    virtual void SaveState(CSceneObjectState& state) const;
    // Takes flags and z from a state of this object's guid; false, changing nothing, for another guid.
    virtual bool LoadState(const CSceneObjectState& state);
    virtual bool OnClick(const vx::core::CVector2& point);
    virtual bool OnSecondaryPointer(const vx::core::CVector2& point);
    // One step of asset loading; true once the object is ready. Called until it answers true.
    virtual bool LoadAssets() = 0;
    virtual void UnloadAssets() = 0;
    // Keeps the record and takes the flags, id, guid and render effect ("render_effect") from it; each kind
    // reads its own data after this.
    virtual void LoadFromDump(const CObjectRecord& record);

    // Draws the object with its alpha and inside its render effect. Scenes and groups draw only this way.
    void Render(vx::graphics::CRenderer& renderer);

    const vx::IdString& GetId() const { return m_Id; }
    // "<scene id>/<object id>".
    vx::IdString GetFullId() const;
    uint64_t GetGuid() const { return m_Guid; }
    const CObjectRecord& GetRecord() const { return m_Record; }
    CScene& GetScene() const { return *m_Scene; }
    // The clock of the scene's level; null for a scene outside a level.
    vx::core::CTimeGroup* GetClock() const;
    // The group that owns the object; null at the top level.
    CGroupObject* GetOwner() const { return m_Owner; }
    bool HasAnyFlag(uint16_t flags) const { return (m_Flags & flags) != 0; }
    const vx::graphics::CRenderPipelineControl* GetRenderEffect() const { return m_RenderEffect.get(); }
    // Expires when the object is destroyed; whoever keeps the object across frames watches it
    // (vx::misc::CWatchPtr). A copy has a token of its own.
    vx::misc::CLiveness::Token GetLivenessToken() const { return m_Liveness.GetToken(); }

    uint16_t m_Flags = 0;
    float m_Alpha = NoAlpha; // 0..1 multiplied into the drawing; NoAlpha applies nothing
    float m_Z = 0.0f;        // a larger z is nearer the front

protected:
    virtual void Draw(vx::graphics::CRenderer& renderer) = 0;

private:
    friend class CGroupObject;

    CScene* m_Scene;
    CObjectRecord m_Record;
    vx::IdString m_Id;
    uint64_t m_Guid = 0;
    std::unique_ptr<vx::graphics::CRenderPipelineControl> m_RenderEffect;
    CGroupObject* m_Owner = nullptr;
    vx::misc::CLiveness m_Liveness;
};

} // namespace qe
