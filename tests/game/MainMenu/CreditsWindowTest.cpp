/*
 * Opens the credits window over an 800 x 600 parent and checks its place, its clock, its jumps
 * between section marks and its two ways out. The fixture's constructor does the opening, so each
 * test starts with the window already modal and no frame run. From there frames of 10 ms move the
 * clocks, and button presses are sent to the window as events, without a mouse. The window's
 * elapsed time and the clock inside its clip are read separately, as a jump has to move both.
 */
#include "MainMenu/CreditsWindow.h"

#include "GameWidgetKinds.h"

#include "../Common/UI/UiFixture.h"

#include "support/ClipFixture.h"
#include "support/LogCapture.h"
#include "support/ResourceManagerScope.h"
#include "support/gui/FakeGuiHost.h"
#include "support/gui/GuiAssets.h"
#include "support/gui/GuiXml.h"

#include "vx/anim/ClipObject.h"
#include "vx/gui/ClipWidget.h"
#include "vx/gui/GuiFactory.h"
#include "vx/gui/InputKeys.h"
#include "vx/gui/PushBehaviour.h"

#include <gtest/gtest.h>

#include <string>

namespace game::test
{
namespace
{

// A 45 s clip whose object "credits_timing" marks sections at 0, 15000 and 30000 ms.
constexpr const char* kTimedClip = R"(<Clip x="0" y="0" w="100" h="50">
    <image id="credits_timing" vis="true" c="16777215">
        <kp t="0" p="50 25" py="-5 -5 5 -5 5 5 -5 5" c="-1"/>
        <kp t="45000" p="50 25" py="-5 -5 5 -5 5 5 -5 5" c="-1"/>
        <kpid k="0" id="time0"/><kpid k="15000" id="time1"/><kpid k="30000" id="time2"/>
    </image></Clip>)";
// As long as the timed clip but without any key point ids, so it offers no section to jump to.
constexpr const char* kUntimedClip = R"(<Clip x="0" y="0" w="100" h="50">
    <image id="text" vis="true">
        <kp t="0" p="50 25" py="-5 -5 5 -5 5 5 -5 5" c="-1"/>
        <kp t="45000" p="50 25" py="-5 -5 5 -5 5 5 -5 5" c="-1"/>
    </image></Clip>)";

// The credits window over a game window, its layout "credits_window" offered inline with the clip, in frames
// of 10 ms.
class CreditsWindowTest : public CUiFixture
{
protected:
    // The clip is a parameter because the window is opened right here: a derived fixture can't
    // exchange it afterwards. Either clip goes under the name "credits", which the layout refers
    // to.
    explicit CreditsWindowTest(const char* clip = kTimedClip)
    {
        vx::test::CGuiXml registersKinds("<widget/>");
        RegisterGameWidgets();
        // Has to be set before Open, which is given only the parent and no factory.
        g_GuiFactory = &m_Factory;
        EXPECT_TRUE(m_Clips.AddClip("credits", clip));
        EXPECT_EQ(vx::test::OfferGuiAsset(m_Factory, "gui", R"(<GUI>
            <window id="credits_window" width="600" height="400">
                <clip_widget id="credits" clip="credits" width="500" height="250"/>
                <label_widget id="next_button" width="100" height="40"/>
                <label_widget id="close_button" width="100" height="40"/>
            </window>
        </GUI>)", "<GUITemplates/>"),
                  vx::res::ResOk);
        const vx::test::CGuiXml parent(R"(<window id="parent" width="800" height="600"/>)");
        m_Parent->LoadFromXml(parent.Element(), parent.Templates());
        m_Credits = CCreditsWindow::Open(*m_Parent);
    }
    // The global points at a member, so it is cleared in the body, before the members are
    // destroyed.
    ~CreditsWindowTest() override { g_GuiFactory = nullptr; }

