/*
 * Turns scripted clicks and keys into window messages for the input manager and runs a frame after
 * each, all on the calling thread. Frame is the one place where time moves, and clicking, typing
 * and waiting all go through it. SetRoot has to come before any input that should reach a widget.
 */
#include "ScriptedPlayer.h"

#include "vx/app/WindowMessages.h"
#include "vx/gui/BaseWidget.h"
#include "vx/gui/Widget.h"
#include "vx/gui/gestures/DragGestureRecognizer.h"
#include "vx/gui/gestures/TapGestureRecognizer.h"
#include "vx/misc/Random.h"

#include <memory>
#include <utility>

namespace game::test
{

using namespace vx::platform::win32;

CScriptedPlayer::CScriptedPlayer(vx::test::CScopedTimeSystem& time, float screenWidth, float screenHeight,
                                 float scale, uint32_t seed)
    : m_Time(time), m_Scale(scale)
{
    vx::misc::Srand(seed);
    m_Host.SetMapping(static_cast<int>(screenWidth * scale), static_cast<int>(screenHeight * scale), 0, 0,
                      scale, scale);
    // As the application has them: the tap first, so a short click reports its tap before the drag's end.
    m_Input.GetGestureRecognizers().Add(std::make_shared<vx::gui::gestures::CTapGestureRecognizer>(), nullptr);
    m_Input.GetGestureRecognizers().Add(std::make_shared<vx::gui::gestures::CDragGestureRecognizer>(),
                                        nullptr);
}

void CScriptedPlayer::SetRoot(const vx::misc::CPtr<vx::gui::CBaseWidget>& root)
{
    m_Input.SetRootWidget(root);
}

void CScriptedPlayer::Frame()
{
    m_Time.Advance(FrameMs);
    // The host's message time moves by the same step as the clock; otherwise anything timed by
    // messages would see no time pass between press and release.
    m_Host.m_Shell.m_LastMessageTime += FrameMs;
    m_Input.Update();
}

void CScriptedPlayer::ClickAt(const vx::core::CVector2& point)
{
    // Converts to client pixels, cutting fractions, with x in the low word and y in the high word
    // as mouse messages carry them. At scale 0.5 the point (101, 60) becomes (50, 30).
    const uint32_t at = MakeLong(static_cast<int>(point.X * m_Scale), static_cast<int>(point.Y * m_Scale));
    // The release carries no button flag, since the button is already up by then. A click takes
    // three frames, 48 ms.
    for (const auto& [message, buttons] :
         {std::pair{WM_MOUSEMOVE, 0u}, std::pair{WM_LBUTTONDOWN, MK_LBUTTON}, std::pair{WM_LBUTTONUP, 0u}})
    {
        m_Input.OnWindowMessage(message, buttons, at);
        Frame();
    }
}

bool CScriptedPlayer::Click(const vx::gui::CBaseWidget& root, const char* id)
{
    const vx::misc::CPtr<vx::gui::CWidget> widget = root.FindChild(vx::IdString(id), true);
    if (!widget)
        return false;
    const vx::core::CVector2 at = widget->GetAbsolutePosition(true);
    // A widget at (200, 100) sized 80 by 40 is clicked at (240, 120).
    ClickAt({at.X + widget->GetSize().X / 2, at.Y + widget->GetSize().Y / 2});
    return true;
}

void CScriptedPlayer::Type(std::string_view keys)
{
    for (const char key : keys)
    {
        for (const uint32_t message : {WM_KEYDOWN, WM_KEYUP})
        {
            // The character code is sent as the virtual key, which holds only for capitals and
            // digits: 'a' is 0x61, the code of numpad 1.
            m_Input.OnWindowMessage(message, static_cast<uint32_t>(key), 0);
            Frame();
        }
    }
}

bool CScriptedPlayer::WaitFor(const std::function<bool()>& done, int maxFrames)
{
    for (int frame = 0; frame < maxFrames; ++frame)
    {
        // Asked before each frame, so a condition that already holds costs no frame.
        if (done())
            return true;
        Frame();
    }
    // Covers the last frame's effect, and is the only check when maxFrames is 0.
    return done();
}

} // namespace game::test
