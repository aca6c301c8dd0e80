/*
 * Draws text with a font and keeps the label's size or its font scale matched to that text.
 * Changes to text or justification go through FitText, which either grows the widget to its
 * content or, with auto scaling on, picks a scale that fits the text into the widget. The scale is
 * part of the widget's transform, so text is measured and drawn in unscaled units, and GetTextRect
 * divides the widget size by the scale. Measuring and drawing have to use the same rectangle and
 * wrapping, or the fit would not match what appears.
 */
#include "vx/gui/LabelWidget.h"

#include "vx/core/SettingsGroup.h"
#include "vx/graphics/Font.h"
#include "vx/graphics/MeasuringTextRender.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/Surface.h"
#include "vx/graphics/TextRender.h"
#include "vx/graphics/TextSize.h"
#include "vx/graphics/Texture.h"
#include "vx/gui/GuiTemplates.h"
#include "vx/misc/FloatToInt.h"
#include "vx/misc/Log.h"
#include "vx/misc/TextConversion.h"
#include "vx/res/factories/StringsFactory.h"

#include <algorithm>
#include <cmath>

namespace vx::gui
{
namespace
{

const IdString s_LabelTemplate("label_template");
const IdString s_UnderlineKey("label_underline");
const IdString s_TextKey("text");
const IdString s_MultiStringKey("multi_string_flag");
const IdString s_JustificationKey("justification");
const IdString s_FontScaleKey("label_font_scale");
const IdString s_AutoScaleKey("auto_scale");
const IdString s_AdaptiveMultiStringKey("adaptive_multi_string_flag");
const IdString s_ReferenceScaleKey("label_font_reference_scale");

std::u16string ExpandReferences(std::u16string_view text)
{
    return g_StringsFactory ? g_StringsFactory->ExpandReferences(text) : std::u16string(text);
}

// Pairs an XML word with a mode; `advanced` adds the search in RefineByArea to the same mode.
struct SAutoScaleWord
{
    std::string_view word;
    CLabelWidget::AutoScale mode;
    bool advanced;
};

constexpr SAutoScaleWord s_AutoScaleWords[] = {
    {"full", CLabelWidget::AutoScaleFull, false},
    {"major", CLabelWidget::AutoScaleMajor, false},
    {"minor", CLabelWidget::AutoScaleMinor, false},
    {"advanced-full", CLabelWidget::AutoScaleFull, true},
    {"advanced-major", CLabelWidget::AutoScaleMajor, true},
    {"advanced-minor", CLabelWidget::AutoScaleMinor, true},
};

int32_t Truncate(float value)
{
    return misc::SaturateToInt32(value, 0);
}

} // namespace

CLabelWidget::CLabelWidget()
{
    SetText(std::u16string());
}

CLabelWidget::CLabelWidget(graphics::CFont* font, const std::u16string& text, const IdString& id)
    : CWidget(id), m_Font(font)
{
    SetText(text);
}

// Stores the text without fitting it, so that LoadFromXml can read the remaining settings first
// and fit once. The blank flag is cached here for IsWrapped and counts only the ordinary space, so
// text must not be changed by another route.
void CLabelWidget::AssignText(std::u16string text)
{
    m_Text = std::move(text);
    m_HasBlank = m_Text.find(u' ') != std::u16string::npos;
}

void CLabelWidget::SetText(const std::u16string& text)
{
    AssignText(ExpandReferences(text));
    FitText();
}

void CLabelWidget::SetJustification(int h, int v)
{
    // -1, 0 and 1 mean left, centre and right, and likewise top, middle and bottom below; another
    // value sets no flag for that axis.
    m_TextFlags = h == -1 ? TextLeft : h == 0 ? TextCenter : h == 1 ? TextRight : 0;
    m_TextFlags |= v == -1 ? TextTop : v == 0 ? TextMiddle : v == 1 ? TextBottom : 0;
    FitText();
}

// Words are found anywhere in the string. "center" counts for each axis that has no word of its
// own: "left center" gives left and middle, while "center" alone centres both ways.
uint32_t CLabelWidget::ParseJustification(std::string_view text)
{
    const auto has = [&](std::string_view word) { return text.find(word) != std::string_view::npos; };
    uint32_t flags = has("left") ? TextLeft : has("right") ? TextRight : has("center") ? TextCenter : 0;
    flags |= has("top") ? TextTop : has("bottom") ? TextBottom : has("center") ? TextMiddle : 0;
    return flags;
}

void CLabelWidget::SetFontScale(float scale)
{
    scale = std::clamp(scale, MinFontScale, MaxFontScale);
    core::CMatrix3 transform = m_Transform;
    // Divides the old scale out of the transform before putting the new one in, so repeated calls
    // do not pile up: an entry of 2 at scale 2 becomes 2 * 0.5 * 0.5 = 0.5 for a new scale of 0.5.
    // This relies on m_FontScale being non-zero and matching what the transform holds.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 2; ++column)
            transform.m[row * 3 + column] = transform.m[row * 3 + column] * (1.0f / m_FontScale) * scale;
    SetTransform(transform);
    // Updated last, since the loop above still needs the old value.
    m_FontScale = scale;
}

bool CLabelWidget::IsWrapped() const
{
    // In adaptive mode, text without a space stays on one line even if multi-line is on.
    return m_AdaptiveMultiString ? m_MultiString && m_HasBlank : m_MultiString;
}

// The transform enlarges the text later, so the room is given in unscaled units: a 200 wide label
// at scale 2 with insets of 10 on both sides leaves 200 / 2 - 20 = 80.
graphics::CTextRect CLabelWidget::GetTextRect(float scale) const
{
    const core::CVector2& size = GetSize();
    const CInsets& insets = m_Insets;
    const float inverse = 1.0f / scale;
    return {Truncate(insets.m_Left), Truncate(insets.m_Top),
            Truncate(size.X * inverse - insets.m_Right - insets.m_Left),
            Truncate(size.Y * inverse - insets.m_Bottom - insets.m_Top)};
}

core::CVector2 CLabelWidget::GetAvailableSize() const
{
    const core::CVector2& size = GetSize();
    return {size.X - (m_Insets.m_Right + m_Insets.m_Left), size.Y - (m_Insets.m_Top + m_Insets.m_Bottom)};
}

// Returns unscaled units, so callers multiply by the scale. Wrapped text reports the full width of
// its rectangle and, as height, the bottom edge of the last character. Without a font the result
// is default-constructed.
core::CVector2 CLabelWidget::MeasureText(float scale) const
{
    if (!m_Font)
        return {};
    const graphics::CTextRect rect = GetTextRect(scale);
    const auto length = static_cast<uint32_t>(m_Text.size());
    if (!IsWrapped())
    {
        graphics::CTextSize size;
        graphics::MeasuringTextRender().GetTextSize(*m_Font, m_Text.c_str(), length, rect, m_TextFlags, size);
        return {static_cast<float>(size.width), static_cast<float>(size.height)};
    }
    graphics::CTextRect last;
    graphics::MeasuringTextRender().GetCharRect(*m_Font, m_Text.c_str(), length, rect, m_TextFlags | TextWordWrap,
                                      length ? static_cast<int32_t>(length) - 1 : 0, last);
    return {static_cast<float>(rect.width), static_cast<float>(last.y + last.height)};
}

core::CVector2 CLabelWidget::GetContentSize() const
{
    const core::CVector2 text = MeasureText(m_FontScale);
    // Converts the measured text back to widget units: 50 wide at scale 2 with insets of 5 left
    // and right gives 110.
    return {m_FontScale * text.X + m_Insets.m_Left + m_Insets.m_Right,
            m_FontScale * text.Y + m_Insets.m_Top + m_Insets.m_Bottom};
}

// With `exact` off the label can only grow, and each axis is decided separately.
void CLabelWidget::ResizeToContent(bool exact)
{
    core::CVector2 content = GetContentSize();
    if (!exact)
    {
        const core::CVector2& size = GetSize();
        content = {std::max(content.X, size.X), std::max(content.Y, size.Y)};
    }
    SetSize(content.X, content.Y);
}

// Compares the room with the text's size at the reference scale. For 200x50 of room and 100x20 of
// text the ratios are 2 and 2.5: unwrapped text gets 2, wrapped text 2.5. If either ratio is below
// 1, wrapped text takes the smaller one as well.
float CLabelWidget::FindFitScale(const core::CVector2& available) const
{
    const core::CVector2 natural = MeasureText(m_ReferenceScale);
    const float rx = available.X / natural.X;
    const float ry = available.Y / natural.Y;
    // Wrapped text fills its width whatever the scale, so its height decides; unwrapped text must fit
    // both ways.
    const float scale = rx >= 1.0f && ry >= 1.0f && IsWrapped() ? std::max(rx, ry) : std::min(rx, ry);
    if (m_AdvancedAutoScale && IsWrapped() && std::fabs(1.0f - scale) >= 0.00001f)
        return RefineByArea(scale, available);
    return scale;
}

// Wrapping changes with the scale, so a ratio from one measurement is only an estimate. This tries
// further scales in small steps, measures the text anew at each and keeps the one that leaves the
// least unused area.
float CLabelWidget::RefineByArea(float scale, const core::CVector2& available) const
{
    // One hundredth of the distance from 1. A scale of 1.5 gives steps of 0.005 from 1.005 up to
    // 1.5; a scale of 0.5 gives the same steps from 0.505 up to 1.
    const auto step = static_cast<float>(std::fabs((1.0 - scale) * 0.01));
    const float area = available.X * available.Y;
    const core::CVector2 first = MeasureText(scale);
    float best = scale;
    float remainder = area - (first.Y * scale) * (first.X * scale);
    if (scale > 1.0f)
        remainder = -remainder;
    if (remainder < 0.0f)
        VX_LOG("vx", misc::LogInfo, "best_dsqr =%f", static_cast<double>(remainder));
    const float end = scale >= 1.0f ? scale : 1.0f;
    for (float current = std::min(scale + step, 1.0f + step); end > current; current += step)
    {
        const core::CVector2 measured = MeasureText(current);
        const float left = area - (current * measured.X) * (measured.Y * current);
        // The first candidate whose text needs more than the available area ends the search.
        if (left < 0.0f)
            break;
        if (remainder > left)
        {
            best = current;
            remainder = left;
        }
    }
    return best;
}

void CLabelWidget::FitText()
{
    const core::CVector2 available = GetAvailableSize();
    if (available.X <= 0.0f || available.Y <= 0.0f)
    {
        // Without room there is nothing to scale to, so the label grows to its content instead.
        // The mode itself is cleared, so later calls also take the path without auto scaling until
        // a mode is set again.
        m_AutoScale = AutoScaleNone;
        ResizeToContent(false);
        return;
    }
    if (m_AutoScale == AutoScaleNone)
    {
        ResizeToContent(false);
        SetFontScale(m_FontScale);
        return;
    }
    const float scale = FindFitScale(available);
    // Minor never goes above the reference scale and Major never below it. With a reference of 1
    // and a fit of 2.5, Full and Major use 2.5 and Minor stays at 1; SetFontScale then applies the
    // overall limits.
    switch (m_AutoScale)
    {
    case AutoScaleFull:
        SetFontScale(scale);
        break;
    case AutoScaleMinor:
        SetFontScale(std::min(scale, m_ReferenceScale));
        break;
    case AutoScaleMajor:
        SetFontScale(std::max(scale, m_ReferenceScale));
        break;
    case AutoScaleNone:
        break;
    }
}

// The order matters: the font, text, flags and scale settings all feed the measurement, so FitText
// runs once, after everything has been read.
void CLabelWidget::LoadFromXml(const core::CSettingsGroup& group, const core::CSettingsGroup& templates)
{
    const core::CSettingsGroup& label = FindTemplate(templates, s_LabelTemplate, group);
    m_Font = ReadFont(label);
    label.ReadBool(s_UnderlineKey, m_Underline);
    AssignText(g_StringsFactory ? g_StringsFactory->ExpandReferences(std::string_view(group.GetString(s_TextKey)))
                                : misc::Utf8ToWide(group.GetString(s_TextKey)));
    group.ReadBool(s_MultiStringKey, m_MultiString);
    m_TextFlags = ParseJustification(group.GetString(s_JustificationKey));
    CWidget::LoadFromXml(group, templates);
    LoadFontScale(label);
    // The template is read first and the element second, so a scale on the element replaces the
    // template's.
    LoadFontScale(group);
    LoadAutoScale(label);
    LoadAutoScale(group);
    FitText();
}

void CLabelWidget::LoadFontScale(const core::CSettingsGroup& group)
{
    if (group.GetString(s_FontScaleKey).empty())
        return;
    float scale = 0.0f;
    // Zero, negative and tiny scales are ignored, and the scale set before stays in force.
    if (group.ReadFloat(s_FontScaleKey, scale) && scale > 0.001f)
        SetFontScale(scale);
}

void CLabelWidget::LoadAutoScale(const core::CSettingsGroup& group)
{
    const std::string& word = group.GetString(s_AutoScaleKey);
    // Cleared before the lookup, so a missing or unknown word means no auto scaling.
    m_AutoScale = AutoScaleNone;
    m_AdvancedAutoScale = false;
    for (const SAutoScaleWord& entry : s_AutoScaleWords)
    {
        if (entry.word == word)
        {
            m_AutoScale = entry.mode;
            m_AdvancedAutoScale = entry.advanced;
        }
    }
    group.ReadBool(s_AdaptiveMultiStringKey, m_AdaptiveMultiString);
    group.ReadFloat(s_ReferenceScaleKey, m_ReferenceScale);
}

bool CLabelWidget::LoadTextures()
{
    graphics::CTexture* texture = m_Font ? m_Font->GetTexture() : nullptr;
    if (texture && texture->m_Surface)
        texture->m_Surface->GetD3DTexture();
    return true;
}

void CLabelWidget::Render(graphics::CRenderer& renderer)
{
    if (m_Font)
    {
        // Wrapping is decided by IsWrapped, as in MeasureText, so lines break where they were
        // measured.
        const uint32_t flags = m_TextFlags | (m_Underline ? TextUnderline : 0) | (IsWrapped() ? TextWordWrap : 0);
        const core::CColor none(0, 0, 0, 0);
        renderer.GetTextRender().DrawText(renderer, renderer.GetContext(), *m_Font, m_Text.c_str(),
                                          static_cast<uint32_t>(m_Text.size()), GetTextRect(m_FontScale), flags,
                                          core::CColor(255, 255, 255, 255), none, none, none, -1, -1);
    }
    CBaseWidget::Render(renderer);
}

// Adds the font's own id, if it has one, and then what the font itself depends on, before the base
// adds its share. If the font fails, the base is not asked and `out` keeps what was already added.
res::Result CLabelWidget::CollectDependencies(std::vector<IdString>& out, const IdString& assetId)
{
    if (m_Font)
    {
        if (!m_Font->m_Id.IsEmpty())
            out.push_back(m_Font->m_Id);
        if (m_Font->CollectDependencies(out, IdString()) != res::ResOk)
            return res::ResFailed;
    }
    return CBaseWidget::CollectDependencies(out, assetId);
}

} // namespace vx::gui
