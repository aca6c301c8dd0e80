/*
 * A scroll bar built from four child widgets: a track, a thumb and a button at each end. The value
 * runs from 0 to the maximum less the page size, and the thumb's length and position on the track
 * are worked out from these three numbers. Dragging, track presses, end buttons and the wheel all
 * go through SetValue, which clamps, moves the thumb and raises the change. The parts must exist
 * before anything is measured or arranged, and the track must be arranged before the thumb is
 * sized.
 */
#include "vx/gui/ScrollWidget.h"

#include "WidgetImage.h"

#include "vx/core/SettingsGroup.h"
#include "vx/gui/ButtonWidget.h"
#include "vx/gui/GuiSound.h"
#include "vx/gui/GuiTemplates.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/PartDependencies.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vx::gui
{
namespace
{

const IdString s_ScrollTemplate("scroll_template");
const IdString s_DragSoundKey("sound_on_drag_and_drop");
const IdString s_ButtonSoundKey("sound_on_button_press");
const IdString s_SetValueSoundKey("sound_on_set_value");
const IdString s_VerticalKey("vertical");
const IdString s_ThumbImageKey("thumb_image");
const IdString s_BackImageKey("back_image");
const IdString s_TopImageKey("top_image");
const IdString s_BottomImageKey("bottom_image");
const IdString s_MaxValueKey("max_value");
const IdString s_PageSizeKey("page_size");
const IdString s_ValueKey("value");
const IdString s_WheelKey("mouse_wheel_k");
const IdString s_ButtonValueKey("button_value");

// A thumb no more than this shorter or longer than the track cannot be dragged.
constexpr float kMinDragTravel = 0.01f;

bool IsPressed(const misc::CPtr<CButtonWidget>& button)
{
    return button->GetState() == CButtonWidget::StatePressed;
}

} // namespace

const IdString CScrollWidget::ThumbId("__vx_scroll_widget_thumb");
const IdString CScrollWidget::TopId("__vx_scroll_widget_top");
const IdString CScrollWidget::BottomId("__vx_scroll_widget_bottom");
const IdString CScrollWidget::BackId("__vx_scroll_widget_back");

CScrollWidget::CScrollWidget() : CScrollWidget(NoImage(), NoImage(), NoImage(), NoImage(), IdString()) {}

CScrollWidget::CScrollWidget(const graphics::CImage& back, const graphics::CImage& thumb,
                             const graphics::CImage& top, const graphics::CImage& bottom, const IdString& id)
    : CValueWidget(id, 0, ListenedEvents)
{
    // Arrange measures the parts, so they are made first; ResizeThumb comes last because it needs
    // the track length that Arrange sets.
    MakeParts(back, thumb, top, bottom);
    Arrange();
    AddParts();
    ResizeThumb();
}

// Copies the numbers and sounds but not the part pointers, which would lead to the source's
// children. OnCloned fills them in, and the geometry methods need them.
CScrollWidget::CScrollWidget(const CScrollWidget& other)
    : CValueWidget(other), m_GrabOffset(other.m_GrabOffset), m_Value(other.m_Value),
      m_MaxValue(other.m_MaxValue), m_PageSize(other.m_PageSize), m_ButtonValue(other.m_ButtonValue),
      m_MouseWheelK(other.m_MouseWheelK), m_Vertical(other.m_Vertical),
      m_SoundOnDragAndDrop(other.m_SoundOnDragAndDrop), m_SoundOnButtonPress(other.m_SoundOnButtonPress),
      m_SoundOnSetValue(other.m_SoundOnSetValue)
{
}

CScrollWidget::~CScrollWidget() = default;

void CScrollWidget::MakeParts(const graphics::CImage& back, const graphics::CImage& thumb,
                              const graphics::CImage& top, const graphics::CImage& bottom)
{
    m_Thumb = new CButtonWidget(thumb, nullptr, ThumbId);
    m_TopButton = new CButtonWidget(top, nullptr, TopId);
    m_BottomButton = new CButtonWidget(bottom, nullptr, BottomId);
    m_Back = new CImageWidget(back, BackId);
    // The raw base pointers let buttons and image go through one loop; their ids are built in, not
    // read from XML.
    for (CWidget* part :
         std::array<CWidget*, 4>{m_Thumb.Get(), m_TopButton.Get(), m_BottomButton.Get(), m_Back.Get()})
        part->m_IdFromXml = false;
}

void CScrollWidget::AddParts()
{
    // The track goes in first, so that the thumb and the buttons are drawn over it.
    AddChild(m_Back);
    AddChild(m_Thumb);
    AddChild(m_TopButton);
    AddChild(m_BottomButton);
}

void CScrollWidget::RemoveParts()
{
    RemoveChild(m_Back);
    RemoveChild(m_Thumb);
    RemoveChild(m_TopButton);
    RemoveChild(m_BottomButton);
    // Clears out the detached parts at once, before a load adds the new ones.
    RemoveDetachedChildren();
}

// Lays the parts out along the scroll axis and centres the thumb and buttons across it. A vertical
// bar 200 high with two buttons of 20 gets a track of 160, from 20 to 180, with the bottom button
// at 180.
void CScrollWidget::Arrange()
{
    const core::CVector2 content = GetContentSize();
    SetSize(content.X, content.Y);
    // Read back rather than taken from the content size, because SetSize may keep an earlier
    // breadth.
    const core::CVector2 size = GetSize();
    const core::CVector2 top = m_TopButton->GetSize();
    const core::CVector2 bottom = m_BottomButton->GetSize();
    const core::CVector2 thumb = m_Thumb->GetSize();
    m_Back->GetImage().m_Flags = graphics::CImage::FlagTiled | graphics::CImage::FlagWholePixels;
    if (m_Vertical)
    {
        const float track = size.Y - top.Y - bottom.Y;
        m_Back->m_Anchors = AnchorTop | AnchorBottom;
        m_Back->SetPosition(0.0f, top.Y);
        m_Back->SetSize(size.X, track);
        m_Thumb->m_Anchors = AnchorTop;
        // Here the thumb just goes to the start of the track; PlaceThumb later moves it along the
        // axis and keeps this centring.
        m_Thumb->SetPosition((size.X - thumb.X) / 2.0f, top.Y);
        m_TopButton->m_Anchors = AnchorTop;
        m_TopButton->SetPosition((size.X - top.X) / 2.0f, 0.0f);
        m_BottomButton->m_Anchors = AnchorBottom;
        m_BottomButton->SetPosition((size.X - bottom.X) / 2.0f, top.Y + track);
        return;
    }
    const float track = size.X - top.X - bottom.X;
    m_Back->m_Anchors = AnchorLeft | AnchorRight;
    m_Back->SetPosition(top.X, 0.0f);
    m_Back->SetSize(track, size.Y);
    m_Thumb->m_Anchors = AnchorLeft;
    m_Thumb->SetPosition(top.X, (size.Y - thumb.Y) / 2.0f);
    m_TopButton->m_Anchors = AnchorLeft;
    m_TopButton->SetPosition(0.0f, (size.Y - top.Y) / 2.0f);
    m_BottomButton->m_Anchors = AnchorRight;
    m_BottomButton->SetPosition(top.X + track, (size.Y - bottom.Y) / 2.0f);
}

float CScrollWidget::TrackStart() const
{
    return Along(m_Back->GetPosition());
}

float CScrollWidget::TrackLength() const
{
    return Along(m_Back->GetSize());
}

float CScrollWidget::ThumbLength() const
{
    return Along(m_Thumb->GetSize());
}

// The highest value is the one that shows the last page: a maximum of 100 and a page of 20 allow 0
// to 80. The setters keep the page no larger than the maximum, so the upper limit does not fall
// below 0.
float CScrollWidget::Clamp(float value) const
{
    if (value < 0.0f)
        return 0.0f;
    return std::min(value, m_MaxValue - m_PageSize);
}

void CScrollWidget::SetValue(float value)
{
    m_Value = Clamp(value);
    PlaceThumb();
    RaiseChanged();
}

// Scales the value with the range, so 30 of 100 becomes 60 of 200 and the thumb keeps its relative
// place. The floor of 1 keeps later divisions by the maximum valid. No change is raised here.
void CScrollWidget::SetMaxValue(float range)
{
    range = std::fmax(range, 1.0f); // NaN gives 1
    m_Value *= range / m_MaxValue;
    m_MaxValue = range;
    m_PageSize = std::min(m_PageSize, range);
    ResizeThumb();
}

void CScrollWidget::SetPageSize(float page)
{
    // The lower bound is applied first and the maximum last; as the maximum is itself at least 1,
    // the two cannot conflict.
    m_PageSize = std::fmin(std::fmax(page, 1.0f), m_MaxValue); // NaN gives 1
    ResizeThumb();
}

// The thumb takes the page's share of the track, rounded up to a whole pixel: a page of 20 in 100
// on a track of 152 gives 30.4, so 31. The thumb is then placed again, so callers need not do it.
void CScrollWidget::ResizeThumb()
{
    const float length = std::ceil(m_PageSize / m_MaxValue * TrackLength());
    const core::CVector2 size = m_Thumb->GetSize();
    if (m_Vertical)
        m_Thumb->SetSize(size.X, length);
    else
        m_Thumb->SetSize(length, size.Y);
    PlaceThumb();
}

// With a maximum of 100, a page of 20 and a track of 150 starting at 20, the top value of 80 puts
// the thumb at 140. Its length of 30 then ends at 170, just where the track ends.
void CScrollWidget::PlaceThumb()
{
    const float along = m_Value / m_MaxValue * TrackLength() + TrackStart();
    const core::CVector2& position = m_Thumb->GetPosition();
    if (m_Vertical)
        m_Thumb->SetPosition(position.X, along);
    else
        m_Thumb->SetPosition(along, position.Y);
}

// Once the breadth is not zero it stays fixed, and just the length follows the request: a vertical
// bar of 16 by 200 asked for 50 by 300 becomes 16 by 300. The thumb is refitted because the track
// may have changed with it.
void CScrollWidget::SetSize(float width, float height)
{
    const core::CVector2& size = GetSize();
    if (m_Vertical && size.X != 0.0f)
        width = size.X;
    else if (!m_Vertical && size.Y != 0.0f)
        height = size.Y;
    CValueWidget::SetSize(width, height);
    ResizeThumb();
}

// Along the axis the buttons are added to the longer of thumb and track: 16 and 16 with a thumb of
// 10 and a track of 32 make 64. Across it the broadest of buttons and track counts, and the
// thumb's breadth is left out.
core::CVector2 CScrollWidget::GetContentSize() const
{
    const core::CVector2 top = m_TopButton->GetContentSize();
    const core::CVector2 bottom = m_BottomButton->GetContentSize();
    const core::CVector2 thumb = m_Thumb->GetContentSize();
    const graphics::CImage::CSize track = graphics::CImage::GetSize(m_Back->GetImage());
    const auto trackWidth = static_cast<float>(track.m_Width);
    const auto trackHeight = static_cast<float>(track.m_Height);
    if (m_Vertical)
        return {std::max({top.X, bottom.X, trackWidth}), top.Y + std::max(thumb.Y, trackHeight) + bottom.Y};
    return {top.X + std::max(thumb.X, trackWidth) + bottom.X, std::max({top.Y, bottom.Y, trackHeight})};
}

bool CScrollWidget::IsTrackPoint(const Point& point) const
{
    // Tests the upright box around the four corners, so a rotated track answers to its whole
    // bounding box.
    const std::array<core::CVector2, 4> corners = m_Back->GetCorners();
    const auto [minX, maxX] = std::minmax({corners[0].X, corners[1].X, corners[2].X, corners[3].X});
    const auto [minY, maxY] = std::minmax({corners[0].Y, corners[1].Y, corners[2].Y, corners[3].Y});
    const auto x = static_cast<float>(point.m_X);
    const auto y = static_cast<float>(point.m_Y);
    // A point on the edge is outside.
    return minX < x && x < maxX && minY < y && y < maxY;
}

bool CScrollWidget::OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener)
{
    // Noted before the base call, which may press the thumb; comparing the two states shows
    // whether this very press grabbed it.
    const bool thumbWasPressed = IsPressed(m_Thumb);
    if (CValueWidget::OnMouseDown(point, button, modifiers, listener))
    {
        if (!thumbWasPressed && IsPressed(m_Thumb))
        {
            PlayGuiSound(m_SoundOnDragAndDrop);
            // Keeps the distance from the thumb's start to the pointer, so the thumb does not jump
            // when the drag begins.
            m_GrabOffset = Along(point) - Along(m_Thumb->GetPosition());
        }
        return true;
    }
    // No child took the press, so on the bare track it moves the value by one page towards the
    // pointer.
    if (!IsTrackPoint(point))
        return false;
    PlayGuiSound(m_SoundOnSetValue);
    const bool beforeThumb = Along(point) < Along(m_Thumb->GetPosition());
    SetValue(m_Value + (beforeThumb ? -m_PageSize : m_PageSize));
    return true;
}

