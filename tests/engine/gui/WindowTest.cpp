/*
 * Exercises windows: showing, refusing and dropping modals, routing events and focus, dragging,
 * tool-tips, backgrounds, sounds and copying. Scripted windows and probe widgets write into the
 * fixture's log, and the tests compare its lines or count them by their start. Windows with
 * settings are loaded from short XML texts, an element plus the templates it names. The second
 * fixture adds a recording renderer, two images and a font for the tests that measure or draw.
 * Many effects, such as dropping a detached modal or placing a tool-tip, happen only in Update, so
 * the tests call it before they look.
 */
#include "vx/gui/Window.h"

#include "support/RecordingAudioManager.h"
#include "support/ResourceManagerScope.h"
#include "support/TestFont.h"
#include "support/TestRendering.h"
#include "support/gui/FakeGuiHost.h"
#include "support/gui/GuiAssets.h"
#include "support/gui/GuiXml.h"
#include "support/gui/ProbeWidget.h"

#include "vx/gui/ImageWidget.h"
#include "vx/gui/LabelWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace vx::test
{
namespace
{

using gui::CBaseWidget;
using gui::CWindow;
using Log = std::vector<std::string>;

// A window that logs its opening and closing and can refuse to close.
class CScriptedWindow final : public CWindow
{
public:
    CScriptedWindow(Log& log, std::string name) : m_Log(log), m_Name(std::move(name)) {}

    // Logs before the base class runs, so that the line stands ahead of anything the opening
    // itself causes.
    void Open() override
    {
        m_Log.push_back(m_Name + " Open");
        CWindow::Open();
    }
    // The base class closes in either case and its answer is dropped. A refusal is therefore
    // nothing but the false returned to the caller, which decides whether the window stays.
    bool Close() override
    {
        m_Log.push_back(m_Name + " Close");
        CWindow::Close();
        return !m_Refuses;
    }

    // Read at each Close, so a test can change its mind while the window is shown.
    bool m_Refuses = false;

private:
    // Not owned: the log has to outlive the window. The fixture's log does, since the windows are
    // locals of the test bodies.
    Log& m_Log;
    std::string m_Name;
};

// The log lines that start with the text.
size_t Count(const Log& log, const std::string& start)
{
    // Searching backwards from position 0 can match only at the start of the line, which makes
    // this a prefix test.
    return static_cast<size_t>(
        std::count_if(log.begin(), log.end(), [&](const std::string& line) { return line.rfind(start, 0) == 0; }));
}

class guiWindow : public testing::Test
{
protected:
    misc::CPtr<CScriptedWindow> Make(const std::string& name)
    {
        misc::CPtr<CScriptedWindow> window = new CScriptedWindow(m_Log, name);
        // The size matters to tests that press inside a window; without a SetPosition call the
        // window stays at (0,0).
        window->SetSize(100, 50);
        return window;
    }

    // A window loaded from its element with the templates.
    static misc::CPtr<CWindow> Load(const std::string& element, const std::string& templates = "<GUITemplates/>")
    {
        // The parsed XML is a local, so the window must have taken what it needs from it by the
        // time it is returned.
        const CGuiXml xml(element, templates);
        misc::CPtr<CWindow> window = new CWindow();
        window->LoadFromXml(xml.Element(), xml.Templates());
        return window;
    }

    // The first member is built first and destroyed last, so the resource manager outlives the
    // images and the font of the derived fixture.
    CResourceManagerScope m_Manager;
    Log m_Log;
};

TEST_F(guiWindow, ShowingAModalDropsTheOldOneEvenWhenItRefusesToClose)
{
    const misc::CPtr<CScriptedWindow> root = Make("root");
    const misc::CPtr<CScriptedWindow> first = Make("first");
    const misc::CPtr<CScriptedWindow> second = Make("second");
    first->m_Refuses = true;
    root->ShowModal(first);
    // The old modal is asked to close before the new one opens, but its refusal is not heeded,
    // since a window has room for one modal only.
    root->ShowModal(second);
    EXPECT_EQ(m_Log, (Log{"first Open", "first Close", "second Open"}));
    EXPECT_EQ(root->GetModal().Get(), second.Get());
    EXPECT_EQ(second->GetParentWindow(), root.Get());
    EXPECT_EQ(first->GetParentWindow(), nullptr); // dropped: no way back to the root
}

TEST_F(guiWindow, ARefusingModalStaysAndADetachedOneIsRetriedEveryUpdate)
{
    const misc::CPtr<CScriptedWindow> root = Make("root");
    const misc::CPtr<CScriptedWindow> modal = Make("modal");
    modal->m_Refuses = true;
    root->ShowModal(modal);
    // Unlike ShowModal, this respects the refusal: the modal and its way back to the root both
    // stay.
    root->CloseModal();
    EXPECT_EQ(root->GetModal().Get(), modal.Get());
    EXPECT_EQ(modal->GetParentWindow(), root.Get());

    m_Log.clear();
    root->Update();
    // An update leaves a modal alone as long as it is not detached.
    EXPECT_TRUE(m_Log.empty());
    // From here each update tries to close the modal again. Two updates give two Close lines, and
    // the modal is kept after both.
    modal->SetFlags(CBaseWidget::FlagDetached);
    root->Update();
    root->Update();
    EXPECT_EQ(Count(m_Log, "modal Close"), 2u);
    EXPECT_EQ(root->GetModal().Get(), modal.Get());
    // Once the window agrees, the next update drops it and clears its parent.
    modal->m_Refuses = false;
    root->Update();
    EXPECT_EQ(root->GetModal().Get(), nullptr);
    EXPECT_EQ(modal->GetParentWindow(), nullptr);
}

TEST_F(guiWindow, AModalOutlivingItsParentForgetsIt)
{
    misc::CPtr<CScriptedWindow> root = Make("root");
    const misc::CPtr<CScriptedWindow> modal = Make("modal");
    root->SetPosition(30, 40);
    modal->SetPosition(5, 6);
    root->ShowModal(modal);
    EXPECT_EQ(modal->GetAbsolutePosition(true).X, 35.0f);
    // Releases the last reference to the root while the test still holds the modal. A parent
    // pointer left behind in the modal would now point to a destroyed window.
    root = nullptr;
    EXPECT_EQ(modal->GetParentWindow(), nullptr);
    // With the parent gone only the modal's own 5 is left of 30 + 5 = 35.
    EXPECT_EQ(modal->GetAbsolutePosition(true).X, 5.0f);
    // Without crossing windows the position is measured inside the window itself, so its own
    // offset does not count.
    EXPECT_EQ(modal->GetAbsolutePosition(false).X, 0.0f);
}

// A window that runs an action from its destructor.
class CDyingWindow final : public CWindow
{
public:
    explicit CDyingWindow(std::function<void(CDyingWindow&)> onDeath) : m_OnDeath(std::move(onDeath)) {}
    // The body runs before the members and the base class are destroyed, so the action can still
    // use the window as a CWindow.
    ~CDyingWindow() override { m_OnDeath(*this); }

private:
    std::function<void(CDyingWindow&)> m_OnDeath;
};

TEST_F(guiWindow, AModalDyingWithItsDropStillFindsItsParentAndCanShowTheNextModal)
{
    const misc::CPtr<CScriptedWindow> root = Make("root");
    const misc::CPtr<CScriptedWindow> next = Make("next");
    CWindow* parentSeen = nullptr;
    // No other pointer to this window is kept, so it dies at the moment the root lets go of it.
    root->ShowModal(new CDyingWindow(
        [&](CDyingWindow& dying)
        {
            parentSeen = dying.GetParentWindow();
            // Shows the next modal from inside the destructor, while the root is still busy
            // dropping the old one. The root must not clear its modal after this point, or "next"
            // would be lost.
            parentSeen->ShowModal(next);
        }));
    // Marks the modal for dropping; the destructor and its action then run within the Update call
    // below.
    root->GetModal()->SetFlags(CBaseWidget::FlagDetached);
    root->Update();
    EXPECT_EQ(parentSeen, root.Get());
    EXPECT_EQ(root->GetModal().Get(), next.Get());
    EXPECT_EQ(next->GetParentWindow(), root.Get());
}

TEST_F(guiWindow, AbsolutePositionsAcrossWindowsAddTheChain)
{
    const misc::CPtr<CScriptedWindow> root = Make("root");
    const misc::CPtr<CScriptedWindow> modal = Make("modal");
    const misc::CPtr<CScriptedWindow> inner = Make("inner");
    root->SetPosition(100, 10);
    modal->SetPosition(20, 2);
    inner->SetPosition(3, 1);
    root->ShowModal(modal);
    modal->ShowModal(inner);
    const misc::CPtr<CProbeWidget> child = CProbeWidget::Make(nullptr, "child", 7, 8, 5);
    inner->AddChild(child);
    // Stops at the window that holds the child, so just the child's own 7 is returned.
    EXPECT_EQ(child->GetAbsolutePosition(false).X, 7.0f);
    // Adds the child, the inner window, the modal and the root: 7 + 3 + 20 + 100 = 130 for X and 8
    // + 1 + 2 + 10 = 21 for Y.
    const core::CVector2 across = child->GetAbsolutePosition(true);
    EXPECT_EQ(across.X, 130.0f);
    EXPECT_EQ(across.Y, 21.0f);
}

// Both probes subscribe to keys and cover the pressed point, so only the modal decides which of
// them hears the events.
TEST_F(guiWindow, AModalTakesEveryEventAndADisabledOneSwallowsThem)
{
    for (const bool disabled : {false, true})
    {
        SCOPED_TRACE(disabled);
        m_Log.clear();
        const misc::CPtr<CScriptedWindow> root = Make("root");
        const misc::CPtr<CScriptedWindow> modal = Make("modal");
        // The points sent below are in the root's coordinates: (15,25) less (10,20) gives (5,5) in
        // the modal.
        modal->SetPosition(10, 20);
        root->AddChild(CProbeWidget::Make(&m_Log, "below", 0, 0, 100, 0, CBaseWidget::EventKeyDown));
        modal->AddChild(CProbeWidget::Make(&m_Log, "above", 0, 0, 100, 0, CBaseWidget::EventKeyDown));
        root->ShowModal(modal);
        if (disabled)
            modal->SetFlags(CBaseWidget::FlagDisabled);
        m_Log.clear();
        // The answers are true in both rounds although no probe takes anything. The presence of
        // the modal is enough, even when it is disabled and passes nothing on.
        EXPECT_TRUE(root->OnKeyDown(65, 0, 0, true));
        EXPECT_TRUE(root->OnMouseDown({15, 25}, 0, 0, false));
        EXPECT_TRUE(root->OnTap({15, 25}, false));
        EXPECT_EQ(Count(m_Log, "below"), 0u);
        EXPECT_EQ(Count(m_Log, "above KeyDown"), disabled ? 0u : 1u);
        // Points reach the modal window in its own coordinates.
        EXPECT_EQ(Count(m_Log, "above Down (5,5)"), disabled ? 0u : 1u);
        EXPECT_EQ(Count(m_Log, "above Tap (5,5)"), disabled ? 0u : 1u);
    }
}

// The focused probe has no subscription and is added last, so it can come first in the log only
// because of the focus.
TEST_F(guiWindow, KeysReachTheFocusedWidgetBeforeTheSubscribers)
{
    const misc::CPtr<CScriptedWindow> window = Make("window");
    const misc::CPtr<CProbeWidget> focused = CProbeWidget::Make(&m_Log, "focused", 0, 0, 10);
    window->AddChild(CProbeWidget::Make(&m_Log, "subscriber", 0, 0, 10, 0, CBaseWidget::EventKeyDown));
    window->AddChild(focused);
    // Taking the key does not keep it from the subscriber: both lines are expected below.
    focused->m_Takes = CBaseWidget::EventKeyDown;
    window->SetFocus(focused.Get());
    EXPECT_TRUE(focused->m_Focused);
    EXPECT_TRUE(window->OnKeyDown(65, 0, 0, false));
    // An assertion, because the next two lines index into the log.
    ASSERT_EQ(m_Log.size(), 2u);
    EXPECT_EQ(m_Log[0].rfind("focused KeyDown", 0), 0u);
    EXPECT_EQ(m_Log[1].rfind("subscriber KeyDown", 0), 0u);

    window->SetFocus(nullptr);
    EXPECT_FALSE(focused->m_Focused);
}

TEST_F(guiWindow, AFocusedWidgetRemovedAndReleasedGetsNoKeys)
{
    const misc::CPtr<CScriptedWindow> window = Make("window");
    misc::CPtr<CProbeWidget> focused = CProbeWidget::Make(&m_Log, "focused", 0, 0, 10);
    window->AddChild(focused);
    window->SetFocus(focused.Get());
    // The temporary pointer shares the count kept in the widget itself, so making it from the raw
    // pointer adds no second owner with a count of its own.
    window->RemoveChild(misc::CPtr<gui::CWidget>(focused.Get()));
    window->Update();
    // Gives up the test's own reference. The focus was never cleared by hand, so a window that
    // still kept the bare pointer would send the keys below to a destroyed widget.
    focused = nullptr;
    EXPECT_FALSE(window->OnKeyDown(65, 0, 0, false));
    EXPECT_FALSE(window->OnChar(65, 0, 0, false));
    EXPECT_EQ(Count(m_Log, "focused KeyDown"), 0u);
    EXPECT_EQ(Count(m_Log, "focused Char"), 0u);
}

// One press, one move and where the window must end up. Every row starts with the window at
// (10,20) and a height of 50.
struct SDragCase
{
    const char* name;
    const char* element;          // the window's element
    core::CPoint press;           // window coordinates
    bool listener;                // the press comes in the listener delivery
    bool childTakes;              // a child under the press takes it
    core::CPoint move;            // window coordinates, after the press
    core::CVector2 screen;        // the virtual screen; (0, 0): no host
    float width;                  // of the window
    core::CVector2 expected;      // the window's position afterwards
};

TEST_F(guiWindow, OnlyAnUnclaimedPressInsideDragsTheWindowAndTheScreenHoldsIt)
{
    // In the first row the pointer goes from (5,5) to (25,15), so the window moves by (20,10) to
    // (30,30). At the right edge 10 + 1000 is held to 300 - 100 = 200. A window of 400 on a screen
    // of 300 may lie between -100 and 0, so that it keeps covering the screen; without a host
    // nothing limits the 1010.
    const SDragCase cases[] = {
        {"drags", "<window/>", {5, 5}, false, false, {25, 15}, {300, 200}, 100, {30, 30}},
        {"listener press", "<window/>", {5, 5}, true, false, {25, 15}, {300, 200}, 100, {10, 20}},
        {"press outside", "<window/>", {105, 5}, false, false, {125, 15}, {300, 200}, 100, {10, 20}},
        {"child takes it", "<window/>", {5, 5}, false, true, {25, 15}, {300, 200}, 100, {10, 20}},
        {"not moveable", R"(<window moveable="no"/>)", {5, 5}, false, false, {25, 15}, {300, 200}, 100, {10, 20}},
        {"moveable", R"(<window moveable="true"/>)", {5, 5}, false, false, {25, 15}, {300, 200}, 100, {30, 30}},
        {"right edge", "<window/>", {5, 5}, false, false, {1005, 5}, {300, 200}, 100, {200, 20}},
        {"top left", "<window/>", {5, 5}, false, false, {-500, -500}, {300, 200}, 100, {0, 0}},
        {"wider than the screen", "<window/>", {5, 5}, false, false, {-500, 5}, {300, 200}, 400, {-100, 20}},
        {"wider, pushed right", "<window/>", {5, 5}, false, false, {500, 5}, {300, 200}, 400, {0, 20}},
        {"no host", "<window/>", {5, 5}, false, false, {1005, 5}, {0, 0}, 100, {1010, 20}},
    };
    for (const SDragCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Filled only for rows with a screen. It is declared ahead of the window, so the host is
        // there from the loading to the end of the row.
        std::optional<CFakeGuiHost> host;
        if (c.screen.X > 0)
        {
            host.emplace();
            host->m_ScreenSize = c.screen;
        }
        const misc::CPtr<CWindow> window = Load(c.element);
        window->SetSize(c.width, 50);
        window->SetPosition(10, 20);
        const misc::CPtr<CProbeWidget> child = CProbeWidget::Make(nullptr, "child", 0, 0, 10);
        // The child covers 0 to 10 and so lies under a press at (5,5). With 0 it takes nothing and
        // the press is left for the window.
        child->m_Takes = c.childTakes ? CBaseWidget::EventMouseDown : 0;
        window->AddChild(child);
        // The listener flag belongs to the row, while the moves and the release are sent as
        // hit-tested events.
        window->OnMouseDown(c.press, 0, 0, c.listener);
        window->OnMouseMove(c.move, 0, false);
        EXPECT_EQ(window->GetPosition().X, c.expected.X);
        EXPECT_EQ(window->GetPosition().Y, c.expected.Y);
        window->OnMouseUp(c.move, 0, 0, false);
        // Moves 50 further to the right after the release. In the rows where nothing holds the
        // window, a drag still running would change X.
        window->OnMouseMove({c.move.m_X + 50, c.move.m_Y}, 0, false);
        EXPECT_EQ(window->GetPosition().X, c.expected.X) << "the release ends the drag";
    }
}

TEST_F(guiWindow, AWindowWithoutPackagesStartsNoPrefetch)
{
    // A prefetch context of nothing would still replace what the resource manager is finishing.
    const misc::CPtr<CWindow> plain = Load("<window/>");
    EXPECT_FALSE(plain->GetPrefetchContext());
    // Naming a package makes the difference: the loading creates the context and notes the package
    // as wanted.
    const misc::CPtr<CWindow> packaged = Load(R"(<window packages="farm_package"/>)");
    EXPECT_TRUE(packaged->GetPrefetchContext());
    EXPECT_EQ(packaged->GetWantedPackages(), (std::vector<IdString>{IdString("farm_package")}));
}

TEST_F(guiWindow, ADoubleClickNeverStartsADrag)
{
    const misc::CPtr<CScriptedWindow> window = Make("window");
    // The double click is not taken, and the move after it finds no drag to carry on. With one,
    // the window would have gone from 0 to 45.
    EXPECT_FALSE(window->OnDoubleClick({5, 5}, 0, false));
    window->OnMouseMove({50, 5}, 0, false);
    EXPECT_EQ(window->GetPosition().X, 0.0f);
}

class guiWindowAssets : public guiWindow
{
protected:
    // These are expectations because GoogleTest's fatal assertions cannot be used in a
    // constructor.
    guiWindowAssets()
    {
        EXPECT_EQ(m_Images.Add("panel", 30, 30), res::ResOk);
        EXPECT_EQ(m_Images.Add("tip", 12, 12), res::ResOk);
    }

    // Has to come before m_Images, which is built with this object's factory.
    CTestRendering m_Rendering{platform::gfx::Backend::Recording};
    CImageAssets m_Images{m_Rendering.Factory()};
    graphics::CFont m_Font = MakeTestFont();
};

TEST_F(guiWindowAssets, TileStepsRoundTheMiddleOfTheBackground)
{
    const misc::CPtr<CWindow> window =
        Load(R"(<window window_template="w"/>)",
             R"(<GUITemplates><window_template id="w" background="panel" tile_step_x="16"/></GUITemplates>)");
    // 30 x 30: thirds of 10, so the middle 10 grows to 16 in x.
    EXPECT_EQ(window->m_Size.X, 36.0f);
    EXPECT_EQ(window->m_Size.Y, 30.0f);
    // The borders keep their 10 on each side and the middle goes up to the next multiple of 16: 50
    // - 20 = 30 becomes 32, which makes 52. There is no step for Y, so 40 stays.
    window->SetSize(50, 40);
    EXPECT_EQ(window->m_Size.X, 52.0f);
    EXPECT_EQ(window->m_Size.Y, 40.0f);
    // The background follows the window.
    window->Update();
    EXPECT_EQ(window->GetBackground()->m_Size.X, 52.0f);
    EXPECT_EQ(window->GetContentSize().X, 30.0f);
}

TEST_F(guiWindowAssets, HugeTileStepsRoundOnceAndHoldTheSizeToTheIntRange)
{
    const misc::CPtr<CWindow> window = Load(
        R"(<window window_template="w"/>)",
        R"(<GUITemplates><window_template id="w" background="panel" tile_step_x="1000000000"/></GUITemplates>)");
    // A middle of 1e9 + 20 is no whole float: rounding it again would climb until it overflows.
    window->SetSize(50, 40);
    // The middle of 30 grows to a single step of 1e9, plus 20 for the borders. Floats of this size
    // are 64 apart, so the sum is stored as 1e9, and the expected value goes through the same
    // cast.
    EXPECT_EQ(window->m_Size.X, static_cast<float>(1000000000 + 20));
    EXPECT_EQ(window->m_Size.Y, 40.0f);
    // 3e9 lies above the largest 32-bit integer, 2147483647, so the width is held there instead of
    // being rounded up to the next step.
    window->SetSize(3e9f, 40);
    EXPECT_EQ(window->m_Size.X, static_cast<float>(std::numeric_limits<int32_t>::max()));
}

TEST_F(guiWindowAssets, LoadingAgainKeepsOneBackground)
{
    const std::string templates =
        R"(<GUITemplates><window_template id="w" background="panel"/></GUITemplates>)";
    const CGuiXml xml(R"(<window window_template="w"/>)", templates);
    const misc::CPtr<CWindow> window = new CWindow();
    window->LoadFromXml(xml.Element(), xml.Templates());
    // The second loading into the same window must reuse or replace the background child, not add
    // another.
    window->LoadFromXml(xml.Element(), xml.Templates());
    ASSERT_EQ(window->m_Children.size(), 1u);
    EXPECT_EQ(window->m_Children[0].Get(), window->GetBackground().Get());
    EXPECT_EQ(window->m_Children[0]->GetId().Text(), "__vx_window_background");

    window->Draw(m_Rendering.Renderer());
    // Each call hands over the vertices gathered since the one before, so the count at the end
    // belongs to the second window alone.
    const std::vector<graphics::CVertex> drawn = m_Rendering.Drawn();
    EXPECT_FALSE(drawn.empty());
    // Drawn once: a second background would double the vertices.
    const misc::CPtr<CWindow> once = new CWindow();
    once->LoadFromXml(xml.Element(), xml.Templates());
    once->Draw(m_Rendering.Renderer());
    EXPECT_EQ(m_Rendering.Drawn().size(), drawn.size());
}

// A point near one side of a window 200 wide. With a background the framing image is the box to
// check, otherwise the label is.
struct SToolTipCase
{
    const char* name;
    bool background;
    core::CPoint point;
    bool leftEdge; // the box must start at 0, else end at the window's width
};

TEST_F(guiWindowAssets, TheToolTipStaysInsideTheWindow)
{
    const std::string templates = R"(<GUITemplates>
        <window_template id="plain" label_template="tip_label"/>
        <window_template id="framed" label_template="tip_label" tool_tip_background="tip">
            <named_object name="tool_tip_background_insets"><insets left="-4" right="-6" top="-2" bottom="-2"/></named_object>
        </window_template>
    </GUITemplates>)";
    const SToolTipCase cases[] = {
        {"plain, right", false, {195, 10}, false},
        {"plain, left", false, {3, 10}, true},
        {"framed, right", true, {195, 10}, false},
        {"framed, left", true, {3, 10}, true},
    };
    for (const SToolTipCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const misc::CPtr<CWindow> window = Load(
            std::string(R"(<window window_template=")") + (c.background ? "framed" : "plain") + "\"/>", templates);
        window->SetSize(200, 100);
        const misc::CPtr<gui::CLabelWidget> label = window->GetToolTipLabel();
        ASSERT_TRUE(label);
        EXPECT_TRUE(label->m_Flags & CBaseWidget::FlagHidden);
        // The label needs a font to get a width; the check for a width above 0 further down relies
        // on it.
        label->m_Font = &m_Font;
        window->ShowToolTip(c.point, u"Wheat");
        // ShowToolTip takes the point and the text, and the positions and sizes are read after
        // this update.
        window->Update();
        EXPECT_EQ(label->m_Flags, 0u);
        float left = label->GetPosition().X;
        float right = left + label->m_Size.X;
        if (c.background)
        {
            const misc::CPtr<gui::CImageWidget> back = window->GetToolTipBackground();
            ASSERT_TRUE(back);
            // The frame reaches beyond the label on both sides, so its edges are the ones that
            // must stay inside.
            left = back->GetPosition().X;
            right = left + back->m_Size.X;
            // Negative insets enlarge the image: 4 on the left and 6 on the right make it 10 wider
            // than the label.
            EXPECT_EQ(back->m_Size.X, label->m_Size.X + 10);
        }
        ASSERT_GT(label->m_Size.X, 0.0f);
        // A point at x = 3 leaves the box starting at 0, one at 195 leaves it ending at 200.
        EXPECT_EQ(c.leftEdge ? left : right, c.leftEdge ? 0.0f : 200.0f);
        window->HideToolTip();
        EXPECT_EQ(label->m_Flags, CBaseWidget::FlagHidden);
    }
}

TEST_F(guiWindowAssets, ToolTipInsetsAtTheEdgesOfTheIntRangeKeepTheBackgroundFinite)
{
    // The insets lie at or beyond the limits of a 32-bit integer. -2147483648 has no positive
    // counterpart in that range, so negating it or adding two such values as integers would
    // overflow.
    const misc::CPtr<CWindow> window = Load(R"(<window window_template="framed"/>)", R"(<GUITemplates>
        <window_template id="framed" label_template="tip_label" tool_tip_background="tip">
            <named_object name="tool_tip_background_insets"><insets left="-1e20" right="-2147483648" top="3e9"
                                                                    bottom="2147483647"/></named_object>
        </window_template>
    </GUITemplates>)");
    window->SetSize(200, 100);
    window->GetToolTipLabel()->m_Font = &m_Font;
    window->ShowToolTip({20, 10}, u"Wheat");
    window->Update();
    const misc::CPtr<gui::CImageWidget> back = window->GetToolTipBackground();
    ASSERT_TRUE(back);
    // Checks only that the size is a finite number; how large it becomes is left open.
    EXPECT_TRUE(std::isfinite(back->m_Size.X) && std::isfinite(back->m_Size.Y));
}

TEST_F(guiWindowAssets, AHiddenWindowStillDrawsItsModalAndItsToolTip)
{
    const misc::CPtr<CWindow> root =
        Load(R"(<window window_template="w"/>)",
             R"(<GUITemplates><window_template id="w" label_template="t" tool_tip_background="tip"/></GUITemplates>)");
    root->GetToolTipLabel()->m_Font = &m_Font;
    const misc::CPtr<CScriptedWindow> modal = Make("modal");
    root->AddChild(CProbeWidget::Make(&m_Log, "below", 0, 0, 10));
    modal->AddChild(CProbeWidget::Make(&m_Log, "above", 0, 0, 10));
    // The modal belongs to the window that is hidden below, yet it is not hidden itself.
    root->ShowModal(modal);
    root->SetSize(200, 100);
    root->ShowToolTip({50, 10}, u"Wheat");
    root->Update(); // places the tool-tip's background
    root->SetFlags(CBaseWidget::FlagHidden);
    // Throws away what has been drawn so far, so that the checks see only the next Draw.
    m_Rendering.Drawn();
    m_Log.clear();
    root->Draw(m_Rendering.Renderer());
    // The hidden flag silences the root's own child, while the modal's child is still rendered.
    EXPECT_EQ(Count(m_Log, "below Render"), 0u);
    EXPECT_EQ(Count(m_Log, "above Render"), 1u);
    EXPECT_FALSE(m_Rendering.Drawn().empty()); // the tool-tip's background: the modal draws nothing itself
    root->HideToolTip();
    root->Draw(m_Rendering.Renderer());
    // With the tool-tip gone as well no vertices are left, which confirms that the earlier ones
    // came from its background.
    EXPECT_TRUE(m_Rendering.Drawn().empty());
}

TEST_F(guiWindowAssets, OpeningAndClosingPlayTheirSoundsWithTheAssetsSettings)
{
    // The window is not handed the recorder, so it has to exist before the first sound is played.
    CRecordingAudioManager audio;
    const misc::CPtr<CWindow> window =
        Load(R"(<window window_template="w"/>)",
             R"(<GUITemplates><window_template id="w" open_sound="chime" close_sound="thud"/></GUITemplates>)");
    window->Open();
    EXPECT_TRUE(window->Close());
    // One call for the opening and one for the closing, in that order, with the same four values
    // behind each name.
    EXPECT_EQ(audio.CallTexts(), (std::vector<std::string>{"PlaySound chime -2 -2 -2 -2", "PlaySound thud -2 -2 -2 -2"}));

    std::vector<IdString> dependencies;
    // The sounds also have to be listed as dependencies. Other entries may be present, so the test
    // searches for the two names and does not compare the list.
    EXPECT_EQ(window->CollectDependencies(dependencies, IdString()), res::ResOk);
    EXPECT_NE(std::find(dependencies.begin(), dependencies.end(), IdString("chime")), dependencies.end());
    EXPECT_NE(std::find(dependencies.begin(), dependencies.end(), IdString("thud")), dependencies.end());
}

TEST_F(guiWindowAssets, ACopiedWindowKeepsItsSettingsAndFindsItsBackground)
{
    const misc::CPtr<CWindow> window =
        Load(R"(<window window_template="w" moveable="false"/>)",
             R"(<GUITemplates><window_template id="w" background="panel" label_template="t"/></GUITemplates>)");
    const misc::CPtr<CWindow> copy = window->CloneWindow();
    EXPECT_TRUE(copy->GetToolTipLabel());
    // The copy has a label of its own; with a shared one, showing a tool-tip on one window would
    // change the other.
    EXPECT_NE(copy->GetToolTipLabel(), window->GetToolTipLabel());
    EXPECT_FALSE(copy->GetBackground());
    // The general Clone gives nothing for a window, so callers have to use CloneWindow.
    EXPECT_EQ(window->Clone(), nullptr);
    // The same press and move would drag a moveable window to the right, so an unchanged X shows
    // that the setting was copied.
    copy->OnMouseDown({5, 5}, 0, 0, false);
    copy->OnMouseMove({50, 5}, 0, false);
    EXPECT_EQ(copy->GetPosition().X, 0.0f); // still not moveable
}

} // namespace
} // namespace vx::test
