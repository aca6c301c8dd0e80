#pragma once

#include "qe/dump/SceneRecord.h"
#include "qe/objects/SceneObject.h"
#include "vx/core/Vector2.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Liveness.h"
#include "vx/misc/String.h"
#include "vx/res/AssetDependencies.h"
#include "vx/res/PackagesHolder.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace vx::graphics
{
class CRenderer;
class CRenderPipelineControl;
} // namespace vx::graphics

namespace qe
{

class CAreaObject;
class CClipObject;
class CGroupObject;
class CImageObject;
class CLevel;
namespace scripts
{
class ISceneScript;
}

// One screen of a level. It owns its live objects (index 0 is the front) and the templates they were
// cloned from, opens and closes (assets, packages, videos, the script's scene events), routes clicks, applies
// queued additions and removals once per frame, and draws its objects back to front with their mask runs.
class CScene : public vx::res::IAssetDependencies, public vx::res::CPackagesHolder
{
public:
    static constexpr uint32_t FlagPlaceholderHost = 1; // the level's placeholder objects live here
    static constexpr uint32_t FlagChildScene = 2;
    static constexpr int32_t MaxOpenCount = 2;

    CScene();
    // Frees the live objects, the templates and every object still queued.
    ~CScene() override;

    // Takes the record's id, guid, flags, size, work area and packages and builds its objects: one template
    // per object record and a live clone of each, the first record's in front (z -1, -2, ...). A null level
    // leaves the scene untouched. Runs once per scene.
    void Load(const CSceneRecord& record, CLevel* level);
    // The object of the record at the cursor (with its children), built by its registered class or its
    // kind's; the cursor moves past the record.
    std::unique_ptr<CSceneObject> CreateObject(CObjectRecord& cursor);
    // A new object of a registered class; null for a name that is not registered.
    std::unique_ptr<CSceneObject> CreateCustomObject(std::string_view className);

    void Open();
    void Close(bool stopVideos);
    bool IsOpen() const { return m_Open; }
    int32_t GetOpenCount() const { return m_OpenCount; }
    bool ReadFlag(uint32_t flag) const { return (m_Flags & flag) != 0; }

    // The first live object with the id, top level only; null when none.
    CSceneObject* FindObject(const vx::IdString& id) const;
    // FindObject as a T: asserts "object" when there is none and "dynamic_cast<T*>(object)" for another
    // class, and then answers null.
    template <typename T> T* GetObject(const vx::IdString& id) const;
    // The live object of the id and kind; otherwise the lookup is reported and the level's placeholder of
    // the kind answers. Null only when the scene has no level.
    CClipObject* GetClipObject(const vx::IdString& id) const;
    CImageObject* GetImageObject(const vx::IdString& id) const;
    CAreaObject* GetAreaObject(const vx::IdString& id) const;
    CGroupObject* GetGroupObject(const vx::IdString& id) const;
    // A new clone of the template of the id; null when no template has it.
    std::unique_ptr<CSceneObject> CloneObject(const vx::IdString& id) const;
    // The same as a T: asserts "object" when there is none and "dynamic_cast<T*>(object)" for another class.
    template <typename T> std::unique_ptr<T> CloneObject(const vx::IdString& id) const;

    // The scene takes the object: at once into an empty scene, else in front at the next Update.
    void AddObject(std::unique_ptr<CSceneObject> object);
    // A live object leaves, and is deleted, at the next Update; one still waiting to be added is handed back
    // to the caller; any other object is taken and deleted at the next Update. Removing an object twice does
    // nothing more; templates, placeholders and objects a group owns are refused with an assertion.
    std::unique_ptr<CSceneObject> RemoveObject(CSceneObject* object);

    // Once per frame: queued additions, then removals, every live object's Update, then the z-sort.
    void Update();
    void Draw(vx::graphics::CRenderer& renderer);
    // The front-most hit object whose own handler or the script takes the click; false without a script.
    bool OnClick(const vx::core::CVector2& point, std::string_view activeItem);
    bool OnSecondaryPointer(const vx::core::CVector2& point, std::string_view activeItem);
    // Loads the assets when needed, collects the ids of every live object of the id (every one for the empty
    // id) and of the templates, then unloads them again.
    vx::res::Result CollectDependencies(std::vector<vx::IdString>& out, const vx::IdString& filter) override;

