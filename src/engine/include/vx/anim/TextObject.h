#pragma once

#include "vx/anim/ClipObject.h"

#include <string>

namespace vx::graphics
{
class CFont;
class CTexture;
} // namespace vx::graphics

namespace vx::anim
{

// The clip object kind "text": one text drawn with a font into a text box that is mapped onto the
// object's quad, so keyframes move, turn, scale and tint it; a background image may be tiled behind it.
// A text longer than its authored box grows the box, and the quad with it, held at the side the text
// flags anchor.
class CTextObject final : public CClipObject
{
public:
    // Text flags: alignment in the box, resize anchors (QuadAnchor, Quad.h) and wrapping.
    static constexpr uint32_t AlignLeft = 0x1;
    static constexpr uint32_t AlignCentre = 0x2;
    static constexpr uint32_t AlignRight = 0x4;
    static constexpr uint32_t AlignTop = 0x8;
    static constexpr uint32_t AlignMiddle = 0x10;
    static constexpr uint32_t AlignBottom = 0x20;
    static constexpr uint32_t Wrap = 0x1000;
    // Centred both ways, anchored at the centre both ways, wrapped.
    static constexpr uint32_t DefaultTextFlags = 0x1492;
    // Flip flags.
    static constexpr uint32_t MirrorX = 0x1;
    static constexpr uint32_t MirrorY = 0x2;

    explicit CTextObject(core::CTimeSystem& time);
    CTextObject(const CTextObject& other) = default;

    // The font of the fonts factory; an id it does not know keeps the current font.
    void SetFont(const IdString& fontId);
    // The image tiled behind the box (null for none), which the graphics factory or another owner keeps
    // alive, and the colour it is drawn in.
    void SetBackground(graphics::CTexture* texture, const core::CColor& color);
    // UTF-8 with "$<number>" references to strings; the box is fitted to the expanded text.
    void SetText(std::string_view text);
    // With a current box of some size, the quad and every keypoint's quad are resized by the change
    // (the keypoints become the object's own); then the box is stored.
    void SetBounds(float x, float y, float width, float height);
    // Grows the box to the text measured in the font: wrapped texts in height only, others in both
    // directions; never below the authored size. The box then starts at (0, 0). Nothing without a font.
    void FitToText();

    // The flags the text renderer takes for the text flags.
    static uint32_t RendererFlags(uint32_t textFlags);

    const graphics::CFont* GetFont() const { return m_Font; }
    const std::u16string& GetText() const { return m_Text; }
    uint32_t GetTextFlags() const { return m_TextFlags; }
    const float* GetBounds() const { return m_Bounds; }
    const float* GetInsets() const { return m_Insets; }
    graphics::CTexture* GetBackground() const { return m_Background; }

    // The font's id and its own dependencies, then the sound points; a failing font answers ResFailed.
    res::Result CollectDependencies(std::vector<IdString>& out, const IdString& assetId) override;
    void Render(graphics::CRenderer& renderer) override;

    core::CVector2 GetPosition() const override { return m_Quad.position; }
    void SetPosition(const core::CVector2& position) override { m_Quad.position = position; }
    CCorners GetCorners() const override { return m_Quad.corners; }
    void SetCorners(const CCorners& corners) override { m_Quad.corners = corners; }
    // The quad takes the box's size, held at the anchored sides.
    void ResetCorners() override;
    float GetAngle() const override { return m_Quad.angle; }
    void SetAngle(float angle) override { m_Quad.angle = angle; }
    core::CColor GetColor() const override { return m_Color; }
    void SetColor(const core::CColor& color) override { m_Color = color; }
    bool GetAdditive() const override { return m_Additive; }
    void SetAdditive(bool additive) override { m_Additive = additive; }
    uint32_t GetFlags() const override { return m_FlipFlags; }
    void SetFlags(uint32_t flags) override { m_FlipFlags = flags; }
    uint32_t GetControlFlags() const override { return 0; }
    void SetControlFlags(uint32_t) override {}

    CQuad GetQuad() const override { return m_Quad; }
    // Font, flags, box, background, the base's values, then the text, which fits the box.
    void Attach(const CClipRecord& record, const LoadPathHelper& paths) override;
    std::string_view GetTypeName() const override { return "text"; }
    std::unique_ptr<CClipObject> Clone() const override;
    bool LoadTextures() override;

private:
    CQuad m_Quad;
    core::CColor m_Color;
    bool m_Additive = false;
    uint32_t m_FlipFlags = 0;
    graphics::CFont* m_Font = nullptr;       // the fonts factory's
    std::string m_TextId;                    // as authored
    std::u16string m_Text;                   // references expanded
    uint32_t m_TextFlags = DefaultTextFlags;
    float m_Bounds[4] = {};                  // x, y, w, h in the object's text space
    float m_Insets[4] = {5.0f, 5.0f, 5.0f, 5.0f}; // left, top, right, bottom
    graphics::CTexture* m_Background = nullptr;   // the graphics factory's
    core::CColor m_BackgroundColor;
};

} // namespace vx::anim
