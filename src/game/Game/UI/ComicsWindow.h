#pragma once

#include "Common/UI/Window.h"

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

// The introductory comic over the map: the clip "comics" filling the window and the button "skip_button",
// which jumps the comic to its next stop and goes. The stops are the keypoints "time0", "time1", ... of the
// clip's object "timing". The window counts the frames' time itself and closes by itself CloseDelay ms
// after the comic has run through. Every sound is paused while it shows and resumed when it goes, however it
// goes. Its layout is "comics_window"; it has no tutorial or dialogue overlay.
class CComicsWindow final : public CWindow
{
public:
    static const vx::IdString LayoutId;
    static const vx::IdString ClipId;
    static const vx::IdString SkipButtonId;
    static const vx::IdString TimingId;
    static constexpr int32_t DefaultCloseDelay = 2000; // ms

    // A new comics window centred over the parent, every sound paused, as the parent's modal window.
    static void Open(vx::gui::CWindow& parent);

    CComicsWindow();
    // Resumes the sounds when the window paused them and has not resumed them yet.
    ~CComicsWindow() override;

    // The base's, then the show effect; the window is enabled once it has ended.
    void Open() override;
    // Counts the frame's time; past the comic's duration the skip button goes, CloseDelay later the
    // sounds resume and the window closes at once.
    void OnUpdate() override;
    // "pressed" of "skip_button": the next stop, and the button goes.
    void OnEvent(std::string_view name, vx::gui::CWidget* sender) override;
    // The layout, the comic and its timing.
    void Setup() override;

    // Jumps the comic to the first stop at or after the time counted so far, and counts on from there;
    // false, changing nothing, when there is none.
    bool SkipToNextStop();
    void HideSkipButton();

    // The comic's duration, ms; -1 without the comic.
    int32_t GetComicDuration() const;
    int32_t GetElapsed() const { return m_Elapsed; }

private:
    // Pauses or resumes every sound, remembering which it did last.
    void PauseSounds(bool pause);

    vx::gui::CClipWidget* m_ComicsClip = nullptr; // the layout's, which the window holds
    vx::anim::CClipObject* m_Timing = nullptr;    // the comic's
    int32_t m_Elapsed = 0;                        // ms since the window began updating or since the last stop
    int32_t m_CloseDelay = DefaultCloseDelay;     // ms the last frame stays after the comic's duration
    bool m_SoundsPaused = false;
};

} // namespace game
