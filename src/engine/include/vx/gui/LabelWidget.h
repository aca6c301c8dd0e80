#pragma once

#include "vx/graphics/TextRect.h"
#include "vx/gui/Widget.h"

#include <cstdint>
#include <string>

namespace vx::graphics
{
class CFont;
}

namespace vx::gui
{

// One wide text in one font, aligned by the text renderer's flags, optionally wrapped and underlined, and
// drawn at a uniform font scale carried by the widget's transform. After each change of text,
// justification or settings the label fits its text: it picks the scale that fills, shrinks into or grows
// into the room between its insets, or, without fitting, grows the widget to the text.
class CLabelWidget : public CWidget
{
public:
    enum AutoScale
    {
        AutoScaleNone = 0,
        AutoScaleFull = 1,  // the scale that fits
        AutoScaleMinor = 2, // that scale, never above the reference scale
        AutoScaleMajor = 3, // that scale, never below the reference scale
    };

    static constexpr uint32_t TextLeft = 0x20;
    static constexpr uint32_t TextCenter = 0x40;
    static constexpr uint32_t TextRight = 0x80;
    static constexpr uint32_t TextTop = 0x100;
    static constexpr uint32_t TextMiddle = 0x200;
    static constexpr uint32_t TextBottom = 0x400;
    static constexpr uint32_t TextWordWrap = 0x8;
    static constexpr uint32_t TextUnderline = 0x1000;

    static constexpr float MinFontScale = 0.1f;
    static constexpr float MaxFontScale = 100.0f;

    CLabelWidget();
    // The font is borrowed and may be null (nothing is drawn or measured).
    CLabelWidget(graphics::CFont* font, const std::u16string& text, const IdString& id);
    CLabelWidget(const CLabelWidget& other) = default;

    // String-table references ("$9001") are expanded; then the text is fitted.
    void SetText(const std::u16string& text);
    const std::u16string& GetText() const { return m_Text; }
    // h: -1 left, 0 centre, 1 right; v: -1 top, 0 middle, 1 bottom; other values set no flag. Fits.
    void SetJustification(int h, int v);
    // Clamped to MinFontScale ..= MaxFontScale; rescales the transform's first two columns. Does not fit.
    void SetFontScale(float scale);
    float GetFontScale() const { return m_FontScale; }

    // The layout rectangle at a scale: the size divided by the scale, less the insets (not divided).
    graphics::CTextRect GetTextRect(float scale) const;
    // The size less the insets.
    core::CVector2 GetAvailableSize() const;
    // The laid-out text at a scale, in layout units; (0, 0) without a font.
    core::CVector2 MeasureText(float scale) const;
    // Grows to the content; exact also shrinks to it.
    void ResizeToContent(bool exact);
    // Applies the fitting mode. A label without room drops its mode for good and grows to its text.
    void FitText();
    // Word wrap is on: wanted, and with the adaptive switch only for texts with a blank.
    bool IsWrapped() const;

    core::CVector2 GetContentSize() const override;
    // The "label_template" keys, then the element's; see the loader.
    void LoadFromXml(const core::CSettingsGroup& group, const core::CSettingsGroup& templates) override;
    bool LoadTextures() override;
    void Render(graphics::CRenderer& renderer) override;
    CWidget* Clone() const override { return new CLabelWidget(*this); }
    res::Result CollectDependencies(std::vector<IdString>& out, const IdString& assetId) override;

    // The flags of a "justification" text: left, else right, else centre; then top, else bottom, else
    // centre.
    static uint32_t ParseJustification(std::string_view text);

    std::u16string m_Text;
    graphics::CFont* m_Font = nullptr; // not a holder
    uint32_t m_TextFlags = 0;
    float m_FontScale = 1.0f;
    float m_ReferenceScale = 1.0f; // the scale the text is measured at for fitting
    bool m_MultiString = false;
    bool m_Underline = false;
    AutoScale m_AutoScale = AutoScaleNone;
    bool m_AdvancedAutoScale = false; // wrapped text is refined by its laid-out area
    bool m_AdaptiveMultiString = false;
    bool m_HasBlank = false;
    core::CColor m_SecondColor; // the tool-tip's background text colour

private:
    void AssignText(std::u16string text);
    // The scale of FitText's ratios before the mode is applied.
    float FindFitScale(const core::CVector2& available) const;
    float RefineByArea(float scale, const core::CVector2& available) const;
    void LoadAutoScale(const core::CSettingsGroup& group);
    // A "label_font_scale" above 0.001 is applied; smaller and empty values are ignored.
    void LoadFontScale(const core::CSettingsGroup& group);
};

} // namespace vx::gui
