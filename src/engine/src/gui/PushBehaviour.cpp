/*
 * Holds what push buttons share: three sounds, the press event, a record of where the button stood
 * when pressed, and the making of its text label. NotePress stores the position that
 * IsWherePressed later compares with, so it has to be called first. The sounds are loaded together
 * and reported as dependencies together.
 */
#include "vx/gui/PushBehaviour.h"

#include "vx/core/SettingsGroup.h"
#include "vx/gui/GuiSound.h"
#include "vx/gui/LabelWidget.h"
#include "vx/gui/PartDependencies.h"
#include "vx/gui/Widget.h"
#include "vx/misc/TextConversion.h"

#include <cmath>

namespace vx::gui
{
namespace
{

const IdString s_PressSoundKey("sound_on_press");
const IdString s_OverSoundKey("sound_on_over");
const IdString s_DisabledPressSoundKey("sound_on_disabled_press");
const IdString s_TextKey("text");

// 2^-23: less than this in each coordinate counts as not moved.
constexpr float kMoveTolerance = 1.1920929e-7f;

} // namespace

// With keepAbsent set, a missing attribute leaves the sound as it was and returns false, so one
// group can be laid over another. Without it the sound is overwritten even when the attribute is
// missing.
bool CPushBehaviour::LoadSound(const core::CSettingsGroup& group, const IdString& key, bool keepAbsent,
                               IdString& sound)
{
    if (keepAbsent && !group.FindAttribute(key))
        return false;
    sound = group.GetAttributeId(key);
    return true;
}

void CPushBehaviour::LoadSounds(const core::CSettingsGroup& group, bool keepAbsent)
{
    LoadSound(group, s_PressSoundKey, keepAbsent, m_PressSound);
    LoadSound(group, s_OverSoundKey, keepAbsent, m_OverSound);
    LoadSound(group, s_DisabledPressSoundKey, keepAbsent, m_DisabledPressSound);
}

void CPushBehaviour::CollectSounds(std::vector<IdString>& out) const
{
    // The namespace must be spelled out, because the member of the same name hides the free
    // function.
    gui::CollectSounds(out, {&m_PressSound, &m_OverSound, &m_DisabledPressSound});
}

void CPushBehaviour::PlayOverSound() const
{
    PlayGuiSound(m_OverSound);
}

void CPushBehaviour::PlayDisabledPressSound() const
{
    PlayGuiSound(m_DisabledPressSound);
}

void CPushBehaviour::Press(CWidget& button) const
{
    PlayGuiSound(m_PressSound);
    button.RaiseEvent(EventPressed);
}

void CPushBehaviour::NotePress(const CWidget& button)
{
    m_PressPosition = button.GetAbsolutePosition(true);
}

// Tells whether the button itself has moved since NotePress, not whether the pointer has.
bool CPushBehaviour::IsWherePressed(const CWidget& button) const
{
    const core::CVector2 now = button.GetAbsolutePosition(true);
    return std::fabs(now.X - m_PressPosition.X) < kMoveTolerance &&
           std::fabs(now.Y - m_PressPosition.Y) < kMoveTolerance;
}

misc::CPtr<CLabelWidget> CPushBehaviour::MakeLabel(const IdString& id,
                                                   const core::CSettingsGroup& buttonTemplate,
                                                   const core::CSettingsGroup& element,
                                                   const core::CSettingsGroup& templates)
{
    misc::CPtr<CLabelWidget> label = new CLabelWidget(nullptr, std::u16string(), id);
    label->m_IdFromXml = false;
    // The template is loaded before the text is set, so the element's own text wins over one from
    // the template.
    label->LoadFromXml(buttonTemplate, templates);
    label->m_Anchors = CWidget::AnchorAll;
    label->SetText(misc::Utf8ToWide(element.GetString(s_TextKey)));
    // Measured after SetText, because the label's size has to fit the final text.
    const core::CVector2 content = label->GetContentSize();
    label->SetSize(content.X, content.Y);
    return label;
}

} // namespace vx::gui
