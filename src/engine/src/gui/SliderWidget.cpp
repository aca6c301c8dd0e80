/*
 * A horizontal slider made of a track image and a thumb image, with a value from 0 to 1 for
 * pointer input. The value and the thumb's position are converted into each other over the travel,
 * the width left after the insets and the thumb. Grabbing the thumb starts a drag that lasts until
 * release, while a press on the track sets the value at once. The insets and both parts have to be
 * in place before the size is set, since sizing also places the thumb.
 */
#include "vx/gui/SliderWidget.h"

#include "WidgetImage.h"

#include "vx/core/SettingsGroup.h"
#include "vx/gui/GuiSound.h"
#include "vx/gui/GuiTemplates.h"
#include "vx/gui/PartDependencies.h"

namespace vx::gui
{
namespace
{

const IdString s_SliderTemplate("slider_template");
const IdString s_SoundKey("sound");
const IdString s_InsetsName("insets");
const IdString s_TrackImageKey("slider_image");
const IdString s_ThumbImageKey("thumb_image");
const IdString s_ValueKey("value");

float TextureHeight(const CImageWidget& part)
{
    return graphics::CImage::GetSize(part.GetImage()).m_Height;
}

} // namespace

const IdString CSliderWidget::ThumbId("__vx_slider_widget_thumb");
const IdString CSliderWidget::TrackId("__vx_slider_widget_slider");

CSliderWidget::CSliderWidget() : CSliderWidget(NoImage(), NoImage(), IdString()) {}

CSliderWidget::CSliderWidget(const graphics::CImage& track, const graphics::CImage& thumb, const IdString& id)
    : CValueWidget(id, 0, ListenedEvents)
{
    SetParts(track, thumb);
    UpdateThumb();
}

CSliderWidget::CSliderWidget(const CSliderWidget& other)
    : CValueWidget(other), m_Sound(other.m_Sound), m_Value(other.m_Value)
{
}

CSliderWidget::~CSliderWidget() = default;

void CSliderWidget::SetParts(const graphics::CImage& track, const graphics::CImage& thumb)
{
    // A second load must not leave the first one's parts drawn under the new ones.
    RemoveChild(m_Track);
    RemoveChild(m_Thumb);
    RemoveDetachedChildren();
    m_Track = new CImageWidget(track, TrackId);
    m_Thumb = new CImageWidget(thumb, ThumbId);
    m_Track->m_IdFromXml = false;
    m_Thumb->m_IdFromXml = false;
    m_Track->m_Anchors = AnchorAll;
    const graphics::CImage::CSize size = graphics::CImage::GetSize(track);
    // This calls the slider's own SetSize, which measures both parts, so they are created above.
    // The height it is given is ignored.
    SetSize(size.m_Width, size.m_Height);

    // The slider is as high as the taller image, and the lower part is centred: with a track of 10
    // and a thumb of 24, the track sits at 7 and the thumb at 0.
    const float height = GetSize().Y;
    m_Thumb->SetPosition(0.0f, (height - m_Thumb->GetSize().Y) / 2.0f);
    m_Thumb->m_Anchors = AnchorLeft | AnchorTop;
    m_Thumb->GetImage().m_Flags = graphics::CImage::FlagWholePixels;
    m_Track->GetImage().m_Flags = graphics::CImage::FlagTiled | graphics::CImage::FlagWholePixels;
    m_Track->SetPosition(0.0f, (height - m_Track->GetSize().Y) / 2.0f);
    AddChild(m_Track);
    AddChild(m_Thumb);
}

// A width of 200 with insets of 5 and 5 and a thumb of 20 leaves 170. The result is negative when
// the insets and the thumb are wider than the slider.
float CSliderWidget::Travel() const
{
    return GetSize().X - m_Insets.m_Left - m_Insets.m_Right - m_Thumb->GetSize().X;
}

// With a travel of 170 and a left inset of 5, a value of 0.5 puts the thumb's left edge at 90. Its
// vertical position is kept.
void CSliderWidget::UpdateThumb()
{
    m_Thumb->SetPosition(Travel() * m_Value + m_Insets.m_Left, m_Thumb->GetPosition().Y);
}

void CSliderWidget::SetValueFromX(float x)
{
    // With that same layout, x of 100 gives 100 - 5 - 10 = 85, and 85 / 170 is 0.5. For a negative
    // travel the bounds swap, because clamp needs the lower one first, and dividing by the travel
    // still gives 0 to 1.
    const float travel = Travel();
    // The thumb's centre follows the pointer.
    const float p = std::clamp(x - m_Insets.m_Left - m_Thumb->GetSize().X / 2.0f, std::min(0.0f, travel),
                               std::max(0.0f, travel));
    // No travel means no position to read, so the value becomes 0 instead of dividing by zero.
    m_Value = travel == 0.0f ? 0.0f : std::clamp(p / travel, 0.0f, 1.0f);
    UpdateThumb();
    RaiseChanged();
}

graphics::CFloatRect CSliderWidget::GetThumbRect() const
{
    const core::CVector2& position = m_Thumb->GetPosition();
    const core::CVector2& size = m_Thumb->GetSize();
    return {position.X, position.Y, size.X, size.Y};
}

// The height always comes from the images; a new width changes the travel, so the thumb is placed
// again.
void CSliderWidget::SetSize(float width, float /*height*/)
{
    CValueWidget::SetSize(width, GetContentSize().Y);
    UpdateThumb();
}

core::CVector2 CSliderWidget::GetContentSize() const
{
    const graphics::CImage::CSize track = graphics::CImage::GetSize(m_Track->GetImage());
    return {static_cast<float>(track.m_Width), std::max(TextureHeight(*m_Track), TextureHeight(*m_Thumb))};
}

bool CSliderWidget::OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener)
{
    CValueWidget::OnMouseDown(point, button, modifiers, listener);
    const auto x = static_cast<float>(point.m_X);
    const auto y = static_cast<float>(point.m_Y);
    // The thumb is tested before the track it lies on, so grabbing it leaves the value alone. Left
    // and top edges count as inside, right and bottom ones do not: a thumb from 90 to 110 takes 90
    // but not 110.
    const graphics::CFloatRect thumb = GetThumbRect();
    const float trackTop = m_Track->GetPosition().Y;
    if (thumb.m_X <= x && x < thumb.m_X + thumb.m_Width && thumb.m_Y <= y && y < thumb.m_Y + thumb.m_Height)
        m_Dragging = true;
    else if (0.0f <= x && x < GetSize().X && trackTop <= y && y < trackTop + m_Track->GetSize().Y)
        SetValueFromX(x);
    else
        return false;
    PlayGuiSound(m_Sound);
    return true;
}

