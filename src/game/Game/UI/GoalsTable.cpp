/*
 * Fills and refreshes the goals list through widgets looked up by id on each call, so no widget
 * pointer is kept between calls. Fill adds one column per goal and writes the level number. Update
 * then walks those same columns and hands each one its goal's current value, so it has nothing to
 * refresh until Fill has run.
 */
#include "Game/UI/GoalsTable.h"

#include "Common/UI/ListBoxWidget.h"
#include "Common/UI/Window.h"
#include "Game/LevelGoals.h"
#include "Game/UI/AimColumn.h"
#include "Misc/GameTexts.h"

#include "vx/gui/LabelWidget.h"
#include "vx/misc/Assert.h"

namespace game
{
namespace
{

const vx::IdString s_TableId("aim_table");
const vx::IdString s_LevelNumberId("level_number_label");
const vx::IdString s_CurrentValueId("current_value");

} // namespace

CListBoxWidget* FindListBox(const vx::gui::CBaseWidget& root, const vx::IdString& name)
{
    const vx::misc::CPtr<vx::gui::CWidget> widget = root.FindChild(name, true);
    VX_ASSERT_MSG(widget, u"widget");
    auto* const list = dynamic_cast<CListBoxWidget*>(widget.Get());
    // A missing widget has already failed the check above, so this one fires only for a widget of
    // another kind.
    VX_ASSERT_MSG(!widget || list, u"dynamic_cast<CListBoxWidget *>(widget.get())");
    return list;
}

void CGoalsTable::Fill(const CLevelGoals& goals, int levelNumber)
{
    m_Window.HideWidget(s_TableId);
    if (CListBoxWidget* table = FindListBox(m_Window, s_TableId))
    {
        // Nothing is cleared first, so a second call would append every goal again.
        for (const CLevelGoal& goal : goals.Get())
            table->AddItem(CAimColumn::Create(goal));
    }
    const vx::misc::CPtr<vx::gui::CWidget> widget = m_Window.FindChild(s_LevelNumberId, true);
    VX_ASSERT_MSG(widget, u"label");
    auto* const label = dynamic_cast<vx::gui::CLabelWidget*>(widget.Get());
    VX_ASSERT_MSG(!widget || label, u"dynamic_cast<vx::gui::CLabelWidget*>(__widget.get())");
    if (label)
        label->SetText(ToWString(levelNumber));
    m_Window.ShowWidget(s_TableId);
}

void CGoalsTable::Update()
{
    CListBoxWidget* const table = FindListBox(m_Window, s_TableId);
    if (!table)
        return;
    for (const CListBoxWidget::ItemPtr& item : table->m_Items)
    {
        auto* const column = dynamic_cast<CAimColumn*>(item.Get());
        VX_ASSERT_MSG(column, u"dynamic_cast<CAimColumn *>((*it).get())");
        // The column carries its own goal, so Update needs no goals list and no matching by index.
        if (column)
            column->SetValue(column->m_Goal->m_Value, s_CurrentValueId);
    }
}

} // namespace game