bool CScrollWidget::OnMouseMove(const Point& point, uint32_t modifiers, bool listener)
{
    CValueWidget::OnMouseMove(point, modifiers, listener);
    // This is how far the thumb can move. A travel near zero stops here, before it can become the
    // divisor below.
    const float travel = TrackLength() - ThumbLength();
    if (!IsPressed(m_Thumb) || std::fabs(travel) < kMinDragTravel)
        return false;
    // As the slider's: the drag follows the listeners' delivery of a move alone.
    if (listener)
        SetValue((Along(point) - m_GrabOffset - TrackStart()) * (m_MaxValue - m_PageSize) / travel);
    return true;
}

bool CScrollWidget::OnMouseUp(const Point& point, int button, uint32_t modifiers, bool listener)
{
    // The states are saved first because the base call releases the buttons; afterwards it would
    // be too late to tell which was held.
    const uint32_t thumb = m_Thumb->GetState();
    const uint32_t top = m_TopButton->GetState();
    const uint32_t bottom = m_BottomButton->GetState();
    if (!CValueWidget::OnMouseUp(point, button, modifiers, listener))
        return false;
    // True for a button that was pressed before the base call and no longer is.
    const auto released = [](uint32_t before, const misc::CPtr<CButtonWidget>& button)
    { return before == CButtonWidget::StatePressed && button->GetState() != before; };
    if (released(top, m_TopButton) || released(bottom, m_BottomButton))
    {
        PlayGuiSound(m_SoundOnButtonPress);
        // The top button steps back and the bottom one forward: from 10 with a step of 5, they
        // lead to 5 or 15, before clamping.
        SetValue(m_Value + (released(top, m_TopButton) ? -m_ButtonValue : m_ButtonValue));
    }
    else if (released(thumb, m_Thumb))
    {
        PlayGuiSound(m_SoundOnDragAndDrop);
    }
    return true;
}