    // The mask stack of a draw: mask-begin objects push their effect (null allowed), mask-end objects pop.
    void PushMask(vx::graphics::CRenderPipelineControl* mask);
    void PopMask();

    // Expires when the scene is destroyed.
    vx::misc::CLiveness::Token GetLivenessToken() const { return m_Liveness.GetToken(); }

    const vx::IdString& GetId() const { return m_Id; }
    uint64_t GetGuid() const { return m_Guid; }
    CLevel* GetLevel() const { return m_Level; }
    std::array<int32_t, 2> GetSize() const { return m_Size; }
    const std::array<int32_t, 4>& GetWorkArea() const { return m_WorkArea; }
    const std::vector<std::unique_ptr<CSceneObject>>& GetObjects() const { return m_Objects; }
    const std::vector<std::unique_ptr<CSceneObject>>& GetTemplates() const { return m_Templates; }
    scripts::ISceneScript* GetScript() const { return m_Script; }
    // Set by the scene's script when it is built.
    void SetScript(scripts::ISceneScript* script) { m_Script = script; }

    bool m_SortByZ = false; // every Update re-sorts the live objects by z

private:
    struct SAddition
    {
        std::unique_ptr<CSceneObject> object;
        const CSceneObject* reference; // inserted where this one stands
        bool after;
    };
    struct SRemoval
    {
        CSceneObject* object;
        std::unique_ptr<CSceneObject> taken; // set for an object that was not live
    };

    void ApplyAdditions();
    void ApplyRemovals();
    void LoadAllAssets();
    void UnloadAllAssets();
    // Starts (or stops) the auto-play videos among the live objects and the direct children of live groups.
    template <typename Action> void ForEachLiveVideo(Action action);
    bool IsQueuedForRemoval(const CSceneObject* object) const;
    bool IsTemplate(const CSceneObject* object) const;
    template <typename Offer> bool OfferPointer(const vx::core::CVector2& point, Offer offer);
    // The typed lookups' common step: the live object of the id when it has the type.
    CSceneObject* FindTyped(const vx::IdString& id, ObjectType type, const char* typeName) const;

    vx::IdString m_Id;
    uint64_t m_Guid = 0;
    std::array<int32_t, 2> m_Size{};
    std::array<int32_t, 4> m_WorkArea{};
    uint32_t m_Flags = 0;
    std::vector<std::unique_ptr<CSceneObject>> m_Objects;
    std::vector<std::unique_ptr<CSceneObject>> m_Templates;
    int32_t m_OpenCount = 0;
    scripts::ISceneScript* m_Script = nullptr;
    CLevel* m_Level = nullptr;
    std::vector<SAddition> m_Additions;
    std::vector<SRemoval> m_Removals;
    bool m_Open = false;
    bool m_AssetsLoaded = false;
    std::vector<vx::graphics::CRenderPipelineControl*> m_MaskStack;
    vx::graphics::CRenderPipelineControl* m_CurrentMask = nullptr;
    bool m_MaskUnderflowLogged = false;
    vx::misc::CLiveness m_Liveness;
};

template <typename T> T* CScene::GetObject(const vx::IdString& id) const
{
    CSceneObject* const object = FindObject(id);
    VX_ASSERT(object);
    if (!object)
        return nullptr;
    VX_ASSERT(dynamic_cast<T*>(object));
    return dynamic_cast<T*>(object);
}

template <typename T> std::unique_ptr<T> CScene::CloneObject(const vx::IdString& id) const
{
    std::unique_ptr<CSceneObject> clone = CloneObject(id);
    CSceneObject* const object = clone.get();
    VX_ASSERT(object);
    if (!object)
        return nullptr;
    VX_ASSERT(dynamic_cast<T*>(object));
    if (!dynamic_cast<T*>(object))
        return nullptr;
    clone.release();
    return std::unique_ptr<T>(static_cast<T*>(object));
}

} // namespace qe
