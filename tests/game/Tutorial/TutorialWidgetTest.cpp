/*
 * Checks the placement of a hint by plain geometry, then a tutorial overlay inside a window,
 * driven by the tutorial of the current profile. Each frame the overlay looks at that tutorial and
 * follows its active step; mouse releases and button presses go the other way and change the step.
 * Such a change shows only on later frames, so the tests run several frames between acting and
 * checking.
 */
#include "Core/GameEvents.h"
#include "GameWidgetKinds.h"
#include "Tutorial/HintPlacement.h"
#include "Tutorial/Tutorial.h"
#include "Tutorial/TutorialStep.h"
#include "Tutorial/TutorialWidget.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include "../Common/UI/UiFixture.h"
#include "../profiles/ScopedPlayer.h"

#include "support/ScopedApplicationInfo.h"
#include "support/gui/GuiXml.h"

#include "vx/gui/LabelWidget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace game::test
{
namespace
{

using vx::core::CVector2;

// The direction runs from the overlay's centre to the target. For "right" that is (700, 300) -
// (400, 300), which gives (1, 0), and the window goes 150 back along it to 700 - 150 = 550. A
// given angle replaces this direction, and 90 degrees points down the screen. Without an arrow the
// window is centred on the target itself.
TEST(HintPlacement, TheWindowFacesTheTargetFromWhereverItLies)
{
    struct SCase
    {
        const char* m_Name;
        CVector2 m_Target;
        bool m_AngleGiven;
        float m_Angle;
        bool m_NoArrow;
        CVector2 m_Direction;
        CVector2 m_Anchor;
        CVector2 m_WindowOffset;
    };
    // An 800 x 600 overlay, a 200 x 100 hint window, the arrow 40 and the window 150 back from the target.
    const SCase cases[] = {
        {"right", {700, 300}, false, 0, false, {1, 0}, {1, 0.5f}, {550, 300}},
        {"below", {400, 500}, false, 0, false, {0, 1}, {0.5f, 1}, {400, 350}},
        {"left", {100, 300}, false, 0, false, {-1, 0}, {0, 0.5f}, {250, 300}},
        {"above", {400, 100}, false, 0, false, {0, -1}, {0.5f, 0}, {400, 250}},
        {"a fixed 90 degrees", {700, 300}, true, 90, false, {0, 1}, {0.5f, 1}, {700, 150}},
        {"no arrow", {700, 300}, false, 0, true, {1, 0}, {0.5f, 0.5f}, {700, 300}},
        {"the centre", {400, 300}, false, 0, false, {1, 0}, {1, 0.5f}, {250, 300}},
    };
    for (const SCase& c : cases)
    {
        SHintGeometry geometry;
        geometry.m_Target = c.m_Target;
        geometry.m_OverlaySize = {800, 600};
        geometry.m_WindowSize = {200, 100};
        geometry.m_AngleGiven = c.m_AngleGiven;
        geometry.m_Angle = c.m_Angle;
        geometry.m_NoArrow = c.m_NoArrow;
        const SHintPlacement placement = PlaceHint(geometry);
        EXPECT_NEAR(placement.m_Direction.X, c.m_Direction.X, 1e-5) << c.m_Name;
        EXPECT_NEAR(placement.m_Direction.Y, c.m_Direction.Y, 1e-5) << c.m_Name;
        EXPECT_NEAR(placement.m_WindowAnchor.X, c.m_Anchor.X, 1e-4) << c.m_Name;
        EXPECT_NEAR(placement.m_WindowAnchor.Y, c.m_Anchor.Y, 1e-4) << c.m_Name;
        EXPECT_NEAR(placement.m_WindowOffset.X, c.m_WindowOffset.X, 1e-3) << c.m_Name;
        EXPECT_NEAR(placement.m_WindowOffset.Y, c.m_WindowOffset.Y, 1e-3) << c.m_Name;
        // For "the centre" the vector to the target has no length, so dividing by it would give
        // NaN; the direction has to fall back to (1, 0).
        EXPECT_TRUE(std::isfinite(placement.m_ArrowOffset.X) && std::isfinite(placement.m_ArrowOffset.Y) &&
                    std::isfinite(placement.m_ArrowAngle))
            << c.m_Name;
    }
}

// Two steps of window "w": "first" with a title and a hint button, caught clicks ending it; "second"
// without title, after "first".
constexpr const char* s_Steps = R"(<tutorial>
  <s id="first" window="w" title="T" text_id="X" catch_click="true" pos="700 300" darken="true">
    <conditions/><complete_actions><tutorial_click id="first" required_quantity="2"/></complete_actions>
  </s>
  <s id="second" window="w" text_id="Y" mode="no_arrow" pos="700 300">
    <conditions><step_complete id="first"/></conditions><complete_actions/>
  </s>
</tutorial>)";

constexpr const char* s_Overlay = R"(<tutorial_widget id="tutorial" width="800" height="600">
  <layout_widget id="black"/>
  <layout_widget id="tutorial_window" width="200" height="100">
    <label_widget id="tutorial_step_header"/>
    <label_widget id="tutorial_big_label"/>
    <label_widget id="tutorial_small_label"/>
    <image_widget id="giver"/>
    <image_widget id="tutorial_background"/>
    <button_widget id="skip_tutorial"/>
    <button_widget id="got_it"/>
  </layout_widget>
  <layout_widget id="tutorial_arrow_container"><clip_widget id="tutorial_arrow_clip"/></layout_widget>
</tutorial_widget>)";

