#pragma once

#include "vx/graphics/Image.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/Widget.h"

namespace vx::gui
{

// A horizontal bar: a frame over the whole widget and a fill revealed from the left up to a fraction of
// the width. The fill keeps the bar's full width and is clipped, so a part-filled bar shows the left part
// of the fill picture rather than a squeezed copy.
class CProgressBarWidget : public CWidget
{
public:
    static const IdString FrameId;
    static const IdString ProgressId;

    explicit CProgressBarWidget(const IdString& id = IdString());
    ~CProgressBarWidget() override;

    // Not clamped: beyond 1 the fill still ends at the bar's edge, below 0 nothing shows.
    void SetValue(float fraction);
    float GetValue() const { return m_Value; }
    // Both drawn tiled.
    void SetImages(const graphics::CImage& frame, const graphics::CImage& fill);
    // The fill widget as wide as the value's part of the bar, its picture as wide as the bar.
    void UpdateBar();
    const misc::CPtr<CImageWidget>& GetFrame() const { return m_FrameImage; }
    const misc::CPtr<CImageWidget>& GetFill() const { return m_ProgressImage; }

    void SetSize(float width, float height) override;
    // "frame" and "progress", the base attributes; without a size the bar takes the fill's.
    void LoadFromXml(const core::CSettingsGroup& group, const core::CSettingsGroup& templates) override;
    CWidget* Clone() const override { return new CProgressBarWidget(*this); }
    void OnCloned(const CBaseWidget& source) override;
    res::Result CollectDependencies(std::vector<IdString>& out, const IdString& assetId) override;

protected:
    // The value, without parts until OnCloned.
    CProgressBarWidget(const CProgressBarWidget& other);

private:
    misc::CPtr<CImageWidget> m_FrameImage;
    misc::CPtr<CImageWidget> m_ProgressImage;
    float m_Value = 0.0f;
};

} // namespace vx::gui
