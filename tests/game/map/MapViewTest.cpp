/*
 * Checks what the map's markers show for a player's records and how the map answers clicks,
 * hovering, the wheel and drags. A test fills in the table and the wins it needs, opens the map,
 * sends input to the map view or the map window, and plays frames where a clip or pulse needs
 * time. What a marker shows is read from the hidden flags of its named children, and scene
 * positions go through SceneToScreen before they serve as pointer positions. The level opener is
 * replaced by one that records the levels it is asked for.
 */
#include "MapFixture.h"

#include "Common/UI/ScreenOpeners.h"
#include "Game/levels/LevelInfo.h"
#include "map/MapMissionObject.h"
#include "map/MapView.h"
#include "map/StartLevelWindow.h"

#include "qe/Scene.h"
#include "qe/objects/SceneObject.h"
#include "vx/core/Settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace game::test
{
namespace
{

std::vector<int> s_Opened; // the levels the level opener was asked for

// A child the marker lacks counts as not shown, so a misspelt name here looks the same as a hidden
// child.
bool Shown(const CMapMissionObject& marker, const char* child)
{
    const qe::CSceneObject* object = marker.Child(vx::IdString(child));
    return object && !object->HasAnyFlag(qe::CSceneObject::FlagHidden);
}

// The children of the marker that show, by name.
std::string ShownChildren(const CMapMissionObject& marker)
{
    // The names come in the order of this list, joined by one space; a marker with no child
    // showing gives an empty string.
    std::string shown;
    for (const char* child :
         {"close", "open", "current", "new", "gold_mission", "silver_mission", "bronze_mission"})
        if (Shown(marker, child))
            shown += std::string(shown.empty() ? "" : " ") + child;
    return shown;
}

class MapView : public CMapFixture
{
protected:
    MapView()
    {
        // The list outlives a single test, and the opener has no captures to hold one of its own,
        // so it is emptied here.
        s_Opened.clear();
        CScreenOpeners::Install(CScreenOpeners::EScreen::Level,
                                [](vx::gui::CWindow&, int level) { s_Opened.push_back(level); });
    }
    ~MapView() override { CScreenOpeners::Install(CScreenOpeners::EScreen::Level, nullptr); }

    // Level 5 of the table opens with level 4.
    void AddLevelFive()
    {
        const std::string xml =
            R"(<?xml version="1.0" encoding="UTF-8"?><level Name="5" UnlockWith="4" StartMoney="100"/>)";
        const auto tree = std::make_shared<vx::core::CSettings>();
        ASSERT_TRUE(tree->LoadXmlText(xml.data(), xml.size(), vx::CPathString(u"levels")));
        m_Levels.Get(5).Load(*tree->FirstChild(), 5);
    }
};

TEST_F(MapView, MarkersShowTheirLevelsRecordsAndOnlyOpenOnesTakeThePointer)
{
    // The table and the records are in place before OpenMap(): levels 1 to 3 are won, which leaves
    // 4 open, and 5 waits for 4.
    AddLevelFive();
    Win(1, 2);
    Win(2, 1);
    Win(3, 0);
    OpenMap();
    const struct
    {
        int level;
        int state;
        const char* shown;
    } cases[] = {
        {1, CMapMissionObject::StateCompleted, "gold_mission"},
        {2, CMapMissionObject::StateCompleted, "silver_mission"},
        {3, CMapMissionObject::StateCompleted, "bronze_mission"},
        {4, CMapMissionObject::StateOpen, "current"},
        {5, CMapMissionObject::StateClosed, ""},
    };
    for (const auto& c : cases)
    {
        CMapMissionObject& marker = Marker(c.level);
        EXPECT_EQ(marker.GetState(), c.state) << c.level;
        EXPECT_EQ(ShownChildren(marker), c.shown) << c.level;
        const vx::core::CVector2 at = marker.GetPosition();
        // Asked at the marker's own position, so a false answer comes from the closed state and
        // not from a miss.
        EXPECT_EQ(marker.HitTest(at), c.state != CMapMissionObject::StateClosed) << c.level;
    }
    // Levels without a place on the map have no marker.
    EXPECT_EQ(m_Map->GetMapView().GetMarker(6), nullptr);
    EXPECT_EQ(m_Map->GetMapView().GetToolTips().size(), 5u);
}

TEST_F(MapView, ALevelOpenedWhileTheMapIsOnTopPlaysNewOnceThenCurrent)
{
    AddLevelFive();
    for (int level = 1; level <= 3; ++level)
        Win(level, 2);
    OpenMap();
    CMapMissionObject& fifth = Marker(5);
    Win(4, 2);
    m_Map->OnLevelFinished(4);
    EXPECT_EQ(ShownChildren(Marker(4)), "gold_mission");
    EXPECT_EQ(ShownChildren(fifth), "") << "nothing before the first 500 ms";
    Play(480);
    EXPECT_EQ(ShownChildren(fifth), "");
    Play(48);
    EXPECT_EQ(ShownChildren(fifth), "new");
    // The "new" clip plays 900 ms, then 500 ms more.
    Play(880);
    EXPECT_EQ(ShownChildren(fifth), "new");
    // 480 + 48 + 880 = 1408 ms still show "new" and 1456 show "current": about 900 ms after the
    // clip began between 480 and 528.
    Play(48);
    EXPECT_EQ(ShownChildren(fifth), "current");
    // A later refresh shows "current" at once and plays nothing again.
    m_Map->GetMapView().RefreshAll();
    EXPECT_EQ(ShownChildren(fifth), "current");
    Play(1600);
    EXPECT_EQ(ShownChildren(fifth), "current");
}

TEST_F(MapView, HoverGrowsAnOpenMarkerAndLeavingRestoresItsSize)
{
    OpenMap();
    CMapMissionObject& first = Marker(1);
    const vx::core::CVector2 size = first.GetSize();
    const vx::core::CVector2 screen = OnScreen(first);
    m_Map->GetMapView().MouseMove(screen);
    // The growth is taken from the original size; growing from the current size would give the
    // square of the factor after the second move.
    EXPECT_NEAR(first.GetSize().X, size.X * CMapMissionObject::HoverGrowth, 1e-3);
    m_Map->GetMapView().MouseMove(screen); // still over it: no second growth
    EXPECT_NEAR(first.GetSize().X, size.X * CMapMissionObject::HoverGrowth, 1e-3);
    EXPECT_EQ(ShownChildren(first), "current");
    m_Map->GetMapView().MouseMove({screen.X + 400, screen.Y + 400});
    EXPECT_NEAR(first.GetSize().X, size.X, 1e-5);
    EXPECT_NEAR(first.GetSize().Y, size.Y, 1e-5);
    // "new" is hidden here, so hidden children have to get their size back as well.
    EXPECT_NEAR(first.Child(vx::IdString("new"))->GetSize().X, size.X, 1e-5);
}

// The levels of the start-level windows open over the map, bottom to top.
std::vector<int> StartLevelWindows(const CMapWindow& map)
{
    std::vector<int> levels;
    // Follows the chain of modal windows up from the map; windows of other kinds are passed over
    // but the walk goes on through them.
    for (vx::gui::CWindow* window = map.GetModal().Get(); window; window = window->GetModal().Get())
        if (const auto* start = dynamic_cast<const CStartLevelWindow*>(window))
            levels.push_back(start->GetLevelNumber());
    return levels;
}

TEST_F(MapView, ASecondClickDuringThePulsePlaysTheSoundAgainButOpensTheLevelOnce)
{
    OpenMap();
    const vx::core::CVector2 screen = OnScreen(Marker(1));
    EXPECT_TRUE(m_Map->GetMapView().Click(screen));
    Play(32);
    EXPECT_TRUE(Marker(1).IsPulsing());
    EXPECT_TRUE(m_Map->GetMapView().Click(screen));
    EXPECT_EQ(Played("house_click"), 2u);
    Play(400);
    EXPECT_FALSE(Marker(1).IsPulsing());
    EXPECT_EQ(StartLevelWindows(*m_Map), std::vector<int>{1});
    // The click leads to the start-level window only; the level opener has not been called.
    EXPECT_TRUE(s_Opened.empty());
    // A closed marker takes no click.
    EXPECT_EQ(Marker(2).GetState(), CMapMissionObject::StateClosed);
    m_Map->GetMapView().Click(OnScreen(Marker(2)));
    Play(400);
    EXPECT_EQ(StartLevelWindows(*m_Map), std::vector<int>{1});
}

TEST_F(MapView, AStoneTakesClicksAndACloudNone)
{
    OpenMap();
    qe::CScene& scene = *m_Map->GetMapView().GetScene();
    const auto screenOf = [&](const char* id)
    {
        const vx::core::CVector2 at = scene.FindObject(vx::IdString(id))->GetPosition();
        return m_Map->GetMapView().SceneToScreen(at.X, at.Y);
    };
    EXPECT_TRUE(m_Map->GetMapView().Click(screenOf("stone")));
    EXPECT_FALSE(m_Map->GetMapView().Click(screenOf("cloud")));
    // The sound belongs to the markers: the stone takes its click without it.
    EXPECT_EQ(Played("house_click"), 0u);
}

TEST_F(MapView, TheWheelMovesAHundredUnitsAndTheViewStaysOnTheBackground)
{
    OpenMap();
    vx::gui::CViewController& view = m_Map->GetMapView().GetSceneView().GetController();
    const float scale = view.GetScale().Y;
    const vx::core::CVector2 bottom = view.GetOffset();
    // The map opens at its lower end: a step down moves nothing.
    m_Map->OnMouseWheel({0, 0}, -1, 0, false);
    EXPECT_FLOAT_EQ(view.GetOffset().Y, bottom.Y);
    m_Map->OnMouseWheel({0, 0}, 1, 0, false);
    // The wheel moves 100 screen units, which the scale turns into scene units: at a scale of 2
    // the offset changes by 50.
    EXPECT_NEAR(view.GetOffset().Y, bottom.Y - 100.0f / scale, 1e-2);
    for (int step = 0; step < 60; ++step)
        m_Map->OnMouseWheel({0, 0}, 1, 0, false);
    // The offset is the middle of the visible part, so 768 / scale, half the design's height in
    // scene units, puts the view's top edge at 0.
    EXPECT_NEAR(view.GetOffset().Y, kDesignHeight / (2.0f * scale), 1e-2) << "the top edge holds";
}

TEST_F(MapView, ADragMovesTheMapOnlyPastTenUnits)
{
    OpenMap();
    vx::gui::CViewController& view = m_Map->GetMapView().GetSceneView().GetController();
    m_Map->OnMouseWheel({0, 0}, 1, 0, false);
    m_Map->OnMouseWheel({0, 0}, 1, 0, false);
    // A press on the bare map, which no widget takes.
    m_Map->OnMouseDown({1300, 900}, 0, 0, false);
    const vx::core::CVector2 from = view.GetOffset();
    m_Map->OnDrag({1300, 900}, 0, 1, false);
    m_Map->OnDrag({1300, 910}, 0, 2, false);
    EXPECT_EQ(view.GetOffset(), from) << "10 units: no move";
    m_Map->OnDrag({1300, 911}, 0, 2, false);
    // Once past the threshold the whole 11 units count, not just the one beyond ten; dragging down
    // lowers the offset.
    EXPECT_NEAR(view.GetOffset().Y, from.Y - 11.0f / view.GetScale().Y, 1e-2);
    m_Map->OnDrag({1300, 911}, 0, 3, false);
    // A press a button took: the drag is the button's.
    const vx::core::CVector2 still = view.GetOffset();
    const vx::gui::CWidget* button = m_Map->GetWidget<vx::gui::CWidget>(vx::IdString("menu_button"));
    ASSERT_NE(button, nullptr);
    const vx::core::CVector2 at = button->GetAbsolutePosition(false);
    const CWindow::Point press{static_cast<int>(at.X) + 20, static_cast<int>(at.Y) + 20};
    m_Map->OnMouseDown(press, 0, 0, false);
    m_Map->OnDrag(press, 0, 1, false);
    m_Map->OnDrag({press.m_X, press.m_Y + 100}, 0, 2, false);
    // 100 units are well past the threshold, so the view holds still because the button took the
    // press.
    EXPECT_EQ(view.GetOffset(), still);
}

} // namespace
} // namespace game::test
