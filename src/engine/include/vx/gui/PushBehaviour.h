#pragma once

#include "vx/core/Vector2.h"
#include "vx/misc/Ptr.h"
#include "vx/misc/String.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace vx::core
{
class CSettingsGroup;
}

namespace vx::gui
{

class CLabelWidget;
class CWidget;

// What every push button shares, whatever draws its states: the hover, press and disabled-press sounds,
// the named events it raises on its parent, the optional label made from its template, and the press
// rule: a release presses only when the button has not moved since it went down.
class CPushBehaviour
{
public:
    // The looks of a push button; the button classes name them as their own.
    enum State : uint32_t
    {
        StateNormal = 0,
        StateOver = 1,
        StatePressed = 2,
        StateDisabled = 3,
        StateCount = 4,
    };

    static constexpr std::string_view EventOvered = "overed";
    static constexpr std::string_view EventLostOver = "lost_over";
    static constexpr std::string_view EventPressed = "pressed";

    // "sound_on_press", "sound_on_over" and "sound_on_disabled_press"; an absent one becomes empty, or
    // keeps its sound with keepAbsent.
    void LoadSounds(const core::CSettingsGroup& group, bool keepAbsent);
    // The sounds that are not empty, in the order press, over, disabled press.
    void CollectSounds(std::vector<IdString>& out) const;

    void PlayOverSound() const;
    void PlayDisabledPressSound() const;
    // The press sound, then "pressed" on the button's parent.
    void Press(CWidget& button) const;

    // Remembers where the button is on the virtual screen as it goes down.
    void NotePress(const CWidget& button);
    // The button is where it went down, to within 2^-23 in each coordinate: one scrolled, dragged or
    // animated in between does not press.
    bool IsWherePressed(const CWidget& button) const;

    // A label with the id that reads its attributes from the button's template (and its own template
    // through the template's "label_template"), follows the button's size on every side, shows the
    // element's "text" and is sized to it.
    static misc::CPtr<CLabelWidget> MakeLabel(const IdString& id, const core::CSettingsGroup& buttonTemplate,
                                              const core::CSettingsGroup& element,
                                              const core::CSettingsGroup& templates);

    IdString m_PressSound;
    IdString m_OverSound;
    IdString m_DisabledPressSound;
    core::CVector2 m_PressPosition; // virtual-screen position at the last press

private:
    static bool LoadSound(const core::CSettingsGroup& group, const IdString& key, bool keepAbsent,
                          IdString& sound);
};

} // namespace vx::gui
