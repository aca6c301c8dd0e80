/*
 * Runs a button that shows one clip per state through mouse input, disabling and copying. The
 * fixture places the button at (10, 10) in a probe root, sends pointer events to the root in two
 * deliveries, and reads the outcome from three places: the button's state and hidden flags, the
 * events that arrive in the root's log, and the sounds recorded by the audio manager. Time is
 * moved by hand, so a clip's clock tells whether it ran on or was restarted.
 */
#include "vx/gui/ClipButtonWidget.h"

#include "support/ClipFixture.h"
#include "support/RecordingAudioManager.h"
#include "support/ScopedTimeSystem.h"
#include "support/gui/GuiXml.h"
#include "support/gui/ProbeWidget.h"
#include "support/gui/TestCursorHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vx::test
{
namespace
{

using gui::CClipButtonWidget;

// A clip of 100 x 40 whose one image runs for a second.
std::string ClipBody()
{
    // A 20 x 20 square about (50, 20). Both keypoints of the image are equal, so nothing moves on
    // screen and only the clock shows that time has passed.
    const std::string keypoint = "p=\"50 20\" py=\"-10 -10 10 -10 10 10 -10 10\" c=\"-1\"";
    return "<Clip x=\"0\" y=\"0\" w=\"100\" h=\"40\"><image id=\"a\" vis=\"true\"><kp t=\"0\" " + keypoint +
           "/><kp t=\"1000\" " + keypoint + "/></image></Clip>";
}

class guiClipButton : public testing::Test
{
protected:
    guiClipButton()
    {
        TestCursors();
        // Lets the frame time catch up with the clock first, so that the expected clip clocks are
        // plain sums of the later steps.
        m_Time.Advance(20);
        // No clip is added under the id "missing", which the template "plain" names for its
        // disabled look.
        for (const char* id : {"calm", "hover", "press", "grey"})
            EXPECT_TRUE(m_Clips.AddClip(id, ClipBody()));
        // Large enough that (300, 200) is inside the root yet well outside the button.
        m_Root->SetSize(400, 300);
    }

    // "shared" has one clip for the normal and the over look, "plain" four clips.
    misc::CPtr<CClipButtonWidget> Load(const std::string& attributes)
    {
        // Both templates go along with each load and the attributes pick one. No size is given, so
        // the button takes 100 x 40 from its clip and covers 10..110 by 10..50 of the root.
        const CGuiXml xml("<clip_button_widget id=\"go\" x=\"10\" y=\"10\" " + attributes + "/>",
                          R"(<GUITemplates>)"
                          R"(<clip_button_template id="shared" clip_normal="calm" clip_over="calm")"
                          R"( clip_pressed="press" clip_disabled="grey" sound_on_press="snd_press")"
                          R"( sound_on_over="snd_over" sound_on_disabled_press="snd_no"/>)"
                          R"(<clip_button_template id="plain" clip_normal="calm" clip_over="hover")"
                          R"( clip_pressed="press" clip_disabled="missing"/>)"
                          R"(</GUITemplates>)");
        misc::CPtr<CClipButtonWidget> button = new CClipButtonWidget();
        button->LoadFromXml(xml.Element(), xml.Templates());
        // Input sent to the root finds the button, and the button's events reach the root's log,
        // only once it is a child.
        m_Root->AddChild(button);
        return button;
    }
    static int32_t Clock(const CClipButtonWidget& button, uint32_t state)
    {
        // Needs a state that has a clip widget: the result of GetStateWidget is used without a
        // null check.
        return button.GetStateWidget(state)->m_Clip.FindObject(IdString("a"))->GetClock();
    }
    static bool Shown(const CClipButtonWidget& button, uint32_t state)
    {
        // Looks at the widget's own flag alone; a hidden parent would not show here.
        return !(button.GetStateWidget(state)->m_Flags & gui::CBaseWidget::FlagHidden);
    }

    // Both deliveries, as the input manager makes them; points in the root's coordinates.
    void Move(int x, int y)
    {
        // The qualified name calls CWidget's handling directly, even where the probe overrides it.
        // The hit-tested delivery comes first, then the one for listeners.
        m_Root->CWidget::OnMouseMove({x, y}, 0, false);
        m_Root->CWidget::OnMouseMove({x, y}, 0, true);
    }
    void Down(int x, int y, int button = 0)
    {
        m_Root->CWidget::OnMouseDown({x, y}, button, 0, false);
        m_Root->CWidget::OnMouseDown({x, y}, button, 0, true);
    }
    void Up(int x, int y)
    {
        m_Root->CWidget::OnMouseUp({x, y}, 0, 0, false);
        m_Root->CWidget::OnMouseUp({x, y}, 0, 0, true);
    }
    std::vector<std::string> Events() const
    {
        std::vector<std::string> events;
        // The prefix "root Event " is 11 characters long, so "root Event overed from go" becomes
        // "overed from go".
        for (const std::string& line : m_Log)
            if (line.rfind("root Event ", 0) == 0)
                events.push_back(line.substr(11));
        return events;
    }
    std::vector<std::string> Sounds() const
    {
        std::vector<std::string> sounds;
        // The name starts at index 10, after "PlaySound ", so the search finds the space behind it
        // and cuts off the arguments. With no further space the whole text stays.
        for (const CRecordingAudioManager::SCall& call : m_Audio.CallsStartingWith("PlaySound"))
            sounds.push_back(call.text.substr(0, call.text.find(' ', 10)));
        return sounds;
    }

    // Members are built in this order: the audio manager needs the time system, and the root keeps
    // a pointer to the log, so both must be declared earlier.
    CScopedTimeSystem m_Time;
    CRecordingAudioManager m_Audio{m_Time.Time()};
    CClipFixture m_Clips; // its factory; the buttons' clips run on the scoped time system
    CProbeWidget::Log m_Log;
    misc::CPtr<CProbeWidget> m_Root = new CProbeWidget(&m_Log, "root");
};

TEST_F(guiClipButton, StatesOfOneClipShareOneChildThatDoesNotRestartBetweenThem)
{
    const misc::CPtr<CClipButtonWidget> button = Load(R"(template="shared")");
    // Four states but three different clips: calm, press and grey.
    EXPECT_EQ(button->m_Children.size(), 3u);
    EXPECT_EQ(button->GetStateWidget(CClipButtonWidget::StateNormal),
              button->GetStateWidget(CClipButtonWidget::StateOver));
    EXPECT_EQ(button->m_Size, core::CVector2(100.0f, 40.0f));
    m_Time.Advance(300);
    Move(20, 20);
    EXPECT_EQ(button->GetState(), CClipButtonWidget::StateOver);
    EXPECT_TRUE(Shown(*button, CClipButtonWidget::StateOver));
    // A restart on entering would give 0 here; 300 means the shared clip ran on from the start.
    EXPECT_EQ(Clock(*button, CClipButtonWidget::StateOver), 300);
}

TEST_F(guiClipButton, EnteringRestartsTheOverClipEachTime)
{
    const misc::CPtr<CClipButtonWidget> button = Load(R"(template="plain")");
    EXPECT_FALSE(button->GetStateWidget(CClipButtonWidget::StateDisabled)); // its clip is missing
    Move(20, 20);
    m_Time.Advance(200);
    // The over clip began at 0 when the pointer entered, not when the button was loaded.
    EXPECT_EQ(Clock(*button, CClipButtonWidget::StateOver), 200);
    Move(300, 200);
    EXPECT_FALSE(Shown(*button, CClipButtonWidget::StateOver));
    EXPECT_TRUE(Shown(*button, CClipButtonWidget::StateNormal));
    m_Time.Advance(100);
    Move(20, 20);
    // A clip that had merely been hidden would stand at 200 or 300 now.
    EXPECT_EQ(Clock(*button, CClipButtonWidget::StateOver), 0);
    EXPECT_EQ(Events(), (std::vector<std::string>{"overed from go", "lost_over from go", "overed from go"}));
}

TEST_F(guiClipButton, AClickPressesAndLeavingDropsThePress)
{
    const misc::CPtr<CClipButtonWidget> button = Load(R"(template="shared")");
    Move(20, 20);
    Down(20, 20);
    EXPECT_EQ(button->GetState(), CClipButtonWidget::StatePressed);
    Up(20, 20);
    EXPECT_EQ(button->GetState(), CClipButtonWidget::StateOver);
    // The pressed event belongs to the release: the second half shows that a press without a valid
    // release raises none.
    EXPECT_EQ(Events(), (std::vector<std::string>{"overed from go", "pressed from go"}));
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"PlaySound snd_over", "PlaySound snd_press"}));

    m_Log.clear();
    Down(20, 20);
    Move(300, 200);
    // Coming back with the button still held must not revive the press, so the release below finds
    // nothing to complete.
    Move(20, 20);
    Up(20, 20);
    EXPECT_EQ(Events(), (std::vector<std::string>{"lost_over from go", "overed from go"}));
}

