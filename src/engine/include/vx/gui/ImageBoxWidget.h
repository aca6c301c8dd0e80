#pragma once

#include "vx/graphics/Image.h"
#include "vx/gui/Widget.h"

namespace vx::gui
{

// A framed container: its children are laid out inside its insets and a frame picture is drawn over them
// across the whole widget, tiled (the outer thirds of the picture keep their size, the middle third
// repeats). In the hit-tested delivery it swallows pointer moves, wheel turns and presses on its area; a
// press raises "on_mouse_down" on its parent.
class CImageBoxWidget : public CWidget
{
public:
    // The widget takes the frame picture's size.
    explicit CImageBoxWidget(const IdString& frameImageId = IdString(), const IdString& id = IdString());
    CImageBoxWidget(const CImageBoxWidget& other) = default;

    // The frame always covers the widget.
    void SetSize(float width, float height) override;
    bool OnMouseMove(const Point& point, uint32_t modifiers, bool listener) override;
    // Offers the press to no child.
    bool OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener) override;
    bool OnMouseWheel(const Point& point, int notches, uint32_t modifiers, bool listener) override;
    // The template's "insets", "frame_image", then the base's. A side of 0 takes the picture's.
    void LoadFromXml(const core::CSettingsGroup& group, const core::CSettingsGroup& templates) override;
    bool LoadTextures() override;
    // The children, then the frame over them.
    void Render(graphics::CRenderer& renderer) override;
    CWidget* Clone() const override { return new CImageBoxWidget(*this); }
    res::Result CollectDependencies(std::vector<IdString>& out, const IdString& assetId) override;

    const graphics::CImage& GetFrame() const { return m_Image; }

private:
    // The picture of the image asset, tiled and covering the widget.
    void SetFrame(const IdString& imageId);
    void PlaceFrame();

    graphics::CImage m_Image;
};

} // namespace vx::gui
