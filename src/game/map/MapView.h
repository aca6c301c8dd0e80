#pragma once

#include "Common/UI/ViewConvert.h"

#include "qe/SavableState.h"
#include "qe/SceneView.h"
#include "qe/actions/ActionList.h"
#include "vx/core/Vector2.h"
#include "vx/misc/Ptr.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace qe
{
class CLevel;
class CScene;
class CSceneObject;
} // namespace qe

namespace game
{

class CMapMissionObject;
class CMapToolTipWidget;
class CWindow;

// The window that shows the world map, as the map sees it.
class IMapHost
{
public:
    virtual ~IMapHost() = default;

    // The window the map's tool tips join.
    virtual CWindow& GetMapWindow() = 0;
    // The callback runs once after the delay, ms.
    virtual void RunDelayed(uint32_t delayMs, std::function<void()> callback) = 0;
    // The player chose the open level of that number on the map.
    virtual void OnMarkerChosen(int levelNumber) = 0;
};

// The world map: the scene "BigMapScene" of the level "BigMapLevel" in a scene view panned over its
// "background", and one marker per level whose placeholder "mission_<n>" the group "missions" holds, each
// a clone of the prototype "mission_state" with its tool tip. While it lives it is the map view instance,
// on whose action list map objects run their actions.
class CMapView final : public qe::CSavableState, public IViewConvert
{
public:
    // A marker's tool tip.
    struct SToolTip
    {
        vx::misc::CPtr<CMapToolTipWidget> m_Tip;
        CMapMissionObject* m_Marker; // the scene's
    };

    static constexpr int MarkerCount = 90;
    static constexpr float WheelStep = 100.0f; // scene units at scale 1

    explicit CMapView(IMapHost& host);
    // The tool tips leave the window; the level goes with its scene and every marker.
    ~CMapView() override;
    CMapView(const CMapView&) = delete;
    CMapView& operator=(const CMapView&) = delete;

    // The map view that lives; null while no map is open.
    static CMapView* Instance() { return s_Instance; }

    IMapHost& GetHost() const { return m_Host; }
    // Every marker's state and children anew.
    void RefreshAll();
    // The level numbers on the markers, on or off for every map view.
    void ToggleNumbers();
    // The window point (less the view offset) as a scene point offered to every marker's hover.
    void MouseMove(const vx::core::CVector2& windowPoint);
    // The window point offered to the scene's click dispatch; true when an object took it.
    bool Click(const vx::core::CVector2& windowPoint);
    // With moving, while the view is idle in its fixed mode, the view moves by (last pointer - point),
    // bounded by the background; the point becomes the last pointer and the tool tips follow their markers.
    void Pan(bool moving, float x, float y);
    // A wheel step: 100 units up for a positive delta, down otherwise, always moving.
    void Scroll(int delta);
    // The scene shown again when the scene view has lost it.
    void EnsureScene();
    // The level's scripts, the scene view and the map's actions.
    void Update();
    void Render(vx::graphics::CRenderer& renderer);
    // Runs the action on the map's action list.
    void StartAction(const qe::actions::ActionPtr& action, qe::actions::CompletionFunction function,
                     void* data);
    // Every tool tip over its marker's screen place.
    void PlaceToolTips();

    vx::core::CVector2 ScreenToScene(float x, float y) const override;
    vx::core::CVector2 SceneToScreen(float x, float y) const override;
    // The map saves nothing.
    bool UpdateState() override { return false; }

    // The marker of level n (1 to 90); null where the scene has no placeholder.
    CMapMissionObject* GetMarker(int levelNumber) const;
    qe::CScene* GetScene() const { return m_Scene; }
    qe::CSceneView& GetSceneView() { return m_SceneView; }
    const vx::core::CVector2& GetLastPointer() const { return m_LastPointer; }
    const std::vector<SToolTip>& GetToolTips() const { return m_ToolTips; }
    // Whether the map's window is its parent's modal child, the window on top.
    bool IsWindowOnTop() const;
    // A level number of the map: 1 to 90.
    static bool IsLevelNumber(int n) { return n > 0 && n <= MarkerCount; }

private:
    // The background's size bounds the view, at the cover zoom, showing the background's lower right end.
    void FitView();
    void PlaceMarkers();
    void PlaceMarker(int levelNumber, qe::CSceneObject& placeholder, const CMapMissionObject& prototype);

    static CMapView* s_Instance;
    static bool s_ShowNumbers;

    IMapHost& m_Host;
    std::unique_ptr<qe::CLevel> m_Level;
    qe::CScene* m_Scene = nullptr; // the level's
    qe::CSceneView m_SceneView;
    vx::core::CVector2 m_ViewOffset;
    vx::core::CVector2 m_BackgroundSize;
    vx::core::CVector2 m_BackgroundPosition;
    vx::core::CVector2 m_LastPointer;
    std::array<CMapMissionObject*, MarkerCount> m_Markers{}; // the scene's
    std::vector<SToolTip> m_ToolTips;
    qe::actions::CActionList m_Actions;
};

} // namespace game
