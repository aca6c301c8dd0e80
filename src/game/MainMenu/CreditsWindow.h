#pragma once

#include "Common/UI/Window.h"

#include "vx/misc/Ptr.h"
#include "vx/misc/String.h"

#include <cstdint>
#include <string_view>

namespace vx::anim
{
class CClipObject;
}

namespace vx::gui
{
class CClipWidget;
}

namespace game
{

// The credits "credits_window": the clip widget "credits" rolls them section by section. The named key
// points "time0", "time1", ... of the clip's object "credits_timing" mark where the sections start;
// "next_button" jumps to the next mark after the window's own clock, past the last one back to the start.
// "close_button" and Escape leave with the hide effect.
class CCreditsWindow final : public CWindow
{
public:
    static const vx::IdString LayoutId;

    // Over the parent, centred on it.
    static vx::misc::CPtr<CCreditsWindow> Open(vx::gui::CWindow& parent);

    // The base opening, then the show effect.
    void Open() override;
    void Dismiss() override;
    // The layout, the credits clip and its timing object.
    void Setup() override;
    void OnEvent(std::string_view name, vx::gui::CWidget* sender) override;
    // The base update, then the clock runs on by the time since its last update.
    void OnUpdate() override;

    // The credits clock, ms.
    int32_t GetElapsed() const { return m_Elapsed; }

private:
    CCreditsWindow();

    void SkipToNextMark();
    // The credits clip and the clock at the time.
    void MoveTo(int32_t time);

    vx::gui::CClipWidget* m_CreditsClip = nullptr; // a child of the layout
    const vx::anim::CClipObject* m_Timing = nullptr; // an object of that clip
    int32_t m_Elapsed = 0;
    int64_t m_LastFrameTime = 0; // the game clock, ms, when the credits clock last moved
    bool m_NoTimingTold = false;
};

} // namespace game
