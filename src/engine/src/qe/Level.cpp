/*
 * Turns a compiled level record into a running level: its scenes, its script and one placeholder
 * object of each kind, all owned here. Load keeps a fixed order, because the script is given the
 * level with its scenes in place and the placeholders need a scene to live in. Once loaded, Update
 * drives only the script; the scenes are reached through GetScene.
 */
#include "qe/Level.h"

#include "qe/QuestNames.h"
#include "qe/Scene.h"
#include "qe/objects/AreaObject.h"
#include "qe/objects/ClipObject.h"
#include "qe/objects/GroupObject.h"
#include "qe/objects/ImageObject.h"
#include "qe/objects/VideoObject.h"
#include "qe/scripts/LevelScript.h"
#include "vx/core/TimeSystem.h"
#include "vx/misc/Log.h"
#include "vx/res/PackagePrefetchCtx.h"
#include "vx/res/ResourceManager.h"

#include <algorithm>

namespace qe
{

CLevel::CLevel(CSavableState* owner, vx::core::CTimeSystem& timeSystem)
    : m_Owner(owner), m_Clock(timeSystem.CreateGroup(vx::core::TimeGroupName()))
{
}

CLevel::~CLevel()
{
    // Placeholders and scripts refer to scenes: they go first.
    m_Script.reset();
    m_PlaceholderImage.reset();
    m_PlaceholderClip.reset();
    m_PlaceholderVideo.reset();
    m_PlaceholderArea.reset();
    m_PlaceholderGroup.reset();
    m_Scenes.clear();
}

void CLevel::Load(const CLevelRecord& record, CSavableState* owner, const CLevelData& data)
{
    m_Id = record.GetId();
    m_Packages.Assign(record.GetPackages());

    m_Prefetch = std::make_shared<vx::res::CPackagePrefetchCtx>();
    if (!m_Packages.IsEmpty())
    {
        vx::res::PrefetchPackages(m_Packages.Text(), m_Prefetch);
        m_Prefetch->FinishAll();
    }

    const uint32_t count = record.GetSceneCount();
    m_Scenes.reserve(count);
    CSceneRecord scene = record.GetFirstScene();
    for (uint32_t i = 0; i < count; ++i)
    {
        // A scene record is reached only from the one before it, so the cursor has to move on once
        // for each scene.
        m_Scenes.emplace_back(std::make_unique<CScene>())->Load(scene, this);
        scene = scene.Next();
    }

    // The script is created before the placeholders, so they are still null while it is being
    // built.
    m_Script = scripts::CreateLevelScript(data, *this);
    m_Owner = owner;
    CreatePlaceholders();
}

CScene* CLevel::GetScene(const vx::IdString& id) const
{
    for (const std::unique_ptr<CScene>& scene : m_Scenes)
        if (scene->GetId() == id)
            return scene.get();
    return nullptr;
}

void CLevel::Update()
{
    if (m_Script)
        m_Script->Update();
}

// Fills one entry of the map for each scene, or only that of the filter. A level without scenes
// succeeds whatever the filter is. An unknown scene fails before its entry is made, while a scene
// that fails to collect leaves its entry behind.
vx::res::Result CLevel::CollectDependencies(std::map<vx::IdString, std::vector<vx::IdString>, vx::StringLess>& out,
                                            const vx::IdString& sceneFilter)
{
    if (m_Scenes.empty())
        return vx::res::ResOk;
    if (!sceneFilter.IsEmpty())
    {
        CScene* const scene = GetScene(sceneFilter);
        if (!scene || scene->CollectDependencies(out[sceneFilter], vx::IdString()) != 0)
            return vx::res::ResFailed;
        return vx::res::ResOk;
    }
    for (const std::unique_ptr<CScene>& scene : m_Scenes)
        if (scene->CollectDependencies(out[scene->GetId()], vx::IdString()) != 0)
            return vx::res::ResFailed;
    return vx::res::ResOk;
}

void CLevel::CreatePlaceholders()
{
    if (m_Scenes.empty())
        return;
    // If several scenes carry the flag, the first one in record order is the host.
    const auto flagged = std::find_if(m_Scenes.begin(), m_Scenes.end(), [](const std::unique_ptr<CScene>& scene) {
        return scene->ReadFlag(CScene::FlagPlaceholderHost);
    });
    CScene* host = flagged != m_Scenes.end() ? flagged->get() : nullptr;
    if (!host)
    {
        host = m_Scenes.front().get();
        VX_LOG(QeLog, vx::misc::LogWarning, "Level '%s' flags no scene to host its placeholders: scene '%s' does",
               m_Id.CStr(), host->GetId().CStr());
    }
    m_PlaceholderImage = std::make_unique<CImageObject>(*host);
    m_PlaceholderClip = std::make_unique<CClipObject>(*host);
    m_PlaceholderVideo = std::make_unique<CVideoObject>(*host);
    m_PlaceholderArea = std::make_unique<CAreaObject>(*host);
    m_PlaceholderGroup = std::make_unique<CGroupObject>(*host);
}

bool CLevel::IsPlaceholder(const CSceneObject* object) const
{
    // The null test matters: before CreatePlaceholders, or in a level without scenes, a null
    // object would equal the unset pointers.
    return object && (object == m_PlaceholderImage.get() || object == m_PlaceholderClip.get() ||
                      object == m_PlaceholderVideo.get() || object == m_PlaceholderArea.get() ||
                      object == m_PlaceholderGroup.get());
}

} // namespace qe
