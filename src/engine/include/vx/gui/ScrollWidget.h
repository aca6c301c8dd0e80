#pragma once

#include "vx/graphics/Image.h"
#include "vx/gui/ButtonWidget.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/ValueWidget.h"

#include <cstdint>

namespace vx::gui
{

// The scroll bar: a track with a thumb button on it and a button at each end, vertical or horizontal. Its
// value runs over 0 ..= range - page; the thumb's length and position show page and value in proportion
// to the track. Dragging the thumb, clicking the track (one page), releasing an end button (one step) and
// the wheel change the value, each reported as "value_changed"; so is every value set by the owner. The
// buttons' own events pass through to the parent.
class CScrollWidget : public CValueWidget
{
public:
    static const IdString ThumbId;
    static const IdString TopId;
    static const IdString BottomId;
    static const IdString BackId;
    // Moves and releases are heard anywhere, so that a drag goes on and ends outside the bar.
    static constexpr uint32_t ListenedEvents = EventMouseMove | EventMouseUp;

    // The registry's bar: four empty images, no id.
    CScrollWidget();
    CScrollWidget(const graphics::CImage& back, const graphics::CImage& thumb, const graphics::CImage& top,
                  const graphics::CImage& bottom, const IdString& id);
    ~CScrollWidget() override;

    // Clamped into 0 ..= range - page; raises "value_changed" even when nothing changed.
    void SetValue(float value);
    // At least 1; the value scales with the range and the page shrinks to it. No event.
    void SetMaxValue(float range);
    // 1 ..= range. No event.
    void SetPageSize(float page);
    // The thumb's length along the axis, then its place.
    void ResizeThumb();
    void PlaceThumb();

    const misc::CPtr<CButtonWidget>& GetThumb() const { return m_Thumb; }
    const misc::CPtr<CButtonWidget>& GetTopButton() const { return m_TopButton; }
    const misc::CPtr<CButtonWidget>& GetBottomButton() const { return m_BottomButton; }
    const misc::CPtr<CImageWidget>& GetBack() const { return m_Back; }

    // A vertical bar keeps its width, a horizontal one its height, once it has one.
    void SetSize(float width, float height) override;
    core::CVector2 GetContentSize() const override;
    bool OnMouseMove(const Point& point, uint32_t modifiers, bool listener) override;
    bool OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener) override;
    bool OnMouseUp(const Point& point, int button, uint32_t modifiers, bool listener) override;
    bool OnMouseWheel(const Point& point, int notches, uint32_t modifiers, bool listener) override;
    void LoadFromXml(const core::CSettingsGroup& group, const core::CSettingsGroup& templates) override;
    CWidget* Clone() const override { return new CScrollWidget(*this); }
    void OnCloned(const CBaseWidget& source) override;
    res::Result CollectDependencies(std::vector<IdString>& out, const IdString& assetId) override;

    // Read by the owner, which sets the step and the wheel factor directly.
    float m_GrabOffset = 0.0f; // pointer minus thumb along the axis at the thumb's press
    float m_Value = 0.0f;
    float m_MaxValue = 1.0f; // the range, at least 1
    float m_PageSize = 1.0f; // 1 ..= range
    float m_ButtonValue = 1.0f;
    float m_MouseWheelK = 1.0f;
    bool m_Vertical = true;
    IdString m_SoundOnDragAndDrop; // the thumb's press and release
    IdString m_SoundOnButtonPress; // an end button's release
    IdString m_SoundOnSetValue;    // a click on the track

protected:
    // The settings without parts until OnCloned.
    CScrollWidget(const CScrollWidget& other);

private:
    // Coordinates along the axis and across it.
    float Along(const core::CVector2& v) const { return m_Vertical ? v.Y : v.X; }
    float Along(const Point& p) const { return static_cast<float>(m_Vertical ? p.m_Y : p.m_X); }
    float TrackStart() const;
    float TrackLength() const;
    float ThumbLength() const;
    float Clamp(float value) const;
    void MakeParts(const graphics::CImage& back, const graphics::CImage& thumb, const graphics::CImage& top,
                   const graphics::CImage& bottom);
    // Sizes the bar to its content and places the parts along the axis.
    void Arrange();
    void AddParts();
    void RemoveParts();
    bool IsTrackPoint(const Point& point) const;

    misc::CPtr<CButtonWidget> m_Thumb;
    misc::CPtr<CButtonWidget> m_TopButton;
    misc::CPtr<CButtonWidget> m_BottomButton;
    misc::CPtr<CImageWidget> m_Back;
};

} // namespace vx::gui
