/*
 * Feeds mouse messages straight to an input manager on a fake host, with no shell or SDL in
 * between, and reads the outcome from the events that reach a probing root widget.
 */
#include "support/FakeInputHost.h"
#include "support/ResourceManagerScope.h"
#include "support/ScopedTimeSystem.h"
#include "support/gui/ProbeWidget.h"
#include "support/gui/TestCursorHost.h"

#include "vx/app/InputManager.h"
#include "vx/app/WindowMessages.h"
#include "vx/gui/ButtonWidget.h"
#include "vx/gui/CheckboxWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vx::test
{
namespace
{

using namespace vx::platform::win32;

// The shell turns the second click of a double click into a double-click message, which the input manager
// delivers alone: a button presses again, a check box ignores it.
TEST(guiDoubleClick, AButtonPressesTwiceAndACheckBoxTogglesOnce)
{
    TestCursors();
    CScopedTimeSystem time;
    CFakeInputHost host;
    app::CInputManager input{host};
    // Declared before the root, which is given its address, so that it outlives the fixture's own
    // reference to it.
    CProbeWidget::Log log;
    const misc::CPtr<CProbeWidget> root = new CProbeWidget(&log, "root");
    root->SetSize(400, 300);
    const misc::CPtr<gui::CButtonWidget> button = new gui::CButtonWidget();
    button->m_Id = core::InternKey(IdString("ok"));
    button->SetSize(100, 40);
    root->AddChild(button);
    const misc::CPtr<gui::CCheckboxWidget> box = new gui::CCheckboxWidget();
    box->m_Id = core::InternKey(IdString("box"));
    box->SetPosition(200, 0);
    box->SetSize(40, 40);
    root->AddChild(box);
    input.SetRootWidget(root);
    input.Update();

    // x 20 aims at the button, 100 wide, and x 220 at the box, which spans 200 to 240. The second
    // press comes only as WM_LBUTTONDBLCLK, with no WM_LBUTTONDOWN beside it.
    for (const uint32_t x : {20u, 220u})
        for (const uint32_t message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
            input.OnWindowMessage(message, 0, MakeLong(x, 20));

    EXPECT_EQ(std::count(log.begin(), log.end(), "root Event pressed from ok"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "root Event check_changed from box"), 1);
    // One toggle leaves the box checked; a second would have cleared it again.
    EXPECT_TRUE(box->IsChecked());
}

} // namespace
} // namespace vx::test