class TutorialOverlay : public CUiFixture
{
protected:
    TutorialOverlay()
    {
        RegisterGameWidgets();
        m_Window->SetSize(800, 600);
        m_Window->AddChild(m_Overlay);
        const vx::test::CGuiXml xml(s_Overlay);
        m_Overlay->LoadFromXml(xml.Element(), xml.Templates());
        m_Overlay->SetSize(800, 600);
    }

    static CTutorial& Tutorial() { return CProfileManager::Instance().GetCurrentProfile()->GetTutorial(); }
    std::u16string Label(const char* id) const
    {
        // The cast gives null both for an unknown id and for a widget that is no label, and the
        // answer then differs from the empty text of a real label.
        const auto* label = dynamic_cast<vx::gui::CLabelWidget*>(m_Overlay->FindChild(vx::IdString(id), true).Get());
        return label ? label->GetText() : u"(missing)";
    }
    // The overlay itself, or one of its children.
    bool Hidden(const char* id) const
    {
        // The child must exist, because the result is dereferenced unchecked. Only the widget's
        // own flag is read, so a child can count as shown inside a hidden overlay.
        const vx::gui::CBaseWidget* widget =
            vx::IdString(id) == vx::IdString("tutorial") ? m_Overlay.Get() : m_Overlay->FindChild(vx::IdString(id), true).Get();
        return (widget->m_Flags & vx::gui::CBaseWidget::FlagHidden) != 0;
    }
    // One frame of the window: the overlay refreshes and its fades move on.
    void Step() { Frame(*m_Window, 16); }
    vx::gui::CWidget& Button(const char* id) const { return *m_Overlay->FindChild(vx::IdString(id), true); }

    vx::test::CScopedApplicationInfo m_Info{"<settings/>"};
    // A member only so that the merge happens at this point: members are initialised in order of
    // declaration, and the steps must be in the settings before m_Player sets up the profile whose
    // tutorial reads them.
    const bool m_Merged = m_Info.Merge(s_Steps);
    CScopedPlayer m_Player;
    // The id matches the window attribute of the steps, by which a tutorial picks the active step.
    const vx::misc::CPtr<vx::gui::CWidget> m_Window = new vx::gui::CWidget(vx::IdString("w"));
    const vx::misc::CPtr<CTutorialWidget> m_Overlay = new CTutorialWidget();
};

