#pragma once

#include "qe/dump/LevelRecord.h"
#include "qe/dump/LevelLayout.h"
#include "vx/misc/String.h"
#include "vx/res/ResultCodes.h"

#include <map>
#include <memory>
#include <vector>

namespace vx::core
{
class CTimeGroup;
class CTimeSystem;
} // namespace vx::core

namespace vx::res
{
class CPackagePrefetchCtx;
}

namespace qe
{

class CAreaObject;
class CClipObject;
class CGroupObject;
class CImageObject;
class CLevelData;
class CSavableState;
class CScene;
class CSceneObject;
class CVideoObject;
namespace scripts
{
class CLevelScript;
}

// A playable level: its scenes (in dump order), its script, its own clock and the placeholder objects that
// failed typed lookups answer. Destroying it destroys its scenes and their objects; it must not outlive the
// level data it was loaded from.
class CLevel
{
public:
    // The level clock is a new unnamed group below the time system's root. Time groups are never destroyed:
    // the group stays, idle, after the level.
    CLevel(CSavableState* owner, vx::core::CTimeSystem& timeSystem);
    virtual ~CLevel();
    CLevel(const CLevel&) = delete;
    CLevel& operator=(const CLevel&) = delete;

    // Takes the id and packages (prefetched and loaded at once), builds the scenes, the script and the
    // placeholders.
    void Load(const CLevelRecord& record, CSavableState* owner, const CLevelData& data);
    // The first scene of the id; null when none.
    CScene* GetScene(const vx::IdString& id) const;
    // Runs the level's script; scenes update on their own.
    void Update();
    // Per scene id the assets of its objects: every scene for an empty filter, else the scene of that id.
    virtual vx::res::Result CollectDependencies(std::map<vx::IdString, std::vector<vx::IdString>, vx::StringLess>& out,
                                                const vx::IdString& sceneFilter);
    // The placeholders live in the first scene flagged to host them, else in the first scene (logged).
    void CreatePlaceholders();

    const vx::IdString& GetId() const { return m_Id; }
    std::string_view GetPackages() const { return m_Packages.Text(); }
    const std::vector<std::unique_ptr<CScene>>& GetScenes() const { return m_Scenes; }
    scripts::CLevelScript* GetScript() const { return m_Script.get(); }
    CSavableState* GetOwner() const { return m_Owner; }
    vx::core::CTimeGroup& GetClock() const { return *m_Clock; }

    // Null only for a level without scenes.
    CImageObject* GetPlaceholderImage() const { return m_PlaceholderImage.get(); }
    CClipObject* GetPlaceholderClip() const { return m_PlaceholderClip.get(); }
    CVideoObject* GetPlaceholderVideo() const { return m_PlaceholderVideo.get(); }
    CAreaObject* GetPlaceholderArea() const { return m_PlaceholderArea.get(); }
    CGroupObject* GetPlaceholderGroup() const { return m_PlaceholderGroup.get(); }
    bool IsPlaceholder(const CSceneObject* object) const;

private:
    std::vector<std::unique_ptr<CScene>> m_Scenes;
    vx::IdString m_Id;
    std::unique_ptr<scripts::CLevelScript> m_Script;
    CSavableState* m_Owner;
    layout::PackageList m_Packages;
    std::unique_ptr<CImageObject> m_PlaceholderImage;
    std::unique_ptr<CClipObject> m_PlaceholderClip;
    std::unique_ptr<CVideoObject> m_PlaceholderVideo;
    std::unique_ptr<CAreaObject> m_PlaceholderArea;
    std::unique_ptr<CGroupObject> m_PlaceholderGroup;
    vx::core::CTimeGroup* m_Clock;
    std::shared_ptr<vx::res::CPackagePrefetchCtx> m_Prefetch;
};

} // namespace qe