    void Run(int ms)
    {
        for (int t = 0; t < ms; t += 10)
            Frame(*m_Parent, 10);
    }
    void Press(const char* button)
    {
        m_Credits->OnEvent(vx::gui::CPushBehaviour::EventPressed,
                           m_Credits->FindDescendant(vx::IdString(button)).Get());
    }
    // The clock of the credits clip's first object.
    int32_t ClipClock() const
    {
        // -1 stands for a missing clip widget and equals no mark, as those start at 0. Taking the
        // front object needs a clip with at least one; both clips here have exactly one.
        const auto* credits = m_Credits->GetWidget<vx::gui::CClipWidget>(vx::IdString("credits"));
        return credits ? credits->m_Clip.GetObjects().front()->GetClock() : -1;
    }

    // Members go in reverse order: the windows are released first, then the factory, the host, the
    // clips and the resource manager.
    vx::test::CResourceManagerScope m_Manager;
    vx::test::CClipFixture m_Clips;
    vx::test::CFakeGuiHost m_Host;
    vx::gui::CGuiFactory m_Factory;
    vx::misc::CPtr<CWindow> m_Parent = new CWindow();
    vx::misc::CPtr<CCreditsWindow> m_Credits;
};

TEST_F(CreditsWindowTest, OpensCentredOverItsParentWithItsClockAtZero)
{
    EXPECT_EQ(m_Parent->GetModal().Get(), m_Credits.Get());
    const vx::core::CVector2 at = m_Credits->GetPosition();
    const vx::core::CVector2 size = m_Credits->GetSize();
    // Position plus half the size is the window's middle, which must be half of 800 x 600.
    EXPECT_EQ((vx::core::CVector2{at.X + size.X / 2, at.Y + size.Y / 2}), (vx::core::CVector2{400.0f, 300.0f}));
    EXPECT_EQ(m_Credits->GetElapsed(), 0);
    Run(1000);
    EXPECT_EQ(m_Credits->GetElapsed(), 1000) << "the frames' time, its show effect's included";
}

// Pressed at 5000 ms, a frame after the jump (just past 15000) and past the last mark: the next mark, the one
// after, and the start again.
TEST_F(CreditsWindowTest, NextJumpsToTheFirstMarkNotBehindTheClockAndPastTheLastOneToTheStart)
{
    Run(5000);
    for (const int32_t mark : {15000, 30000, 0})
    {
        Press("next_button");
        EXPECT_EQ(m_Credits->GetElapsed(), mark);
        EXPECT_EQ(ClipClock(), mark);
        // Moves the clock off the mark, to 15010 and then 30010, so that the next press doesn't
        // start exactly on one.
        Run(10);
    }
}

class UntimedCreditsWindowTest : public CreditsWindowTest
{
protected:
    UntimedCreditsWindowTest() : CreditsWindowTest(kUntimedClip) {}
};

TEST_F(UntimedCreditsWindowTest, WithoutSectionMarksNextDoesNothingAndSaysSoOnce)
{
    Run(5000);
    // Captures only from here on, so the count covers the two presses and not the opening.
    vx::test::CLogCapture log;
    Press("next_button");
    Press("next_button");
    EXPECT_EQ(log.CountContaining("no section marks"), 1u);
    EXPECT_EQ(m_Credits->GetElapsed(), 5000);
}

TEST_F(CreditsWindowTest, CloseAndEscapeLeaveWithTheHideEffect)
{
    for (const bool escape : {false, true})
    {
        // The first pass uses the window the constructor opened; that one has left by now, so the
        // second pass needs a new one.
        if (escape)
            m_Credits = CCreditsWindow::Open(*m_Parent);
        Run(700);
        if (escape)
        {
            EXPECT_TRUE(m_Credits->OnKeyDown(vx::gui::KeyEscape, 0, 0, false));
        }
        else
            Press("close_button");
        // Leaving takes frames: right after the press the window is still the parent's modal one,
        // and only the run below lets it go.
        EXPECT_EQ(m_Parent->GetModal().Get(), m_Credits.Get()) << "while it hides";
        Run(1000);
        EXPECT_EQ(m_Parent->GetModal().Get(), nullptr) << escape;
    }
}

} // namespace
} // namespace game::test