TEST_F(TutorialOverlay, ShowsTheActiveStepWithItsTextsAndTurnsCaughtReleasesIntoClicks)
{
    EXPECT_TRUE(Hidden("tutorial"));
    Step();
    ASSERT_EQ(m_Overlay->GetStep(), Tutorial().FindStep(vx::IdString("first")));
    Step();
    EXPECT_FALSE(Hidden("tutorial"));
    EXPECT_FALSE(Hidden("black"));
    EXPECT_EQ(Label("tutorial_step_header"), u"T");
    EXPECT_EQ(Label("tutorial_small_label"), u"X");
    EXPECT_EQ(Label("tutorial_big_label"), u"");
    EXPECT_TRUE(m_Overlay->CatchesClicks());

    // Caught input is the overlay's; each release feeds a click.
    EXPECT_TRUE(m_Overlay->OnMouseDown({10, 10}, 0, 0, false));
    EXPECT_TRUE(m_Overlay->OnMouseUp({10, 10}, 0, 0, false));
    // The press before it fed nothing, so one press and release make 1 of the 2 clicks required;
    // the second release completes the step.
    EXPECT_EQ(Tutorial().FindStep(vx::IdString("first"))->GetActions()[0]->GetCount(), 1);
    EXPECT_TRUE(m_Overlay->OnMouseUp({10, 10}, 0, 0, false));
    // The step is done; the next frame hides it at once and the one after shows the next step.
    Step();
    EXPECT_TRUE(Hidden("tutorial"));
    Step();
    Step();
    ASSERT_EQ(m_Overlay->GetStep(), Tutorial().FindStep(vx::IdString("second")));
    // A step without a title puts its text in the big label, one with a title in the small label.
    EXPECT_EQ(Label("tutorial_big_label"), u"Y");
    EXPECT_EQ(Label("tutorial_small_label"), u"");
    EXPECT_TRUE(Hidden("tutorial_arrow_container"));
    EXPECT_TRUE(Hidden("tutorial_arrow_clip"));
    EXPECT_TRUE(Hidden("black"));
    EXPECT_FALSE(m_Overlay->CatchesClicks());
}

TEST_F(TutorialOverlay, AHintButtonCompletesTheStepWithoutTheHubHearingOfIt)
{
    int completed = 0;
    CGameEvents::Instance().TutorialStepCompleted.Subscribe(this, [&](const CTutorialStep&) { ++completed; });
    Step();
    Step();
    // "first" catches clicks; its button is reached only through the command.
    m_Overlay->OnEvent("pressed", &Button("got_it"));
    for (int i = 0; i < 4; ++i)
        Step();
    EXPECT_TRUE(Tutorial().FindStep(vx::IdString("first"))->IsComplete());
    EXPECT_EQ(completed, 0);
    // The next step waits for a completion record that never came.
    EXPECT_EQ(m_Overlay->GetStep(), nullptr);
    // The handler refers to a local variable and the hub outlives the test, so it must be removed
    // before returning.
    CGameEvents::Instance().TutorialStepCompleted.Unsubscribe(this);
}

TEST_F(TutorialOverlay, SkippingEndsTheTutorialForGoodAlsoWhenItsProfileIsCurrentAgain)
{
    Step();
    Step();
    m_Overlay->OnEvent("pressed", &Button("skip_tutorial"));
    for (int i = 0; i < 3; ++i)
        Step();
    EXPECT_TRUE(Tutorial().IsComplete());
    EXPECT_TRUE(Hidden("tutorial"));

    CProfileManager& profiles = CProfileManager::Instance();
    CProfile* player = profiles.GetCurrentProfile();
    // No frame runs between the two switches, so the overlay next refreshes with the first player
    // current again, whose tutorial must still be complete.
    profiles.SetCurrentProfile(profiles.AddProfile(CProfile::Name(u"Other")));
    profiles.SetCurrentProfile(player);
    for (int i = 0; i < 3; ++i)
        Step();
    EXPECT_EQ(m_Overlay->GetStep(), nullptr);
    EXPECT_TRUE(Hidden("tutorial"));
}

TEST_F(TutorialOverlay, OutlivesTheDeletionOfItsProfileAndMovesOnToTheNextCurrentOne)
{
    Step();
    Step();
    // The overlay has to be holding a step of the profile about to be deleted, or the test would
    // prove nothing.
    ASSERT_NE(m_Overlay->GetStep(), nullptr);
    CProfileManager& profiles = CProfileManager::Instance();
    CProfile* other = profiles.AddProfile(CProfile::Name(u"Other"));
    profiles.RemoveProfile(profiles.GetCurrentProfile());
    ASSERT_EQ(profiles.GetCurrentProfile(), other);
    Step();
    m_Overlay->OnEvent("pressed", &Button("got_it"));
    for (int i = 0; i < 4; ++i)
        Step();
    // The press after the switch must not complete the new profile's "first". If it did, "second"
    // would still wait for a completion record that a hint button does not send, and the overlay
    // would have no step.
    EXPECT_EQ(m_Overlay->GetStep(), other->GetTutorial().FindStep(vx::IdString("first")));
}

} // namespace
} // namespace game::test
