#pragma once

#include "Core/Events/GameEvent.h"

#include "vx/core/Vector2.h"
#include "vx/misc/String.h"

#include <memory>
#include <string>
#include <vector>

namespace vx::core
{
class CSettingsGroup;
}

namespace game
{

class CTutorialStepState;

// One hint of the scripted tutorial: the window it is shown in, what it points at and says, the conditions
// under which it may be shown and the complete actions that finish it. It counts the event records its
// tutorial offers it and reports its own completion through the hub.
class CTutorialStep
{
public:
    using Triggers = std::vector<std::shared_ptr<CGameEvent>>;

    // The most trigger states of each list a saved step may hold.
    static constexpr size_t m_MaxConditions = 10;
    static constexpr size_t m_MaxActions = 10;

    // A step element of the group "tutorial": its attributes, "conditions" and "complete_actions". A null
    // element, or a missing list, is reported; what was read before stays.
    void Load(const vx::core::CSettingsGroup* settings);

    // True once complete. The first call after a complete action reached its quantity completes the step and
    // raises TutorialStepCompleted, once.
    bool IsComplete();
    // Completes the step without the hub hearing of it (the hint window's buttons).
    void SetComplete() { m_Complete = true; }
    // Every condition reached its quantity; true without conditions.
    bool AreConditionsMet() const;
    // Offers a record to every condition and to the actions still short of their quantity, then raises
    // TutorialStepUpdated; true when any count moved.
    bool Feed(const CGameEvent& record);
    // The first live target of the first condition that holds one, plus that condition's offset; "pos" when
    // no condition holds a live target.
    vx::core::CVector2 GetTargetPoint() const;

    // The complete flag always; the trigger counts only when both lists match the configuration.
    bool RestoreState(const CTutorialStepState& state);
    void SaveState(CTutorialStepState& state) const;

    const vx::IdString& GetId() const { return m_Id; }
    const vx::IdString& GetWindow() const { return m_Window; }
    const vx::IdString& GetGiver() const { return m_Giver; }
    std::u16string GetText() const { return m_Text; }
    std::u16string GetTitle() const { return m_Title; }
    const vx::core::CVector2& GetPos() const { return m_Pos; }
    const vx::core::CVector2& GetAnchor() const { return m_Anchor; }
    float GetAngle() const { return m_Angle; }
    bool IsAngleGiven() const { return m_AngleGiven; }
    bool IsGui() const { return m_Gui; }
    bool IsDarken() const { return m_Darken; }
    bool CatchesClick() const { return m_CatchClick; }
    bool HasNoArrow() const { return m_NoArrow; }
    const Triggers& GetConditions() const { return m_Conditions; }
    const Triggers& GetActions() const { return m_Actions; }

private:
    void ReadAttributes(const vx::core::CSettingsGroup& settings);

    Triggers m_Conditions;
    Triggers m_Actions;
    vx::IdString m_Id;
    vx::IdString m_Window;
    vx::IdString m_Giver;
    std::u16string m_Text;
    std::u16string m_Title;
    vx::core::CVector2 m_Pos;
    vx::core::CVector2 m_Anchor{0.5f, 0.5f};
    float m_Angle = 0.0f; // degrees
    bool m_AngleGiven = false;
    bool m_Gui = false;
    bool m_Darken = false;
    bool m_CatchClick = false;
    bool m_NoArrow = false;
    bool m_Complete = false;
};

} // namespace game
