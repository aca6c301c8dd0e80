/*
 * Shows a box, a check mark and a text label, and flips the mark on each mouse press. SetChecked
 * holds the switching logic: with a non-zero m_CheckTime it turns the fade timer and ShowFade sets
 * the mark's alpha on each update, otherwise it hides or shows the mark at once. The gray pictures
 * for the disabled look are swapped in by Render, which compares the disabled flag with what is
 * visible. LoadFromXml rebuilds all parts, and ArrangeParts must follow any change to their sizes
 * or to the text's side.
 */
#include "vx/gui/CheckboxWidget.h"

#include "WidgetImage.h"

#include "vx/core/SettingsGroup.h"
#include "vx/core/TimeSystem.h"
#include "vx/gui/GuiSound.h"
#include "vx/gui/GuiTemplates.h"
#include "vx/gui/PartDependencies.h"
#include "vx/gui/PushBehaviour.h"
#include "vx/misc/FloatToInt.h"
#include "vx/misc/Log.h"
#include "vx/misc/TextConversion.h"

#include <algorithm>
#include <array>

namespace vx::gui
{
namespace
{

const IdString s_CheckboxTemplate("checkbox_template");
const IdString s_BoxImageKey("box_image");
const IdString s_CheckImageKey("check_image");
const IdString s_GrayBoxImageKey("gray_box_image");
const IdString s_GrayCheckImageKey("gray_check_image");
const IdString s_IndentKey("indent");
const IdString s_CheckSoundKey("sound_on_check");
const IdString s_CheckTrueSoundKey("sound_on_check_true");
const IdString s_CheckFalseSoundKey("sound_on_check_false");
const IdString s_TextKey("text");
const IdString s_TextLocationKey("text_loc");
const IdString s_CheckTimeKey("check_time");
const IdString s_CheckedKey("checked");

constexpr int32_t kOpaque = 255;

// Starts out running towards the unchecked end. It is paused where no fade time is set, since
// ShowFade then ignores it.
core::CTimer* NewFadeTimer(bool paused)
{
    core::CTimer* timer = core::CTimeSystem::Instance().CreateTimer(nullptr);
    timer->SetSpeed(-1.0f);
    if (paused)
        timer->Pause();
    return timer;
}

// Accepts an empty part, as the gray pictures don't exist until LoadFromXml makes them.
void SetHidden(const misc::CPtr<CImageWidget>& part, bool hidden)
{
    if (!part)
        return;
    if (hidden)
        part->SetFlags(CBaseWidget::FlagHidden);
    else
        part->ClearFlags(CBaseWidget::FlagHidden);
}

bool IsHidden(const CWidget& part)
{
    return (part.m_Flags & CBaseWidget::FlagHidden) != 0;
}

} // namespace

const IdString CCheckboxWidget::BoxId("__vx_checkbox_widget_box");
const IdString CCheckboxWidget::CheckId("__vx_checkbox_widget_check");
const IdString CCheckboxWidget::GrayBoxId("__vx_checkbox_widget_gray_box");
const IdString CCheckboxWidget::GrayCheckId("__vx_checkbox_widget_gray_check");
const IdString CCheckboxWidget::LabelId("__vx_checkbox_widget_label");

CCheckboxWidget::CCheckboxWidget() : CCheckboxWidget(NoImage(), NoImage(), std::u16string(), IdString()) {}

CCheckboxWidget::CCheckboxWidget(const graphics::CImage& box, const graphics::CImage& check,
                                 const std::u16string& text, const IdString& id)
    : CWidget(id, 0, EventMouseMove), m_BoxImage(MakeImagePart(box, BoxId)),
      m_CheckImage(MakeImagePart(check, CheckId)), m_Label(new CLabelWidget(nullptr, text, LabelId)),
      m_FadeTimer(NewFadeTimer(true))
{
    m_Label->m_IdFromXml = false;
    ArrangeParts();
    AddChild(m_Label);
    AddChild(m_BoxImage);
    AddChild(m_CheckImage);
    // The mark starts transparent to match the unchecked state, as a fresh picture would be
    // opaque.
    core::CColor color = m_CheckImage->m_Color;
    color.a = 0;
    m_CheckImage->SetColor(color);
    SetChecked(false, true);
}

// Copies settings and the checked flag but no part pointers, which would still lead to the other
// box's children; OnCloned fills them in.
CCheckboxWidget::CCheckboxWidget(const CCheckboxWidget& other)
    : CWidget(other), m_TextLocation(other.m_TextLocation), m_Indent(other.m_Indent),
      m_CheckSound(other.m_CheckSound), m_CheckTrueSound(other.m_CheckTrueSound),
      m_CheckFalseSound(other.m_CheckFalseSound), m_Checked(other.m_Checked),
      m_FadeTimer(NewFadeTimer(other.m_CheckTime == 0)), m_CheckTime(other.m_CheckTime)
{
}

CCheckboxWidget::~CCheckboxWidget() = default;

// Sets the state and its look, whether or not the value changes, so notify raises the event even
// for the same value. The gray pictures are hidden first and Render brings back those it needs.
void CCheckboxWidget::SetChecked(bool checked, bool notify)
{
    m_CheckImage->ClearFlags(FlagHidden);
    SetHidden(m_GrayCheckImage, true);
    SetHidden(m_GrayBoxImage, true);
    const misc::CPtr<CImageWidget>& target = (m_Flags & FlagDisabled) ? m_GrayCheckImage : m_CheckImage;
    if (target)
    {
        // When fading, the mark stays unhidden and its alpha alone tells the states apart; hiding
        // it at once would cut the fade-out short.
        if (m_CheckTime != 0)
            m_FadeTimer->SetSpeed(checked ? 1.0f : -1.0f);
        else
            SetHidden(target, !checked);
    }
    // Stored before the event, so a listener that asks for the state gets the new one.
    m_Checked = checked;
    if (notify)
        RaiseChanged();
}

void CCheckboxWidget::RaiseChanged()
{
    RaiseEvent(EventCheckChanged);
}

// Lays out label and box in a row and sizes the widget around them. With a 20 by 20 box, a 12 by
// 12 mark, a label 80 wide and an indent of 5, text on the left puts the box at 85 and the mark at
// 89, 4; text on the right puts the label at 25. The widget is 105 by 20 either way.
void CCheckboxWidget::ArrangeParts()
{
    const core::CVector2 box = m_BoxImage->GetSize();
    const core::CVector2 mark = m_CheckImage->GetSize();
    m_Label->SetSize(m_Label->GetContentSize().X, box.Y);
    const float labelWidth = m_Label->GetSize().X;
    if (m_TextLocation == TextLeftOfBox)
    {
        m_Label->SetPosition(0.0f, 0.0f);
        m_BoxImage->SetPosition(m_Indent + labelWidth, 0.0f);
    }
    else
    {
        m_BoxImage->SetPosition(0.0f, 0.0f);
        m_Label->SetPosition(m_Indent + box.X, 0.0f);
    }
    const core::CVector2 boxAt = m_BoxImage->GetPosition();
    // Centres the mark on the box; a mark larger than the box gets a negative offset and sticks
    // out evenly.
    m_CheckImage->SetPosition(boxAt.X + (box.X - mark.X) * 0.5f, boxAt.Y + (box.Y - mark.Y) * 0.5f);
    // The gray pictures share the top left corner of their normal ones, so a swap does not shift
    // them if the sizes match.
    if (m_GrayBoxImage)
        m_GrayBoxImage->SetPosition(m_BoxImage->GetPosition());
    if (m_GrayCheckImage)
        m_GrayCheckImage->SetPosition(m_CheckImage->GetPosition());
    SetSize(labelWidth + box.X + m_Indent, box.Y);
}

core::CVector2 CCheckboxWidget::GetContentSize() const
{
    if (!m_BoxImage)
        return {};
    const graphics::CImage::CSize box = graphics::CImage::GetSize(m_BoxImage->GetImage());
    return {static_cast<float>(box.m_Width) + m_Label->GetSize().X, static_cast<float>(box.m_Height)};
}

// A direct delivery counts as inside without a test; a listener delivery has to be tested, as it
// also comes for points elsewhere. m_Hovered keeps the two events to one per entry and one per
// exit.
bool CCheckboxWidget::OnMouseMove(const Point& point, uint32_t modifiers, bool listener)
{
    CWidget::OnMouseMove(point, modifiers, listener);
    if (!listener || CBaseWidget::HitTest(point))
    {
        if (!m_Hovered)
        {
            m_Hovered = true;
            RaiseEvent(CPushBehaviour::EventOvered);
        }
        return true;
    }
    if (m_Hovered)
        RaiseEvent(CPushBehaviour::EventLostOver);
    m_Hovered = false;
    return false;
}

bool CCheckboxWidget::OnMouseDown(const Point& /*point*/, int /*button*/, uint32_t /*modifiers*/,
                                  bool listener)
{
    // The listener delivery is turned away so that one click can't flip the box twice.
    if (listener)
        return false;
    SetChecked(!m_Checked, true);
    // The general sound plays for both directions, then the one for the new state, which
    // SetChecked has already stored.
    PlayGuiSound(m_CheckSound);
    PlayGuiSound(m_Checked ? m_CheckTrueSound : m_CheckFalseSound);
    return true;
}

void CCheckboxWidget::OnUpdate()
{
    ShowFade();
}

void CCheckboxWidget::ShowFade()
{
    // Also guards the division below.
    if (m_CheckTime == 0)
        return;
    core::CTimer& timer = *m_FadeTimer;
    // Written back because the timer runs on past both ends; otherwise a mark left alone for long
    // would react late to the next click. With a check time of 200 and a total of 150, the alpha
    // becomes 191.
    timer.SetTotal(std::clamp(timer.GetTotal(), 0, m_CheckTime));
    const float f = static_cast<float>(timer.GetTotal()) / static_cast<float>(m_CheckTime);
    core::CColor color = m_CheckImage->m_Color;
    color.a = static_cast<int16_t>(std::clamp(misc::SaturateToInt32(f * kOpaque, 0), 0, kOpaque));
    m_CheckImage->SetColor(color);
}

// Brings the gray or normal picture into view after the disabled flag has changed. If an unchecked
// box is disabled, the gray box is still hidden, so it is shown and the normal box hidden;
// enabling it reverses this. A missing gray texture leaves the normal picture in place instead of
// an empty spot.
void CCheckboxWidget::SwapGrayParts()
{
    const bool enabled = (m_Flags & FlagDisabled) == 0;
    const misc::CPtr<CImageWidget>& normal = m_Checked ? m_CheckImage : m_BoxImage;
    const misc::CPtr<CImageWidget>& gray = m_Checked ? m_GrayCheckImage : m_GrayBoxImage;
    const misc::CPtr<CImageWidget>& show = enabled ? normal : gray;
    const misc::CPtr<CImageWidget>& other = enabled ? gray : normal;
    // While checked only the marks swap: the box keeps what it shows.
    if (!show || !show->GetImage().m_Texture || !IsHidden(*show))
        return;
    show->ClearFlags(FlagHidden);
    SetHidden(other, true);
}

// Checked on every draw, so whoever changes the disabled flag need not tell the check box.
void CCheckboxWidget::Render(graphics::CRenderer& renderer)
{
    SwapGrayParts();
    CWidget::Render(renderer);
}

// Lets a second load start without the old parts, which would otherwise stay as children beside
// the new ones.
void CCheckboxWidget::RemoveParts()
{
    for (const misc::CPtr<CWidget>& part : std::array<misc::CPtr<CWidget>, 5>{
             m_Label, m_BoxImage, m_CheckImage, m_GrayCheckImage, m_GrayBoxImage})
        RemoveChild(part);
    RemoveDetachedChildren();
}

// Looks and sounds come from the template; the text and the checked state come from the widget's
// own settings.
void CCheckboxWidget::LoadFromXml(const core::CSettingsGroup& group, const core::CSettingsGroup& templates)
{
    RemoveParts();
    const core::CSettingsGroup& style = FindTemplate(templates, s_CheckboxTemplate, group);
    style.ReadFloat(s_IndentKey, m_Indent);
    m_CheckSound = style.GetAttributeId(s_CheckSoundKey);
    m_CheckTrueSound = style.GetAttributeId(s_CheckTrueSoundKey);
    m_CheckFalseSound = style.GetAttributeId(s_CheckFalseSoundKey);
    m_BoxImage = MakeImagePart(graphics::CImage(style.GetAttributeId(s_BoxImageKey)), BoxId);
    m_CheckImage = MakeImagePart(graphics::CImage(style.GetAttributeId(s_CheckImageKey)), CheckId);
    m_GrayBoxImage = MakeImagePart(graphics::CImage(style.GetAttributeId(s_GrayBoxImageKey)), GrayBoxId);
    m_GrayCheckImage = MakeImagePart(graphics::CImage(style.GetAttributeId(s_GrayCheckImageKey)), GrayCheckId);

    m_Label = new CLabelWidget(ReadFont(style), misc::Utf8ToWide(group.GetString(s_TextKey)), LabelId);
    m_Label->m_IdFromXml = false;
    m_Label->m_TextFlags = CLabelWidget::TextLeft | CLabelWidget::TextMiddle;
    // Fitted before ArrangeParts, which builds the row from the label's content width.
    m_Label->FitText();

    const std::string& location = style.GetString(s_TextLocationKey);
    // Any other value, or none, keeps the side already set.
    if (location == "left" || location == "right")
        m_TextLocation = location == "left" ? TextLeftOfBox : TextRightOfBox;
    ArrangeParts();

    float checkTime = static_cast<float>(m_CheckTime);
    if (style.ReadFloat(s_CheckTimeKey, checkTime))
    {
        m_CheckTime = misc::SaturateToInt32(checkTime, 0);
        if (m_CheckTime < 0)
        {
            // The fade would run over a reversed range.
            VX_LOG("res", misc::LogWarning, "Check box '%s': check_time %d is negative; using 0", m_Id.CStr(),
                   m_CheckTime);
            m_CheckTime = 0;
        }
        // The timer was made paused for a zero check time, and a fade would stand still unless it
        // is resumed.
        if (m_CheckTime != 0 && m_FadeTimer->IsPaused())
            m_FadeTimer->Resume();
    }
    AddChild(m_Label);
    AddChild(m_BoxImage);
    AddChild(m_CheckImage);
    AddChild(m_GrayCheckImage);
    AddChild(m_GrayBoxImage);
    // Loading tells the parent once.
    SetChecked(group.GetString(s_CheckedKey) == "true", true);
    // The fresh mark is opaque: until the first update it would show whatever the box's state.
    ShowFade();
    CWidget::LoadFromXml(group, templates);
}

// The cast is unchecked, so the source must be a check box.
void CCheckboxWidget::OnCloned(const CBaseWidget& source)
{
    const auto& box = static_cast<const CCheckboxWidget&>(source);
    // In the order the parts were made, which is the order they are drawn.
    m_Label = FindOrClonePart(LabelId, box.m_Label);
    m_BoxImage = FindOrClonePart(BoxId, box.m_BoxImage);
    m_CheckImage = FindOrClonePart(CheckId, box.m_CheckImage);
    m_GrayCheckImage = FindOrClonePart(GrayCheckId, box.m_GrayCheckImage);
    m_GrayBoxImage = FindOrClonePart(GrayBoxId, box.m_GrayBoxImage);
}

res::Result CCheckboxWidget::CollectDependencies(std::vector<IdString>& out, const IdString& assetId)
{
    if (CollectPartDependencies(out, {m_BoxImage.Get(), m_CheckImage.Get(), m_GrayBoxImage.Get(),
                                      m_GrayCheckImage.Get(), m_Label.Get()}) != res::ResOk)
        return res::ResFailed;
    CollectSounds(out, {&m_CheckSound, &m_CheckTrueSound, &m_CheckFalseSound});
    return CWidget::CollectDependencies(out, assetId);
}

} // namespace vx::gui