bool CScrollWidget::OnMouseWheel(const Point& point, int notches, uint32_t modifiers, bool listener)
{
    // The base goes first, so a child that takes the wheel keeps the bar from moving.
    if (CValueWidget::OnMouseWheel(point, notches, modifiers, listener))
        return true;
    // A notch away from the user scrolls back.
    SetValue(m_Value - static_cast<float>(notches) * m_MouseWheelK);
    return true;
}

// The template gives the look, sounds and direction; the element gives the numbers. The old parts
// go first, so a repeated load does not pile up a second set.
void CScrollWidget::LoadFromXml(const core::CSettingsGroup& group, const core::CSettingsGroup& templates)
{
    RemoveParts();
    const core::CSettingsGroup& style = FindTemplate(templates, s_ScrollTemplate, group);
    m_SoundOnDragAndDrop = style.GetAttributeId(s_DragSoundKey);
    m_SoundOnButtonPress = style.GetAttributeId(s_ButtonSoundKey);
    m_SoundOnSetValue = style.GetAttributeId(s_SetValueSoundKey);
    // The direction must be known before Arrange, which lays the parts out by it.
    style.ReadBool(s_VerticalKey, m_Vertical);
    MakeParts(graphics::CImage(style.GetAttributeId(s_BackImageKey)),
              graphics::CImage(style.GetAttributeId(s_ThumbImageKey)),
              graphics::CImage(style.GetAttributeId(s_TopImageKey)),
              graphics::CImage(style.GetAttributeId(s_BottomImageKey)));
    Arrange();
    AddParts();

    // The order matters: the page is limited by the maximum, and the value by both, so a value set
    // earlier would be clamped to the old range.
    float range = 1.0f;
    group.ReadFloat(s_MaxValueKey, range);
    SetMaxValue(range);
    float page = 1.0f;
    group.ReadFloat(s_PageSizeKey, page);
    SetPageSize(page);
    float value = 0.0f;
    group.ReadFloat(s_ValueKey, value);
    SetValue(value);

    // Both steps start again from 1, so a reload does not carry over those of the previous one.
    m_MouseWheelK = 1.0f;
    group.ReadFloat(s_WheelKey, m_MouseWheelK);
    m_ButtonValue = 1.0f;
    group.ReadFloat(s_ButtonValueKey, m_ButtonValue);
    CValueWidget::LoadFromXml(group, templates);
}

void CScrollWidget::OnCloned(const CBaseWidget& source)
{
    const auto& scroll = static_cast<const CScrollWidget&>(source);
    // In the order the parts were made, which is the order they are drawn.
    m_Back = FindOrClonePart(BackId, scroll.m_Back);
    m_Thumb = FindOrClonePart(ThumbId, scroll.m_Thumb);
    m_TopButton = FindOrClonePart(TopId, scroll.m_TopButton);
    m_BottomButton = FindOrClonePart(BottomId, scroll.m_BottomButton);
}

// A failing part stops the collection before the sounds and the base's ids are added.
res::Result CScrollWidget::CollectDependencies(std::vector<IdString>& out, const IdString& assetId)
{
    if (CollectPartDependencies(
            out, {m_Thumb.Get(), m_TopButton.Get(), m_BottomButton.Get(), m_Back.Get()}) != res::ResOk)
        return res::ResFailed;
    CollectSounds(out, {&m_SoundOnDragAndDrop, &m_SoundOnButtonPress, &m_SoundOnSetValue});
    return CValueWidget::CollectDependencies(out, assetId);
}

} // namespace vx::gui
