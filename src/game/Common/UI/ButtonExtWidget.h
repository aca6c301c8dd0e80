#pragma once

#include "Common/UI/BounceBackTween.h"
#include "Common/UI/BounceTween.h"
#include "Common/UI/NormalEffectConfig.h"
#include "Common/UI/NormalTween.h"
#include "Common/UI/ScaleEffectConfig.h"

#include "vx/core/Matrix3.h"
#include "vx/gui/ButtonWidget.h"

#include <memory>
#include <optional>

namespace game
{

// The engine's push button drawn mirrored, scaled, shrunk while pressed, and animated by tweens of the
// settings' "tween_effects": an idle breath, a bounce while pressed and one after the release. Tweens
// step by the game clock. A clone is a plain engine button.
class CButtonExtWidget : public vx::gui::CButtonWidget
{
public:
    // The engine button's attributes, then "press_scale", "scale", "flip", "normal_effect",
    // "mouse_down_effect" and "mouse_up_effect" (the last three name effects of "tween_effects").
    void LoadFromXml(const vx::core::CSettingsGroup& group, const vx::core::CSettingsGroup& templates) override;
    // A press stops the breath; only a button with a press bounce breathes again once released.
    bool OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener) override;
    // A release from the pressed state starts the release bounce.
    bool OnMouseUp(const Point& point, int button, uint32_t modifiers, bool listener) override;
    // The children in the transform of the button's look.
    void Render(vx::graphics::CRenderer& renderer) override;
    void OnUpdate() override;

private:
    // The transform the children are drawn in now, for the button's size.
    vx::core::CMatrix3 GetDrawTransform() const;
    void StartNormalEffect(bool withDelay);
    void UpdateNormalEffect(float dt);
    void UpdateMouseDownEffect(float dt);
    void UpdateMouseUpEffect(float dt);

    // The scaled form about the centre, mirrored left to right with m_Flip.
    vx::core::CMatrix3 Scaled(float kx, float ky) const;
    // Mirrored left to right with m_Flip, else unchanged.
    vx::core::CMatrix3 Unscaled() const;

    float m_PressScale = 1.0f;
    float m_Scale = 1.0f;
    bool m_Flip = false;
    std::optional<CNormalTween> m_NormalTween; // in place: a breathing button allocates nothing per breath
    std::unique_ptr<CNormalEffectConfig> m_NormalEffect;
    std::optional<CBounceTween> m_MouseDownTween;
    std::unique_ptr<CScaleEffectConfig> m_MouseDownEffect;
    std::optional<CBounceBackTween> m_MouseUpTween;
    std::unique_ptr<CScaleEffectConfig> m_MouseUpEffect;
};

} // namespace game
