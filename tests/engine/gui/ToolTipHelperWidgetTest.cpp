/*
 * Drives a window with manual time and pointer moves to pin down when a widget's tool-tip helper
 * shows and hides the tip. Setting a tool-tip text gives the owner a hidden helper child, which
 * times how long the pointer rests over the owner. Moves start or cancel that timing, and the
 * window's Update lets it run out, so a test has to call Move before Frame. Calls to the windows
 * land in one shared log, while the helper's own shown state is read separately, because the two
 * can differ.
 */
#include "vx/gui/ToolTipHelperWidget.h"

#include "support/ResourceManagerScope.h"
#include "support/ScopedTimeSystem.h"
#include "support/gui/FakeGuiHost.h"
#include "support/gui/GuiXml.h"
#include "support/gui/ProbeWidget.h"
#include "support/gui/RecordingWindow.h"
#include "vx/res/ExtStringsSource.h"
#include "vx/res/factories/StringsFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vx::test
{
namespace
{

using gui::CBaseWidget;
using Log = CProbeWidget::Log;

// A window with an owner at (100, 50) whose tool-tip reads "Wheat", the window on top unless a test says
// otherwise. Frames advance the manual clock, then update the window.
class guiToolTip : public ::testing::Test
{
protected:
    guiToolTip()
    {
        m_Window->m_Size = {400, 300};
        m_Owner->m_LogNotices = false;
        m_Window->AddChild(m_Owner);
        m_Owner->SetToolTipText(u"Wheat");
        m_Host.m_TopWindow = m_Window;
        m_Time.Advance(1000); // off the time stamp 0, which means "not hovering"
    }
    // One pointer move is two calls, first with the last flag false and then with it true, so a
    // test sends both passes for a single position.
    void Move(int x, int y)
    {
        m_Window->OnMouseMove({x, y}, 0, false);
        m_Window->OnMouseMove({x, y}, 0, true);
    }
    void Frame(int64_t ms)
    {
        m_Time.Advance(ms);
        m_Window->Update();
    }
    gui::CToolTipHelperWidget& Helper()
    {
        // The cast is unchecked and the found child is dereferenced at once, so the owner must
        // have been given a tool-tip text before this is called.
        return static_cast<gui::CToolTipHelperWidget&>(
            *m_Owner->FindChild(IdString("ToolTipHelperWidget"), false));
    }

    CScopedTimeSystem m_Time;
    CFakeGuiHost m_Host;
    // Declared before m_Window, which is constructed with a reference to it.
    Log m_Log;
    misc::CPtr<CRecordingWindow> m_Window = new CRecordingWindow(m_Log, "window");
    misc::CPtr<CProbeWidget> m_Owner = CProbeWidget::Make(nullptr, "owner", 100, 50, 40);
};

TEST_F(guiToolTip, ShowsOnceJustAfterHalfASecondOfRestThirtyUnitsBelowThePointer)
{
    Move(107, 59);
    // The rest must be longer than 500 ms: at exactly 500 nothing shows, and one more millisecond
    // brings the tip. Its place is the pointer's with 30 added to y, so (107,59) gives (107,89).
    Frame(500);
    EXPECT_TRUE(m_Log.empty());
    Frame(1);
    EXPECT_EQ(m_Log, (Log{"window ShowToolTip (107,89) Wheat"}));
    Move(108, 60); // a rest inside while shown does not show it again
    Frame(1000);
    EXPECT_EQ(m_Log.size(), 1u);
    EXPECT_TRUE(Helper().IsShown());
}

TEST_F(guiToolTip, LeavingCancelsTheTimingOrHidesTheTip)
{
    Move(107, 59);
    Frame(300);
    // Leaving after 300 ms drops the time gathered so far; otherwise the next 1000 ms would bring
    // the tip up.
    Move(10, 10);
    Frame(1000);
    EXPECT_TRUE(m_Log.empty());

    Move(107, 59);
    Frame(501);
    Move(10, 10);
    // A second move outside finds the tip already hidden and must not log another HideToolTip.
    Move(11, 11);
    EXPECT_EQ(m_Log, (Log{"window ShowToolTip (107,89) Wheat", "window HideToolTip"}));
    EXPECT_FALSE(Helper().IsShown());
}

TEST_F(guiToolTip, AModalWindowAboveTakesTheTipWithoutAnyCall)
{
    const misc::CPtr<CRecordingWindow> modal = new CRecordingWindow(m_Log, "modal");
    m_Host.m_TopWindow = modal;
    Move(107, 59);
    Frame(501);
    EXPECT_TRUE(m_Log.empty());
    // The helper counts as shown although neither window was called, so IsShown tells about the
    // timing and not about what is on screen.
    EXPECT_TRUE(Helper().IsShown());

    m_Host.m_TopWindow = nullptr; // without a top window no tip shows either
    // Leaving first ends the shown state, so that the following rest is timed anew. With no top
    // window this logs no HideToolTip either.
    Move(10, 10);
    Move(107, 59);
    Frame(501);
    EXPECT_TRUE(m_Log.empty());
    EXPECT_TRUE(Helper().IsShown());
}

TEST_F(guiToolTip, ASiblingThatTakesTheMoveKeepsTheClockFromStarting)
{
    const misc::CPtr<CProbeWidget> cover = CProbeWidget::Make(nullptr, "cover", 90, 40, 100, 9);
    // The cover spans the point (107,59) and takes the move, so the owner below it never begins to
    // time a rest.
    cover->m_Takes = CBaseWidget::EventMouseMove;
    m_Window->AddChild(cover);
    Move(107, 59);
    Frame(1000);
    EXPECT_TRUE(m_Log.empty());
    EXPECT_FALSE(Helper().IsShown());
}

class CStrings final : public res::IExtStringsSource
{
public:
    const char16_t* GetString(int32_t id) override { return id == 12 ? u"Wheat field" : nullptr; }
};

TEST_F(guiToolTip, TheTextExpandsStringReferencesAndTheHelperCopiesItsState)
{
    CResourceManagerScope manager;
    res::CStringsFactory strings(IdString("en"));
    strings.SetExtStringsSource(std::make_shared<CStrings>());
    g_StringsFactory = &strings;
    m_Owner->SetToolTipText(u"$12!");
    // The reference was expanded while the text was being set: GetText below still gives the full
    // text with the global cleared. Clearing it also keeps it from pointing at a local that is
    // about to be destroyed.
    g_StringsFactory = nullptr;
    EXPECT_EQ(Helper().GetText(), u"Wheat field!");

    Move(107, 59);
    Frame(501);
    const misc::CPtr<gui::CWidget> copy = Helper().Clone();
    auto& helperCopy = static_cast<gui::CToolTipHelperWidget&>(*copy);
    // The clone is taken while the tip is shown, so the copied state differs from that of a new
    // helper.
    EXPECT_TRUE(helperCopy.IsShown());
    EXPECT_EQ(helperCopy.GetText(), u"Wheat field!");
    EXPECT_EQ(helperCopy.m_Anchors, gui::CWidget::AnchorAll);
    EXPECT_EQ(helperCopy.m_Flags, CBaseWidget::FlagHidden);
}

} // namespace
} // namespace vx::test