TEST_F(guiClipButton, TheRightButtonDoesNothing)
{
    const misc::CPtr<CClipButtonWidget> button = Load(R"(template="shared")");
    Move(20, 20);
    // The pointer is already over the button, so an accepted press would show as StatePressed.
    Down(20, 20, 1);
    EXPECT_EQ(button->GetState(), CClipButtonWidget::StateOver);
}

TEST_F(guiClipButton, AButtonMovedUnderARestingPointerReturnsToNormal)
{
    const misc::CPtr<CClipButtonWidget> button = Load(R"(template="shared")");
    Move(20, 20);
    // The button now covers 12..112, so the pointer at 20 is still inside. Only the listener
    // delivery follows, with no hit-tested one before it, and that alone ends the over state.
    button->SetPosition(12, 10);
    m_Root->CWidget::OnMouseMove({20, 20}, 0, true);
    EXPECT_EQ(button->GetState(), CClipButtonWidget::StateNormal);
    EXPECT_EQ(Events(), (std::vector<std::string>{"overed from go", "lost_over from go"}));
}

TEST_F(guiClipButton, ADisabledButtonShowsItsDisabledClipAtOnceAndOnlySounds)
{
    const misc::CPtr<CClipButtonWidget> button = Load(R"(template="shared" disabled="true")");
    // Holds right after loading, before any input or update.
    EXPECT_EQ(button->GetState(), CClipButtonWidget::StateDisabled);
    EXPECT_TRUE(Shown(*button, CClipButtonWidget::StateDisabled));
    EXPECT_FALSE(Shown(*button, CClipButtonWidget::StateNormal));
    // The tree gives a disabled subtree no input; a release that reaches the button sounds.
    Move(20, 20);
    Down(20, 20);
    Up(20, 20);
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(Sounds().empty());
    // Called on the button itself, past the root that would hold the event back. It answers false,
    // so the release is not taken, although the sound plays.
    EXPECT_FALSE(button->OnMouseUp({10, 10}, 0, 0, false));
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"PlaySound snd_no"}));
    EXPECT_TRUE(Events().empty());
}

