#pragma once

#include "vx/core/Matrix3.h"
#include "vx/graphics/ClipPolygon.h"
#include "vx/gui/ImageWidget.h"

#include <array>

namespace game
{

// The engine's image drawn mirrored, scaled, turned about its middle, limited in size, centred on its
// position and clipped to a rectangle. A clone is a plain engine image.
class CImageExtWidget : public vx::gui::CImageWidget
{
public:
    // The engine image's attributes, then "flip_h", "flip_v", "center", "scale", "angle" (degrees),
    // "max_width", "max_height" and "clip_rect" ("x;y;width;height" in the widget's coordinates).
    void LoadFromXml(const vx::core::CSettingsGroup& group, const vx::core::CSettingsGroup& templates) override;
    // Less half the size when centred, so that hits land on the image as drawn.
    vx::core::CVector2 GetAbsolutePosition(bool acrossWindows) const override;
    void Render(vx::graphics::CRenderer& renderer) override;

private:
    void LoadClipRect(const std::string& text);
    // About the middle of the fitted image: scaled, mirrored, turned; centred on the origin with m_Center.
    vx::core::CMatrix3 GetDrawTransform() const;

    bool m_FlipH = false;
    bool m_FlipV = false;
    bool m_Center = false;
    float m_Scale = 1.0f;
    float m_Angle = 0.0f;     // degrees, clockwise on the screen
    float m_MaxWidth = 0.0f;  // 0: no limit
    float m_MaxHeight = 0.0f; // 0: no limit
    std::array<vx::graphics::CClipPoint, 4> m_ClipQuad{};
    bool m_HasClip = false;
};

} // namespace game
