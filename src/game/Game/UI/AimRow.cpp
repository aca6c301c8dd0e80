/*
 * Builds one goal's row from a template and switches it to its done look when the goal is met.
 * Create fills in the picture, the values and the name and hides the tick. OnUpdate then polls the
 * goal's flag and makes the switch once, with the row's own m_Done as the latch.
 */
#include "Game/UI/AimRow.h"

#include "Common/UI/Widget.h"
#include "Game/levels/LevelGoal.h"
#include "Misc/GameTexts.h"

#include "vx/gui/ImageWidget.h"
#include "vx/gui/LabelWidget.h"
#include "vx/res/factories/StringsFactory.h"

namespace game
{
namespace
{

const vx::IdString s_Template("aim_row");
const vx::IdString s_ImageId("image");
const vx::IdString s_ValueId("value");
const vx::IdString s_CurrentValueId("current_value");
const vx::IdString s_NameId("name");
const vx::IdString s_TickId("tick");

constexpr size_t s_MaxNameChars = 255;

} // namespace

vx::misc::CPtr<CAimRow> CAimRow::Create(const CLevelGoal& goal)
{
    const vx::misc::CPtr<CAimRow> row(new CAimRow(goal));
    row->LoadTemplate(s_Template);
    if (auto* image = row->FindPart<vx::gui::CImageWidget>(
            s_ImageId, u"image", u"dynamic_cast<vx::gui::CImageWidget*>(__widget.get())"))
    {
        image->SetImage(goal.m_Image);
        image->GetImage().Reset();
        image->FitImage();
    }
    // The name is a text of the game's tables: the target goes into its number, never through printf.
    row->ShowValues();
    // References are expanded first, so the target can also go into a text that a reference
    // brought in. The cut to 255 characters comes last and counts the inserted digits too.
    row->SetName(FormatNumberText(ExpandText(goal.m_Name), goal.m_Target).substr(0, s_MaxNameChars));
    if (auto* tick = row->FindChild(s_TickId, true).Get())
        SetHidden(*tick, true);
    ArrangeWholeBox(*row);
    return row;
}

void CAimRow::OnUpdate()
{
    if (m_Done || !m_Goal->m_Done)
        return;
    // Set before the tick is looked up, so a template without one is not searched again at every
    // update.
    m_Done = true;
    if (auto* tick =
            FindPart<vx::gui::CWidget>(s_TickId, u"tick", u"dynamic_cast<vx::gui::CWidget*>(__widget.get())"))
        SetHidden(*tick, false);
    HideValues();
}

void CAimRow::SetName(const std::u16string& text)
{
    if (auto* label = FindPart<vx::gui::CLabelWidget>(
            s_NameId, u"widget", u"dynamic_cast<vx::gui::CLabelWidget*>(__widget.get())"))
        label->SetText(text);
}

std::u16string CAimRow::ExpandText(const std::u16string& text)
{
    return g_StringsFactory ? g_StringsFactory->ExpandReferences(std::u16string_view(text)) : text;
}

std::u16string CAimRow::FormatValue(int value) const
{
    // No shortening of large values: 12500 is written with all five digits.
    return ToWString(value);
}

} // namespace game
