/*
 * Builds and drives the world map. The constructor creates the level, takes its scene, fits the
 * view to the background and replaces each placeholder image with a clone of the prototype marker
 * and a tool tip. Pointer input arrives in window coordinates and is turned into scene points for
 * hover and clicks, while panning and scrolling go to the view controller and then move the tool
 * tips. The scene owns the markers; m_Markers and m_ToolTips point into it, so both are emptied
 * before the level is released.
 */
#include "map/MapView.h"

#include "Common/UI/ToolTips/MapToolTipWidget.h"
#include "Common/UI/Window.h"
#include "Game/GameTypes.h"
#include "Game/levels/LevelInfo.h"
#include "Misc/GameScreen.h"
#include "Misc/GameTexts.h"
#include "map/MapMissionObject.h"
#include "profiles/Profile.h"

#include "qe/Level.h"
#include "qe/QuestDataFactory.h"
#include "qe/Scene.h"
#include "qe/objects/ClipObject.h"
#include "qe/objects/GroupObject.h"
#include "qe/scripts/LevelScript.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"
#include "vx/res/factories/StringsFactory.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace game
{
namespace
{

const vx::IdString s_Background("background");
const vx::IdString s_Missions("missions");
const vx::IdString s_Prototype("mission_state");
constexpr int32_t s_BonusLevelTip = 180;
constexpr int32_t s_LevelTip = 1010;
constexpr size_t s_MaxTip = 127;

std::u16string TipText(int levelNumber)
{
    // The count is compared first so that GetLevel is not asked for a number past the last level;
    // such a number gets the ordinary tip.
    const bool bonus = levelNumber <= CGameTypes::Instance().GetLevelCount() &&
                       CGameTypes::Instance().GetLevel(levelNumber).IsBonusLevel();
    const std::u16string format =
        g_StringsFactory ? std::u16string(g_StringsFactory->GetString(bonus ? s_BonusLevelTip : s_LevelTip))
                         : std::u16string();
    return FormatNumberText(format, levelNumber).substr(0, s_MaxTip);
}

} // namespace

CMapView* CMapView::s_Instance = nullptr;
bool CMapView::s_ShowNumbers = false;

CMapView::CMapView(IMapHost& host) : m_Host(host)
{
    if (qe::CQuestDataFactory* factory = qe::GetQuestDataFactory())
        m_Level = factory->CreateLevel("BigMapLevel", this);
    VX_ASSERT_MSG(m_Level, u"m_Level");
    // Set before the script starts and the markers are made, since map objects reach the action
    // list through Instance().
    s_Instance = this;
    if (!m_Level)
        return;
    m_Scene = m_Level->GetScene(vx::IdString("BigMapScene"));
    VX_ASSERT_MSG(m_Scene, u"scene");
    if (qe::scripts::CLevelScript* script = m_Level->GetScript())
        script->Start();
    if (!m_Scene)
        return;
    VX_ASSERT_MSG(!m_Scene->ReadFlag(qe::CScene::FlagChildScene),
                  u"!scene->ReadFlag(qe::CScene::FlagChildScene)");
    m_SceneView.SetScene(m_Scene);
    if (const qe::CClipObject* background = m_Scene->GetClipObject(s_Background))
    {
        m_BackgroundSize = background->GetSize();
        m_BackgroundPosition = background->GetPosition();
    }
    // Needs the background size read just above, and works only on the view; the markers are
    // placed in scene coordinates afterwards.
    FitView();
    PlaceMarkers();
}

CMapView::~CMapView()
{
    // Teardown runs from users to owners: actions stop while the objects they work on still exist,
    // then the tool tips let go of their markers, the scene view drops the scene, and last the
    // level is destroyed with both.
    m_Actions.CancelAll();
    for (const SToolTip& placed : m_ToolTips)
    {
        const vx::misc::CPtr<CMapToolTipWidget>& tip = placed.m_Tip;
        tip->HideTip(true);
        tip->SetFlags(vx::gui::CBaseWidget::FlagDetached);
        if (tip->m_Wrapper)
            tip->m_Wrapper->SetFlags(vx::gui::CBaseWidget::FlagDetached);
    }
    m_ToolTips.clear();
    m_SceneView.SetScene(nullptr);
    m_Markers.fill(nullptr);
    m_Level.reset();
    // Another view may have made itself the instance since, and its pointer must stay.
    if (s_Instance == this)
        s_Instance = nullptr;
}

void CMapView::FitView()
{
    const vx::core::CVector2 screen = CGameScreen::GetScreenSize();
    const vx::core::CVector2 content = m_BackgroundSize;
    if (content.X <= 0.0f || content.Y <= 0.0f || screen.X <= 0.0f || screen.Y <= 0.0f)
    {
        VX_LOG("game", vx::misc::LogWarning, "Map: the background has no size; the map is not fitted");
        return;
    }
    // The larger ratio fills the screen on both axes, and the cap of 1 keeps the picture from
    // being enlarged. A 1024x768 screen over a 2048x1024 background gives 0.5 and 0.75, so cover
    // is 0.75 and the picture measures 1536x768; the jump below then centres on about (1365, 512).
    const float cover = std::max(std::min(1.0f, screen.X / content.X), std::min(1.0f, screen.Y / content.Y));
    vx::gui::CViewController& controller = m_SceneView.GetController();
    controller.m_Mode = vx::gui::CViewController::ScaleTypeScale;
    controller.m_ViewSize = screen;
    controller.m_ContentSize = content;
    controller.m_MinScale = {cover, cover};
    controller.m_MaxScale = {1.0f, 1.0f};
    controller.FitScale();
    // The centre of a view at the cover zoom that shows the lower right end.
    controller.JumpTo({content.X - screen.X / (2.0f * cover), content.Y - screen.Y / (2.0f * cover)});
    controller.m_Changed = true;
}

void CMapView::PlaceMarkers()
{
    qe::CGroupObject* const missions = m_Scene->GetGroupObject(s_Missions);
    const qe::CSceneObject* const prototypeObject = m_Scene->FindObject(s_Prototype);
    const auto* prototype = dynamic_cast<const CMapMissionObject*>(prototypeObject);
    // The cast gives null both for an absent object and for one of another class, so this one test
    // covers both.
    if (!prototype)
    {
        VX_LOG("game", vx::misc::LogError, "Map: the scene has no marker prototype \"mission_state\"");
        return;
    }
    if (!missions)
        return;
    char name[16];
    for (int level = 1; level <= MarkerCount; ++level)
    {
        std::snprintf(name, sizeof name, "mission_%d", level);
        qe::CSceneObject* const placeholder = missions->FindDescendant(vx::IdString(name));
        // A level without an image placeholder is skipped, and its slot in m_Markers stays null;
        // this is why the loops over the markers test each pointer.
        if (placeholder && placeholder->GetType() == qe::ObjectType::Image)
            PlaceMarker(level, *placeholder, *prototype);
    }
}

void CMapView::PlaceMarker(int levelNumber, qe::CSceneObject& placeholder, const CMapMissionObject& prototype)
{
    // The placeholder stays in the scene, unseen and disabled, and only lends its position to the
    // marker.
    placeholder.m_Flags |= qe::CSceneObject::FlagHidden | qe::CSceneObject::FlagDisabled;
    std::unique_ptr<qe::CSceneObject> clone = prototype.Clone();
    auto* marker = static_cast<CMapMissionObject*>(clone.get());
    marker->RememberNewSize();
    const vx::core::CVector2 at = placeholder.GetPosition();
    marker->SetPosition(at.X, at.Y);
    // Clears whatever flags came with the prototype, as a marker with any flag set fails its hit
    // test.
    marker->m_Flags = 0;
    marker->SetClickCallback(
        [this](CMapMissionObject& chosen)
        {
            // Judged when the click pulse ends, not when the click arrives, so the state at that
            // moment decides whether the host is told.
            if (CMapView::IsLevelNumber(chosen.GetLevel()) &&
                chosen.GetState() != CMapMissionObject::StateClosed)
                m_Host.OnMarkerChosen(chosen.GetLevel());
            return true;
        });
    // The level must be set before Refresh, which looks up the profile's record by it.
    marker->SetLevel(levelNumber);
    marker->SetShowNumber(s_ShowNumbers);
    marker->Refresh();
    // Ownership passes to the scene, but the object stays at the same address, so the raw marker
    // pointer is still good below.
    m_Scene->AddObject(std::move(clone));
    // Level 1 goes to slot 0 and level 90 to slot 89.
    m_Markers[static_cast<size_t>(levelNumber - 1)] = marker;
    const vx::misc::CPtr<CMapToolTipWidget> tip = new CMapToolTipWidget();
    tip->SetText(TipText(levelNumber));
    tip->AttachToArea(this, marker, &m_Host.GetMapWindow());
    m_ToolTips.push_back({tip, marker});
}

void CMapView::RefreshAll()
{
    for (CMapMissionObject* marker : m_Markers)
        if (marker)
            marker->Refresh();
}

void CMapView::ToggleNumbers()
{
    // Shared by all views, so a map opened later gives its new markers the same setting.
    s_ShowNumbers = !s_ShowNumbers;
    for (CMapMissionObject* marker : m_Markers)
        if (marker)
            marker->SetShowNumber(s_ShowNumbers);
}

void CMapView::MouseMove(const vx::core::CVector2& windowPoint)
{
    const vx::core::CVector2 point =
        ScreenToScene(windowPoint.X - m_ViewOffset.X, windowPoint.Y - m_ViewOffset.Y);
    // Markers away from the pointer are told too, so that the one just left can shrink back.
    for (CMapMissionObject* marker : m_Markers)
        if (marker)
            marker->OnMouseMove(point);
}

bool CMapView::Click(const vx::core::CVector2& windowPoint)
{
    if (!m_Scene)
        return false;
    const vx::core::CVector2 point =
        ScreenToScene(windowPoint.X - m_ViewOffset.X, windowPoint.Y - m_ViewOffset.Y);
    return m_Scene->OnClick(point, {});
}

void CMapView::Pan(bool moving, float x, float y)
{
    vx::gui::CViewController& controller = m_SceneView.GetController();
    // While the scale or offset is still animating, or the button is not dragging, only the
    // pointer is recorded; the next drag then starts from the latest point instead of jumping.
    if (moving && controller.m_Mode == vx::gui::CViewController::ScaleTypeScale &&
        controller.m_Scale.IsIdle() && controller.m_Offset.IsIdle())
        controller.PanBy({m_LastPointer.X - x, m_LastPointer.Y - y});
    m_LastPointer = {x, y};
    PlaceToolTips();
}

void CMapView::Scroll(int delta)
{
    vx::gui::CViewController& controller = m_SceneView.GetController();
    // Only the sign of delta counts, with zero taken as positive. With the last pointer at y 300 a
    // positive step gives 400, and the controller is panned by (0, -100).
    const float step = delta >= 0 ? WheelStep : -WheelStep;
    const vx::core::CVector2 to{m_LastPointer.X, m_LastPointer.Y + step};
    controller.PanBy({m_LastPointer.X - to.X, m_LastPointer.Y - to.Y});
    m_LastPointer = to;
    PlaceToolTips();
}

void CMapView::PlaceToolTips()
{
    for (const SToolTip& placed : m_ToolTips)
        placed.m_Tip->PlaceAt(this, placed.m_Marker);
}

void CMapView::EnsureScene()
{
    // Does nothing while a scene is shown, so it can be called repeatedly.
    if (m_SceneView.GetScene() || !m_Level)
        return;
    m_Scene = m_Level->GetScene(vx::IdString("BigMapScene"));
    VX_ASSERT_MSG(m_Scene, u"scene");
    m_SceneView.SetScene(m_Scene);
}

void CMapView::Update()
{
    if (m_Level)
        m_Level->Update();
    m_SceneView.Update();
    m_Actions.Update();
}

void CMapView::Render(vx::graphics::CRenderer& renderer)
{
    m_SceneView.Render(renderer);
}

void CMapView::StartAction(const qe::actions::ActionPtr& action, qe::actions::CompletionFunction function,
                           void* data)
{
    m_Actions.Run(action, function, data, true);
}

vx::core::CVector2 CMapView::ScreenToScene(float x, float y) const
{
    return m_SceneView.ScreenToScene(vx::core::CVector2{x, y});
}

vx::core::CVector2 CMapView::SceneToScreen(float x, float y) const
{
    return m_SceneView.SceneToScreen(vx::core::CVector2{x, y});
}

CMapMissionObject* CMapView::GetMarker(int levelNumber) const
{
    if (levelNumber < 1 || levelNumber > MarkerCount)
        return nullptr;
    return m_Markers[static_cast<size_t>(levelNumber - 1)];
}

bool CMapView::IsWindowOnTop() const
{
    CWindow& window = m_Host.GetMapWindow();
    const vx::gui::CWindow* parent = window.GetParentWindow();
    // A window without a parent counts as not on top.
    return parent && parent->GetModal().Get() == &window;
}

} // namespace game
