#pragma once

#include "vx/graphics/FloatRect.h"
#include "vx/graphics/Image.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/ValueWidget.h"

#include <algorithm>
#include <cstdint>

namespace vx::gui
{

// A horizontal slider: a track and a thumb dragged or clicked along it. The value runs from 0 to 1; the
// thumb's left edge runs from the left inset to the width less the right inset and the thumb. Every
// change made with the pointer is reported as "value_changed", and each press and the release that ends a
// drag play the slider's sound. The widget's height is always its content height.
class CSliderWidget : public CValueWidget
{
public:
    static const IdString ThumbId;
    static const IdString TrackId;
    // Moves and releases are heard anywhere, so that a drag goes on and ends outside the slider.
    static constexpr uint32_t ListenedEvents = EventMouseMove | EventMouseUp;

    // The registry's slider: two empty images, no id.
    CSliderWidget();
    CSliderWidget(const graphics::CImage& track, const graphics::CImage& thumb, const IdString& id);
    ~CSliderWidget() override;

    // Clamped to 0 ..= 1; no event.
    void SetValue(float value)
    {
        m_Value = std::clamp(value, 0.0f, 1.0f);
        UpdateThumb();
    }
    float GetValue() const { return m_Value; }
    bool IsDragging() const { return m_Dragging; }
    // The thumb's left edge at its travel's fraction; its height stays.
    void UpdateThumb();
    // The thumb's centre to a local x, then "value_changed" even when the value did not change.
    void SetValueFromX(float x);
    // In the slider's coordinates.
    graphics::CFloatRect GetThumbRect() const;
    const misc::CPtr<CImageWidget>& GetThumb() const { return m_Thumb; }
    const misc::CPtr<CImageWidget>& GetTrack() const { return m_Track; }

    // The requested height is ignored: the slider keeps its content height.
    void SetSize(float width, float height) override;
    core::CVector2 GetContentSize() const override;
    bool OnMouseMove(const Point& point, uint32_t modifiers, bool listener) override;
    // Any button: on the thumb a drag starts, on the track the thumb jumps to the point.
    bool OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener) override;
    bool OnMouseUp(const Point& point, int button, uint32_t modifiers, bool listener) override;
    void LoadFromXml(const core::CSettingsGroup& group, const core::CSettingsGroup& templates) override;
    CWidget* Clone() const override { return new CSliderWidget(*this); }
    void OnCloned(const CBaseWidget& source) override;
    res::Result CollectDependencies(std::vector<IdString>& out, const IdString& assetId) override;

    IdString m_Sound; // every press and the release that ends a drag

protected:
    // The value and the sound, without parts until OnCloned.
    CSliderWidget(const CSliderWidget& other);

private:
    // The travel of the thumb's left edge.
    float Travel() const;
    // Replaces the parts by new ones from the images, sizes the slider to the track and centres both.
    void SetParts(const graphics::CImage& track, const graphics::CImage& thumb);

    float m_Value = 0.0f;
    misc::CPtr<CImageWidget> m_Thumb;
    misc::CPtr<CImageWidget> m_Track;
    bool m_Dragging = false;
};

} // namespace vx::gui
