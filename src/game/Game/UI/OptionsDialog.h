#pragma once

#include "Common/UI/Window.h"

#include "vx/misc/String.h"

#include <cstdint>
#include <string_view>

namespace vx::gui
{
class CCheckboxWidget;
class CSliderWidget;
} // namespace vx::gui

namespace game
{

// The options: the music and sound volumes, the full-screen and custom-cursor switches and the credits
// button. Every change takes effect at once; "ok" saves the settings, "close" and Escape bring back the
// values found when the dialog was built, the display mode included, and save nothing. The volumes and
// the cursors are the current profile's; without a profile they show their defaults and changes go
// nowhere. Its layout is "options_dialog" of the Gui "gui".
class COptionsDialog final : public CWindow
{
public:
    static const vx::IdString LayoutId;

    // Builds the dialog, centres it over the parent and opens it as the parent's modal window. In level:
    // opened over the in-game menu, which it leaves undarkened.
    static void Show(vx::gui::CWindow& parent, bool inLevel);

    explicit COptionsDialog(bool inLevel);

    // "pressed" of "ok", "credits" and "close"; "check_changed" of the two checks and "value_changed" of
    // the two sliders apply the new value at once.
    void OnEvent(std::string_view name, vx::gui::CWidget* sender) override;
    // Opens with the show effect.
    void Open() override;
    // The values found at the building come back (the display mode is switched again even when it did not
    // change), then the dialog closes with its hide effect.
    void Dismiss() override;
    // The layout with the controls showing the current values, and the check following display-mode
    // changes made elsewhere. The developer's reload builds it again this way.
    void Setup() override;

    vx::gui::CSliderWidget* m_MusicSlider = nullptr; // the layout's
    vx::gui::CSliderWidget* m_SoundSlider = nullptr;
    vx::gui::CCheckboxWidget* m_FullscreenCheck = nullptr;
    vx::gui::CCheckboxWidget* m_CursorCheck = nullptr;
    bool m_InitialCustomCursors = false;
    bool m_InitialFullscreen = false;
    uint16_t m_InitialMusicVolume = 0;
    uint16_t m_InitialSoundVolume = 0;
    bool m_InLevel;
};

} // namespace game
