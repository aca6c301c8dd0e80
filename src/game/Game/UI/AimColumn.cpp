/*
 * Builds a goal's column from a template and switches it once from numbers to a tick. Create loads
 * the template first, because the picture, labels and tick are then looked up in it. OnUpdate
 * polls the goal's done flag, but the numbers change only through SetValue, so code that changes a
 * goal's value must also pass it on. The column's own m_Done remembers the switch and stops the
 * line in Render.
 */
#include "Game/UI/AimColumn.h"

#include "Common/UI/Widget.h"
#include "Game/levels/LevelGoal.h"
#include "Misc/GameTexts.h"

#include "vx/core/Color.h"
#include "vx/core/SettingsGroup.h"
#include "vx/graphics/Renderer.h"
#include "vx/gui/ClipWidget.h"
#include "vx/gui/ImageWidget.h"
#include "vx/gui/LabelWidget.h"
#include "vx/misc/Log.h"

#include <cmath>
#include <type_traits>

namespace game
{
namespace
{

const vx::IdString s_Template("aim_column");
const vx::IdString s_ImageId("image");
const vx::IdString s_ValueId("value");
const vx::IdString s_CurrentValueId("current_value");
const vx::IdString s_TickId("tick");
const vx::IdString s_LineXKey("line_x");
const vx::IdString s_LineYKey("line_y");
const vx::IdString s_LineWidthKey("line_width");

constexpr size_t s_MaxLabelChars = 255;

// A number attribute when present, an empty one reading as 0; a value that is no finite number keeps the
// field, with a line.
template <typename T>
void ReadLineNumber(const vx::core::CSettingsGroup& group, const vx::IdString& key, T& out)
{
    if (!group.FindAttribute(key))
        return;
    // Parsing goes into a copy, so a failed read cannot disturb the field. Only the float branch
    // needs the finite check, since an int cannot hold infinity or NaN.
    T value = out;
    bool read = false;
    if constexpr (std::is_same_v<T, float>)
        read = group.ReadFloat(key, value) && std::isfinite(value);
    else
        read = group.ReadInt(key, value);
    if (read)
    {
        out = value;
        return;
    }
    VX_LOG("gui", vx::misc::LogWarning, "Goal widget: \"%s\" value \"%s\" is not a finite number; %g is kept",
           key.CStr(), group.GetAttribute(key).c_str(), static_cast<double>(out));
}

} // namespace

vx::misc::CPtr<CAimColumn> CAimColumn::Create(const CLevelGoal& goal)
{
    const vx::misc::CPtr<CAimColumn> column(new CAimColumn(goal));
    column->LoadTemplate(s_Template);
    if (auto* image = column->FindPart<vx::gui::CImageWidget>(
            s_ImageId, u"widget", u"dynamic_cast<vx::gui::CImageWidget*>(__widget.get())"))
        image->SetImage(goal.m_Image);
    column->ShowValues();
    // No assertion here: a template without a tick is first reported when the goal is met.
    if (auto* tick = column->FindChild(s_TickId, true).Get())
        SetHidden(*tick, true);
    return column;
}

void CAimColumn::LoadFromXml(const vx::core::CSettingsGroup& group, const vx::core::CSettingsGroup& templates)
{
    vx::gui::CWidget::LoadFromXml(group, templates);
    ReadLineNumber(group, s_LineXKey, m_LineX);
    ReadLineNumber(group, s_LineYKey, m_LineY);
    ReadLineNumber(group, s_LineWidthKey, m_LineWidth);
}

void CAimColumn::Render(vx::graphics::CRenderer& renderer)
{
    vx::gui::CWidget::Render(renderer);
    // Drawn after the children, so it lies over them. With line_x 10 and line_width 40 it runs
    // from x 10 to 50.
    if (!m_Done)
        renderer.DrawLine({m_LineX, m_LineY}, {m_LineX + static_cast<float>(m_LineWidth), m_LineY},
                          vx::core::CColor(255, 255, 255, 255));
}

void CAimColumn::OnUpdate()
{
    if (m_Done || !m_Goal->m_Done)
        return;
    // Set before the tick is looked up, so a missing tick is reported once and not on each update,
    // and the numbers are still hidden.
    m_Done = true;
    if (auto* tick = FindPart<vx::gui::CClipWidget>(s_TickId, u"tick",
                                                    u"dynamic_cast<vx::gui::CClipWidget*>(__widget.get())"))
    {
        SetHidden(*tick, false);
        tick->Restart();
    }
    HideValues();
}

void CAimColumn::SetValue(int value, const vx::IdString& labelName)
{
    // An int gives at most 11 characters, so the cut matters only for an override of FormatValue
    // with longer text.
    if (auto* label = FindPart<vx::gui::CLabelWidget>(
            labelName, u"widget", u"dynamic_cast<vx::gui::CLabelWidget*>(__widget.get())"))
        label->SetText(FormatValue(value).substr(0, s_MaxLabelChars));
}

std::u16string CAimColumn::FormatValue(int value) const
{
    // The division drops the remainder: 9999 stays "9999", 10000 gives "10k" and 12999 gives
    // "12k". Negative values are shown in full.
    return value < 10000 ? ToWString(value) : ToWString(value / 1000) + u"k";
}

void CAimColumn::LoadTemplate(const vx::IdString& templateId)
{
    // A missing template is only logged; the column is still arranged and returned, which is why
    // the lookups of its parts test for null.
    if (!LoadFromTemplate(templateId))
        VX_LOG("gui", vx::misc::LogError, "The goal widget's template '%s' is missing", templateId.CStr());
    ArrangeWholeBox(*this);
}

void CAimColumn::ShowValues()
{
    SetValue(m_Goal->m_Target, s_ValueId);
    SetValue(m_Goal->m_Value, s_CurrentValueId);
}

void CAimColumn::HideValues()
{
    // Looked up without FindPart, so a label the template lacks is passed over silently.
    for (const vx::IdString* name : {&s_ValueId, &s_CurrentValueId})
        if (auto* label = FindChild(*name, true).Get())
            SetHidden(*label, true);
}

} // namespace game