// A copy finds the copied clip widget of each state, also of states that share one.
TEST_F(guiClipButton, ACopyWithSharedStatesShowsTheSourcesClips)
{
    const misc::CPtr<CClipButtonWidget> button = Load(R"(template="shared")");
    const misc::CPtr<gui::CWidget> copy = gui::CloneWidget(*button);
    const auto& clone = static_cast<const CClipButtonWidget&>(*copy);
    for (uint32_t state = 0; state < CClipButtonWidget::StateCount; ++state)
    {
        SCOPED_TRACE(state);
        // Must stop the test on null, since the parent is read through this pointer below.
        ASSERT_TRUE(clone.GetStateWidget(state));
        EXPECT_NE(clone.GetStateWidget(state), button->GetStateWidget(state));
        // Proves that the state refers to the copy's own child and not to a pointer carried over
        // from the source.
        EXPECT_EQ(clone.GetStateWidget(state)->m_Parent, copy.Get());
    }
    EXPECT_EQ(clone.GetStateWidget(CClipButtonWidget::StateOver),
              clone.GetStateWidget(CClipButtonWidget::StateNormal));
    EXPECT_EQ(clone.GetState(), CClipButtonWidget::StateNormal);
    EXPECT_TRUE(Shown(clone, CClipButtonWidget::StateNormal));
}

} // namespace
} // namespace vx::test
