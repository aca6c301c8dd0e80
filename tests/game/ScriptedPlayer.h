#pragma once

#include "support/FakeInputHost.h"
#include "support/ScopedTimeSystem.h"

#include "vx/app/InputManager.h"
#include "vx/core/Vector2.h"
#include "vx/misc/Ptr.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace vx::gui
{
class CBaseWidget;
}

namespace game::test
{

// Plays the game through its input as a player would: window messages to the input manager over a fake
// input host, one 16 ms frame on the test's clock after each. The client area shows the virtual screen at
// a scale, so points are given in virtual-screen units. The random numbers start from a seed of their own.
class CScriptedPlayer
{
public:
    static constexpr int32_t FrameMs = 16;

    CScriptedPlayer(vx::test::CScopedTimeSystem& time, float screenWidth, float screenHeight, float scale,
                    uint32_t seed);

    void SetRoot(const vx::misc::CPtr<vx::gui::CBaseWidget>& root);
    // One frame: the clock moves on, then the input manager updates the tree.
    void Frame();
    // Over, press and release at the point, a frame after each.
    void ClickAt(const vx::core::CVector2& point);
    // A click at the centre of the root's descendant of that id; false when there is none.
    bool Click(const vx::gui::CBaseWidget& root, const char* id);
    // Each key pressed and released, a frame after each; the keys are capital letters and digits, which
    // are their own virtual keys.
    void Type(std::string_view keys);
    // Frames until done answers true, at most maxFrames of them; whether it did.
    bool WaitFor(const std::function<bool()>& done, int maxFrames);

private:
    vx::test::CScopedTimeSystem& m_Time;
    float m_Scale;
    vx::test::CFakeInputHost m_Host;
    vx::app::CInputManager m_Input{m_Host};
};

} // namespace game::test
