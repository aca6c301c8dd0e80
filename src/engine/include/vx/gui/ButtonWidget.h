#pragma once

#include "vx/core/Color.h"
#include "vx/core/TimerHandle.h"
#include "vx/graphics/Image.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/LabelWidget.h"
#include "vx/gui/PushBehaviour.h"
#include "vx/gui/Widget.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vx::gui
{

// The push button: four looks (normal, over, pressed, disabled) cut from one image strip, an optional
// label with a colour per look, a timed cross-fade between two looks, sounds, and the named events
// "overed", "lost_over" and "pressed". A press needs the button pressed and released inside without
// having moved in between.
//
// The logical state (m_State) follows the pointer; the visual pair (A, B) is what is drawn: over the fade
// time A fades in over B (timer speed +1) or out again (speed -1).
class CButtonWidget : public CWidget
{
public:
    using enum CPushBehaviour::State;

    static constexpr std::string_view DefaultStatesMask = "nopd";
    static constexpr size_t MaxStatesMask = 24;
    // Moves, releases, the first value gesture and drags are heard anywhere.
    static constexpr uint32_t ListenedEvents =
        EventMouseMove | EventMouseUp | EventPointValueGestureA | EventDrag;

    static const IdString& StateImageId(uint32_t state);
    static const IdString LabelId;

    // The registry's button: no image, no label, no id.
    CButtonWidget();
    // The strip (a button as wide as one of four frames and as high as the strip, or as its label when
    // that is larger), the label or null.
    CButtonWidget(const graphics::CImage& image, const misc::CPtr<CLabelWidget>& label, const IdString& id,
                  uint32_t layer = 0, uint32_t eventMask = 0);
    ~CButtonWidget() override;

    // Cuts the strip into one image per state; false, changing nothing, without a texture.
    bool SetImage(const graphics::CImage& image);
    void SetVisualStates(uint32_t a, uint32_t b);
    // The disabled look and reactions; the widget flag FlagDisabled is a separate matter.
    void SetDisabled(bool disabled);
    // Which state letters of "nopd" have a frame of their own. A mask without any of them would cut frames
    // of no width: it is logged and read as "nopd"; one longer than MaxStatesMask is cut (logged).
    void SetStatesMask(std::string_view mask);
    const std::string& GetStatesMask() const { return m_StatesMask; }
    uint32_t CountStates() const;
    bool HasState(uint32_t state) const;
    uint32_t GetState() const { return m_State; }
    uint32_t GetFadeTarget() const { return m_FadeTarget; }
    uint32_t GetFadeBase() const { return m_FadeBase; }
    const misc::CPtr<CImageWidget>& GetStateImage(uint32_t state) const { return m_StateImages[state]; }
    const misc::CPtr<CLabelWidget>& GetLabel() const { return m_Label; }
    core::CTimer& GetFadeTimer() const { return *m_FadeTimer; }

    void SetSize(float width, float height) override;
    core::CVector2 GetContentSize() const override;
    bool OnMouseMove(const Point& point, uint32_t modifiers, bool listener) override;
    bool OnMouseDown(const Point& point, int button, uint32_t modifiers, bool listener) override;
    bool OnMouseUp(const Point& point, int button, uint32_t modifiers, bool listener) override;
    // A press like OnMouseDown: the click before it pressed once, this one presses again.
    bool OnDoubleClick(const Point& point, uint32_t modifiers, bool listener) override;
    void LoadFromXml(const core::CSettingsGroup& group, const core::CSettingsGroup& templates) override;
    // The rectangle; with "use_alpha" also a pixel of the normal image that is not transparent.
    bool HitTest(const Point& point) const override;
    void OnUpdate() override;
    CWidget* Clone() const override { return new CButtonWidget(*this); }
    void OnCloned(const CBaseWidget& source) override;
    res::Result CollectDependencies(std::vector<IdString>& out, const IdString& assetId) override;

    // The press sound, then "pressed" on the parent; checks nothing, so owners may press from code.
    virtual void Press();

    std::array<core::CColor, StateCount> m_StateColors; // label colour per state
    float m_FadeTime = 0.0f;                            // ms; 0 switches at once
    int32_t m_TileStepX = 0;                            // the tiled middle spans whole steps; 0 is free
    int32_t m_TileStepY = 0;
    bool m_UseAlpha = false;
    bool m_UseTiling = true;
    CPushBehaviour m_Push;

protected:
    // The settings, with a fresh timer, resting in the normal state without parts until OnCloned.
    CButtonWidget(const CButtonWidget& other);

private:
    bool IsInside(const Point& point, bool listener) const { return listener ? HitTest(point) : true; }
    // The disabled state takes every event but a listener's one outside.
    bool TakesWhileDisabled(bool inside, bool listener) const { return !listener || inside; }
    void SetLabelColor(const core::CColor& color);
    void SetImageAlpha(uint32_t state, int16_t alpha);
    // The normal look over the over look, already faded in, as for a pointer that is elsewhere.
    void RestOnNormalLook();
    // Shows the images of the two states (which may be one) and hides the others.
    void ShowStateImages(uint32_t a, uint32_t b);
    bool IsOpaqueAt(const Point& point) const;

    uint32_t m_State = StateNormal;
    std::array<misc::CPtr<CImageWidget>, StateCount> m_StateImages;
    misc::CPtr<CLabelWidget> m_Label;
    core::CTimerHandle m_FadeTimer;
    uint32_t m_FadeTarget = StateNormal; // A: shown fully when the fade total reaches the fade time
    uint32_t m_FadeBase = StateOver;     // B: shown fully while the fade total is 0
    std::string m_StatesMask{DefaultStatesMask};
};

} // namespace vx::gui
