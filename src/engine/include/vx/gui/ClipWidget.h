#pragma once

#include "vx/anim/Clip.h"
#include "vx/gui/Widget.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace vx::anim
{
class CClipObject;
}

namespace vx::gui
{

// An animation clip inside the widget's rectangle: sized to the clip's design size unless the size is
// fixed, advanced every frame, drawn with its design rectangle's top-left corner at the widget's origin and
// scaled to the widget. Owners play, stop and set the clip's time directly.
class CClipWidget : public CWidget
{
public:
    explicit CClipWidget(const IdString& id = IdString());
    // The clip is copied; the prefetch progress is not.
    CClipWidget(const CClipWidget& other);

    // The base's, then the clip gets the widget's size (0 x 0 while detached).
    void SetSize(float width, float height) override;
    // The clip's design size; (0, 0) with a fixed size.
    core::CVector2 GetContentSize() const override;
    // "clip", "autoplay", "fixed_size" and "use_alpha", then the content size and Reset, then the base's.
    void LoadFromXml(const core::CSettingsGroup& group, const core::CSettingsGroup& templates) override;
    // The rectangle; with use alpha also a drawn pixel of the clip at the point, scaled into the clip when
    // the widget's size differs from the design size.
    bool HitTest(const Point& point) const override;
    // An autoplay clip starts again from time 0 whenever the widget joins a tree.
    void SetParent(CBaseWidget* parent) override;
    // One clip object's textures a frame, nested clips' objects included; true once all were ready.
    bool LoadTextures() override;
    void Render(graphics::CRenderer& renderer) override;
    void OnUpdate() override { m_Clip.Update(); }
    CWidget* Clone() const override { return new CClipWidget(*this); }
    // A copy without autoplay shows its first frame, stopped; one with autoplay restarts when attached.
    void OnCloned(const CBaseWidget& source) override;
    // The clip's id and the clip's dependencies, then the base's.
    res::Result CollectDependencies(std::vector<IdString>& out, const IdString& assetId) override;

    // Autoplay: plays again from time 0; otherwise shows the first frame, stopped.
    virtual void Reset();
    // Plays the clip again from time 0.
    void Restart();

    anim::CClip m_Clip;
    bool m_Autoplay = true;
    bool m_FixedSize = false; // the size comes from the layout, not from the clip
    bool m_UseAlpha = false;

private:
    struct SPrefetch
    {
        std::vector<anim::CClipObject*> objects; // the clip's, which the widget holds while this lives
        size_t next = 0;
    };

    std::optional<SPrefetch> m_Prefetch;
};

} // namespace vx::gui
