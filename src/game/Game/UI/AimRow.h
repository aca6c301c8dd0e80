#pragma once

#include "Game/UI/AimColumn.h"

#include <string>

namespace game
{

// One goal in the goals dialog, from the template "aim_row": the goal's picture fitted to its image
// widget, its full name with the target in it ("name"), target and current value in full, and the line
// under them while the goal is open; a goal met while the dialog is open shows "tick" instead of the
// numbers.
class CAimRow final : public CAimColumn
{
public:
    static vx::misc::CPtr<CAimRow> Create(const CLevelGoal& goal);

    void OnUpdate() override;
    CWidget* Clone() const override { return new CAimRow(*this); }

    // The text of the child label "name".
    void SetName(const std::u16string& text);

    // A goal's text with its string references ("$<id>") expanded; as it is without the strings.
    static std::u16string ExpandText(const std::u16string& text);

private:
    explicit CAimRow(const CLevelGoal& goal) : CAimColumn(goal) {}

    std::u16string FormatValue(int value) const override;
};

} // namespace game
