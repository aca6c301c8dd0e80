#pragma once

#include "vx/gui/Widget.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Ptr.h"
#include "vx/misc/String.h"

#include <cstdint>
#include <string>

namespace game
{

class CLevelGoal;

// One goal in the head-up display's goals table, from the template "aim_column": the goal's picture, its
// target ("value") and current value ("current_value") and a white line under them while the goal is
// open. Once the goal is met the numbers give way to the clip "tick", played once, and the line goes; that
// look stays even when the value later drops. Values of 10000 and more are shown in thousands ("12k").
class CAimColumn : public vx::gui::CWidget
{
public:
    // The column of the goal, which must outlive it: the template loaded, the picture and both numbers
    // shown, the tick hidden.
    static vx::misc::CPtr<CAimColumn> Create(const CLevelGoal& goal);

    // The widget's attributes, then "line_x", "line_y" (floats) and "line_width" (an int); an empty value
    // reads as 0, an absent one keeps the field.
    void LoadFromXml(const vx::core::CSettingsGroup& group,
                     const vx::core::CSettingsGroup& templates) override;
    // The widget with its children, then the line while the goal is open.
    void Render(vx::graphics::CRenderer& renderer) override;
    // A met goal turns the column to its done look, once.
    void OnUpdate() override;
    CWidget* Clone() const override { return new CAimColumn(*this); }

    // The text of the child label of that name.
    void SetValue(int value, const vx::IdString& labelName);

    const CLevelGoal* m_Goal; // the level view's; not owned
    float m_LineX = 0.0f;
    float m_LineY = 0.0f;
    int32_t m_LineWidth = 0;
    bool m_Done = false;

protected:
    explicit CAimColumn(const CLevelGoal& goal) : m_Goal(&goal) {}

    // The number as the column shows it.
    virtual std::u16string FormatValue(int value) const;
    // The template loaded into the widget, the layout box arranged when there is one.
    void LoadTemplate(const vx::IdString& templateId);
    // Target and current value into their labels.
    void ShowValues();
    // Both numbers hidden, as a met goal shows.
    void HideValues();
    // The descendant of that name as a T; null, after the assertion of the text for a missing one or of
    // castText for one of another kind.
    template <typename T>
    T* FindPart(const vx::IdString& name, const char16_t* missingText, const char16_t* castText) const;
};

template <typename T>
T* CAimColumn::FindPart(const vx::IdString& name, const char16_t* missingText, const char16_t* castText) const
{
    const vx::misc::CPtr<vx::gui::CWidget> widget = FindChild(name, true);
    VX_ASSERT_MSG(widget, missingText);
    T* const typed = dynamic_cast<T*>(widget.Get());
    VX_ASSERT_MSG(!widget || typed, castText);
    return typed;
}

} // namespace game
