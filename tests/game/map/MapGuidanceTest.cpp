#include "MapFixture.h"

#include "Common/UI/WindowOverlays.h"
#include "Core/GameEvents.h"
#include "Dialogues/Dialogue.h"
#include "Dialogues/DialogueWidget.h"
#include "Tutorial/Tutorial.h"
#include "Tutorial/TutorialStep.h"
#include "Tutorial/TutorialWidget.h"
#include "map/MapMissionObject.h"

#include "support/TextFiles.h"

#include "vx/core/SettingsGroup.h"
#include "vx/fs/ApplicationInfo.h"
#include "vx/gui/LabelWidget.h"
#include "vx/gui/PushBehaviour.h"

#include <json/json.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace game::test
{
namespace
{

using vx::core::CVector2;
using vx::gui::CBaseWidget;

// The map of the built game with the game's tutorial and dialogues, its hint and bubble over it, and the hub's
// completions counted.
class MapGuidance : public CMapFixture
{
protected:
    MapGuidance()
    {
        const std::filesystem::path config = std::filesystem::path(VX_DATA_SOURCE) / "main" / "config";
        for (const char* group : {"tutorial", "dialogues"})
            EXPECT_TRUE(m_Info.Merge(vx::test::ReadXmlBody(config / (std::string(group) + ".xml")))) << group;
        const vx::core::CSettingsGroup& settings = vx::fs::CApplicationInfo::Instance().GetSettings();
        m_Profile->GetTutorial().Load(settings.FindChild(vx::IdString("tutorial"), false));
        m_Profile->GetDialogues().Load(settings.FindChild(vx::IdString("dialogues"), false));
        CWindowOverlays::Install({&CTutorialWidget::MakeOverlay, &CDialogueWidget::MakeOverlay});
        CGameEvents& hub = CGameEvents::Instance();
        hub.TutorialStepCompleted.Subscribe(this, [this](const CTutorialStep&) { ++m_StepsCompleted; });
        hub.DialogueFinished.Subscribe(this, [this](CDialogue*) { ++m_DialoguesFinished; });
    }
    ~MapGuidance() override
    {
        CGameEvents::Instance().UnsubscribeAll(this);
        CWindowOverlays::Install({});
    }

    CTutorialWidget& Hint() const
    {
        CTutorialWidget* hint = CTutorialWidget::OverlayOf(*m_Map);
        EXPECT_NE(hint, nullptr);
        return *hint;
    }
    CDialogueWidget& Bubble() const
    {
        CDialogueWidget* bubble = nullptr;
        for (const vx::misc::CPtr<vx::gui::CWidget>& child : m_Map->m_Children)
            if (auto* found = dynamic_cast<CDialogueWidget*>(child.Get()))
                bubble = found;
        EXPECT_NE(bubble, nullptr);
        return *bubble;
    }
    static bool Shown(const CBaseWidget& widget) { return (widget.m_Flags & CBaseWidget::FlagHidden) == 0; }
    // A press and a release through the menu's window chain, as the player's click arrives.
    void Click(const CVector2& at)
    {
        const CBaseWidget::Point point{static_cast<int>(at.X), static_cast<int>(at.Y)};
        m_Parent->OnMouseDown(point, 0, 0, false);
        m_Parent->OnMouseUp(point, 0, 0, false);
        Play(16);
    }
    CVector2 Centre() const { return {kDesignWidth / 2, kDesignHeight / 2}; }
    // The profile as it would be written to its "profile.json".
    Json::Value Saved() const
    {
        m_Profile->UpdateState();
        Json::Value saved;
        m_Profile->GetState().Save(saved);
        return saved;
    }
    // The map open, its hint clicked away and level 1 won, the end dialog's press bringing the player back.
    void BackFromLevelOne()
    {
        OpenMap();
        Play(400);
        Click(Centre());
        Play(400);
        Win(1, 2);
        m_Map->OnLevelFinished(1);
        Play(400); // the bubble's fade
    }
    std::u16string BubbleText(const char* side) const
    {
        const auto* bubble = FindDescendantAs<CBaseWidget>(Bubble(), vx::IdString(side));
        const auto* phrase = bubble ? FindDescendantAs<vx::gui::CLabelWidget>(*bubble, vx::IdString("phrase")) : nullptr;
        return phrase && Shown(*bubble) ? phrase->GetText() : u"";
    }

    int m_StepsCompleted = 0;
    int m_DialoguesFinished = 0;
};

// The first map shows the hint of "map_intro" at level 1's marker, placed through the map view: its arrow and
// its window stand back from the marker by their distances, along one direction.
TEST_F(MapGuidance, TheFirstHintPointsAtTheFirstMarker)
{
    OpenMap();
    Play(400);
    CTutorialWidget& hint = Hint();
    ASSERT_TRUE(Shown(hint));
    EXPECT_EQ(hint.GetPosition(), (CVector2{0.0f, 0.0f}));
    EXPECT_EQ(hint.GetSize(), m_Map->GetSize());
    ASSERT_NE(hint.GetStep(), nullptr);
    EXPECT_EQ(hint.GetStep()->GetId(), vx::IdString("map_intro"));
    EXPECT_TRUE(hint.CatchesClicks());
    const CVector2 marker = OnScreen(Marker(1));
    ASSERT_GT(marker.X, 0.0f);
    ASSERT_LT(marker.X, kDesignWidth);
    ASSERT_GT(marker.Y, 0.0f);
    ASSERT_LT(marker.Y, kDesignHeight);
    const auto* arrow = FindDescendantAs<CLayoutWidget>(hint, vx::IdString("tutorial_arrow_container"));
    const auto* window = FindDescendantAs<CLayoutWidget>(hint, vx::IdString("tutorial_window"));
    ASSERT_TRUE(arrow && window);
    const CVector2 toArrow{marker.X - arrow->GetOffset().X, marker.Y - arrow->GetOffset().Y};
    const CVector2 toWindow{marker.X - window->GetOffset().X, marker.Y - window->GetOffset().Y};
    EXPECT_NEAR(std::hypot(toArrow.X, toArrow.Y), hint.m_ArrowDistance, 0.5f);
    EXPECT_NEAR(std::hypot(toWindow.X, toWindow.Y), hint.m_WindowDistance, 0.5f);
    EXPECT_NEAR(toArrow.X * hint.m_WindowDistance, toWindow.X * hint.m_ArrowDistance, 1.0f);
    EXPECT_NEAR(toArrow.Y * hint.m_WindowDistance, toWindow.Y * hint.m_ArrowDistance, 1.0f);
    // The window stands where it was placed: its anchor point on its offset.
    const CVector2 anchor{window->GetPosition().X + window->m_WidgetAnchor.X * window->GetSize().X,
                          window->GetPosition().Y + window->m_WidgetAnchor.Y * window->GetSize().Y};
    EXPECT_NEAR(anchor.X, window->GetOffset().X, 0.5f);
    EXPECT_NEAR(anchor.Y, window->GetOffset().Y, 0.5f);
}

// A click anywhere on the map completes the hint, which takes it: the step completes once, the hint goes and
// the profile keeps the step complete; the map under it does not react.
TEST_F(MapGuidance, AClickCompletesTheHintOnceAndTheProfileKeepsIt)
{
    OpenMap();
    Play(400);
    ASSERT_TRUE(Shown(Hint()));
    Click(OnScreen(Marker(1)));
    Play(400);
    EXPECT_EQ(m_StepsCompleted, 1);
    EXPECT_FALSE(Shown(Hint()));
    EXPECT_EQ(m_Map->GetModal(), nullptr) << "the marker under the hint opened its window";
    const CTutorial::StepPtr step = m_Profile->GetTutorial().FindStep(vx::IdString("map_intro"));
    ASSERT_NE(step, nullptr);
    EXPECT_TRUE(step->IsComplete());
    EXPECT_TRUE(Saved()["tutorial"]["steps"][0]["complete"].asBool());
    Click(OnScreen(Marker(1)));
    Play(400);
    EXPECT_EQ(m_StepsCompleted, 1);
    EXPECT_FALSE(Shown(Hint()));
}

// Back from a won level 1 the map shows "D_01_00": the left phrase, then the right one with the player's name.
// Clicked through (true), or ended by a press of a map button (false), it finishes once and the profile keeps
// it complete.
class MapGuidanceDialogue : public MapGuidance, public testing::WithParamInterface<bool>
{
};

TEST_P(MapGuidanceDialogue, TheFirstDialogueFollowsLevelOneAndEndsOnce)
{
    BackFromLevelOne();
    CDialogueWidget& bubble = Bubble();
    ASSERT_TRUE(Shown(bubble));
    ASSERT_NE(bubble.GetDialogue(), nullptr);
    EXPECT_EQ(bubble.GetDialogue()->GetId(), vx::IdString("D_01_00"));
    EXPECT_FALSE(BubbleText("left").empty());
    EXPECT_TRUE(BubbleText("right").empty());
    // The left bubble sits in the window's lower left corner.
    const auto* left = FindDescendantAs<CBaseWidget>(bubble, vx::IdString("left"));
    ASSERT_NE(left, nullptr);
    EXPECT_GT(left->GetPosition().Y, kDesignHeight / 2);
    EXPECT_LE(left->GetPosition().Y + left->GetSize().Y, kDesignHeight);
    EXPECT_LT(left->GetPosition().X, kDesignWidth / 2);
    if (GetParam())
    {
        Click(Centre());
        EXPECT_TRUE(BubbleText("left").empty());
        EXPECT_NE(BubbleText("right").find(u"Player"), std::u16string::npos);
        EXPECT_EQ(BubbleText("right").find(u"%name"), std::u16string::npos);
        EXPECT_EQ(m_DialoguesFinished, 0);
        Click(Centre());
    }
    else
    {
        vx::gui::CWidget* button = FindDescendantAs<vx::gui::CWidget>(*m_Map, vx::IdString("bonus_button"));
        ASSERT_NE(button, nullptr);
        m_Map->OnEvent(vx::gui::CPushBehaviour::EventPressed, button);
    }
    Click(Centre()); // during the fade
    Play(400);
    EXPECT_EQ(m_DialoguesFinished, 1);
    EXPECT_FALSE(Shown(bubble));
    EXPECT_TRUE(Saved()["dialogues"]["dialogues"][0]["complete"].asBool());
    // Another return to the map does not bring it back.
    m_Map->OnLevelFinished(1);
    Play(400);
    EXPECT_FALSE(Shown(bubble));
    EXPECT_EQ(m_DialoguesFinished, 1);
}

INSTANTIATE_TEST_SUITE_P(ClickedThroughOrPressed, MapGuidanceDialogue, testing::Bool());

// The goldens: the first hint over the map at level 1's marker, then the first phrase of "D_01_00".
TEST_F(MapGuidance, TheHintAndTheFirstPhraseOverTheMap)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    OpenMap();
    Play(400);
    EXPECT_TRUE(MatchesGolden("game/tutorial_hint"));
    Click(Centre());
    Play(400);
    Win(1, 2);
    m_Map->OnLevelFinished(1);
    Play(400);
    EXPECT_TRUE(MatchesGolden("game/dialogue"));
}

} // namespace
} // namespace game::test