bool CSliderWidget::OnMouseMove(const Point& point, uint32_t modifiers, bool listener)
{
    CValueWidget::OnMouseMove(point, modifiers, listener);
    if (!m_Dragging)
        return false;
    // A move comes hit-tested and then to listeners; the drag follows the listeners' delivery alone, which
    // reaches the slider wherever the pointer is, so that each move changes the value once.
    if (listener)
        SetValueFromX(static_cast<float>(point.m_X));
    return true;
}

bool CSliderWidget::OnMouseUp(const Point& point, int button, uint32_t modifiers, bool listener)
{
    CValueWidget::OnMouseUp(point, button, modifiers, listener);
    if (!m_Dragging)
        return false;
    // Cleared before the value is set, so whoever hears of the change finds the drag over. A
    // second delivery of the same release then returns false and changes nothing.
    m_Dragging = false;
    SetValueFromX(static_cast<float>(point.m_X));
    PlayGuiSound(m_Sound);
    return true;
}

void CSliderWidget::LoadFromXml(const core::CSettingsGroup& group, const core::CSettingsGroup& templates)
{
    const core::CSettingsGroup& style = FindTemplate(templates, s_SliderTemplate, group);
    m_Sound = style.GetAttributeId(s_SoundKey);
    // The insets are read before SetParts, which places the thumb by them. A style without insets
    // uses the empty group.
    const core::CSettingsGroup* insets = style.FindChild(s_InsetsName, false);
    m_Insets = ReadInsets(insets ? *insets : core::g_EmptySettingsGroup);
    SetParts(graphics::CImage(style.GetAttributeId(s_TrackImageKey)),
             graphics::CImage(style.GetAttributeId(s_ThumbImageKey)));

    // Loading tells the parent once, before the base attributes are read.
    SetValue(group.GetFloat(s_ValueKey));
    RaiseChanged();
    CValueWidget::LoadFromXml(group, templates);
}

// Finds the copy's own track and thumb by their fixed ids, track first as in SetParts; the source
// must be a slider.
void CSliderWidget::OnCloned(const CBaseWidget& source)
{
    const auto& slider = static_cast<const CSliderWidget&>(source);
    m_Track = FindOrClonePart(TrackId, slider.m_Track);
    m_Thumb = FindOrClonePart(ThumbId, slider.m_Thumb);
}

res::Result CSliderWidget::CollectDependencies(std::vector<IdString>& out, const IdString& assetId)
{
    // The parts' ids come first, then the sound and the base's; a failing part ends it early.
    if (CollectPartDependencies(out, {m_Thumb.Get(), m_Track.Get()}) != res::ResOk)
        return res::ResFailed;
    CollectSounds(out, {&m_Sound});
    return CValueWidget::CollectDependencies(out, assetId);
}

} // namespace vx::gui
