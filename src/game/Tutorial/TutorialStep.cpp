/*
 * Turns one settings element into a tutorial step and tracks its progress through two lists of
 * event records, the conditions and the complete actions. Records reach both lists through Feed,
 * and the counts they leave decide whether the step may be shown and whether it is finished.
 * Completion is found lazily: Feed only counts, and the next IsComplete sets the flag and raises
 * the hub event. Saved states are paired with triggers by position, so the order of the
 * configuration's elements matters to old saves.
 */
#include "Tutorial/TutorialStep.h"

#include "Core/Events/GameEventState.h"
#include "Core/GameEvents.h"
#include "profiles/states/TutorialStepState.h"

#include "vx/core/SettingsGroup.h"
#include "vx/misc/Assert.h"

#include <algorithm>
#include <array>

namespace game
{
namespace
{

const vx::IdString s_Id("id");
const vx::IdString s_Window("window");
const vx::IdString s_Giver("giver");
const vx::IdString s_TextId("text_id");
const vx::IdString s_Title("title");
const vx::IdString s_Pos("pos");
const vx::IdString s_Anchor("anchor");
const vx::IdString s_Angle("angle");
const vx::IdString s_Gui("gui");
const vx::IdString s_Darken("darken");
const vx::IdString s_CatchClick("catch_click");
const vx::IdString s_Mode("mode");
const vx::IdString s_Conditions("conditions");
const vx::IdString s_CompleteActions("complete_actions");

// Appends without clearing, so Load empties the lists first. Element names are ignored; each child
// becomes one record.
void ReadTriggers(const vx::core::CSettingsGroup& list, CTutorialStep::Triggers& triggers)
{
    for (const vx::core::CSettingsGroup::Ptr& child : list.Children())
        triggers.push_back(std::make_shared<CGameEvent>(*child));
}

void ReadPoint(const vx::core::CSettingsGroup& settings, const vx::IdString& key, vx::core::CVector2& point)
{
    // An absent attribute leaves the point as it was, which keeps defaults such as the anchor's
    // 0.5, 0.5.
    if (!settings.FindAttribute(key))
        return;
    const std::array<float, 2> read = settings.GetFloatVector(key);
    point = {read[0], read[1]};
}

// The states of one trigger list, when their number is within the bound and matches the list.
bool RestoreTriggers(const gamestate::CSavableContainer<CGameEventState>& states, size_t bound,
                     const CTutorialStep::Triggers& triggers, const char16_t* boundText,
                     const char16_t* sizeText)
{
    const auto& elements = states.GetElements();
    VX_ASSERT_MSG(elements.size() <= bound, boundText);
    if (elements.size() > bound)
        return false;
    // States carry over by index, so the counts must agree exactly: 3 saved states for 2 triggers
    // return false before this list is touched.
    VX_ASSERT_MSG(elements.size() == triggers.size(), sizeText);
    if (elements.size() != triggers.size())
        return false;
    for (size_t i = 0; i < elements.size(); ++i)
        triggers[i]->RestoreState(*elements[i]);
    return true;
}

void SaveTriggers(const CTutorialStep::Triggers& triggers, gamestate::CSavableContainer<CGameEventState>& states)
{
    // Without the clear, saving twice into the same state would pile up elements, and the size
    // check on restore would refuse them.
    states.Clear();
    for (const std::shared_ptr<CGameEvent>& trigger : triggers)
        trigger->SaveState(states.Add());
}

} // namespace

void CTutorialStep::Load(const vx::core::CSettingsGroup* settings)
{
    // Cleared before the null check, so a failed load leaves no triggers of an earlier one.
    m_Conditions.clear();
    m_Actions.clear();
    VX_ASSERT_MSG(settings, u"(_settings) && \"Can't load tutorial step: settings is empty!\"");
    if (!settings)
        return;
    ReadAttributes(*settings);

    const vx::core::CSettingsGroup* conditions = settings->FindChild(s_Conditions, false);
    VX_ASSERT_MSG(conditions, u"(_conditions) && \"\"");
    // The actions are not read either in this case, so the step can't finish through IsComplete's
    // own check.
    if (!conditions)
        return;
    ReadTriggers(*conditions, m_Conditions);
    const vx::core::CSettingsGroup* actions = settings->FindChild(s_CompleteActions, false);
    VX_ASSERT_MSG(actions, u"(actions) && \"\"");
    if (actions)
        ReadTriggers(*actions, m_Actions);
}

void CTutorialStep::ReadAttributes(const vx::core::CSettingsGroup& settings)
{
    m_Id = settings.GetAttributeId(s_Id);
    m_Window = settings.GetAttributeId(s_Window);
    m_Giver = settings.GetAttributeId(s_Giver);
    m_Text = settings.GetWString(s_TextId);
    m_Title = settings.GetWString(s_Title);
    ReadPoint(settings, s_Pos, m_Pos);
    ReadPoint(settings, s_Anchor, m_Anchor);
    // The flag tells a configured angle of 0 from no angle at all; the placement code receives
    // both values.
    if (settings.FindAttribute(s_Angle))
    {
        m_Angle = settings.GetFloat(s_Angle);
        m_AngleGiven = true;
    }
    settings.ReadBool(s_Gui, m_Gui);
    settings.ReadBool(s_Darken, m_Darken);
    settings.ReadBool(s_CatchClick, m_CatchClick);
    if (settings.GetString(s_Mode) == "no_arrow")
        m_NoArrow = true;
}

bool CTutorialStep::IsComplete()
{
    if (m_Complete)
        return true;
    // One satisfied action is enough. With an empty list none_of is true, so a step without
    // actions stays incomplete here.
    if (std::none_of(m_Actions.begin(), m_Actions.end(),
                     [](const std::shared_ptr<CGameEvent>& action) { return action->IsSatisfied(); }))
        return false;
    // Set before the event is raised, so a handler that calls IsComplete again gets true at once
    // and doesn't raise it a second time.
    m_Complete = true;
    CGameEvents::Instance().TutorialStepCompleted.Raise(*this);
    return true;
}

bool CTutorialStep::AreConditionsMet() const
{
    return std::all_of(m_Conditions.begin(), m_Conditions.end(),
                       [](const std::shared_ptr<CGameEvent>& condition) { return condition->IsSatisfied(); });
}

bool CTutorialStep::Feed(const CGameEvent& record)
{
    bool moved = false;
    // Process stands left of the || so that it runs for each condition; the other way round, the
    // first count that moved would keep the rest from seeing the record.
    for (const std::shared_ptr<CGameEvent>& condition : m_Conditions)
        moved = condition->Process(record) || moved;
    for (const std::shared_ptr<CGameEvent>& action : m_Actions)
    {
        if (!action->IsSatisfied())
            moved = action->Process(record) || moved;
    }
    // Raised even when no count moved, so listeners can't take it as a sign of progress.
    CGameEvents::Instance().TutorialStepUpdated.Raise(*this);
    return moved;
}

vx::core::CVector2 CTutorialStep::GetTargetPoint() const
{
    for (const std::shared_ptr<CGameEvent>& condition : m_Conditions)
    {
        const CGameEvent::Targets& targets = condition->GetObjects();
        const auto live = std::find_if(targets.begin(), targets.end(),
                                       [](const CGameEvent::TargetPtr& target) { return target->IsAlive(); });
        if (live == targets.end())
            continue;
        // A target at 100, 40 with an offset of 0, -20 gives 100, 20. The position is read on each
        // call, so the point follows a moving target.
        const vx::core::CVector2 position = (*live)->GetPosition();
        const vx::core::CVector2& offset = condition->GetOffset();
        return {position.X + offset.X, position.Y + offset.Y};
    }
    return m_Pos;
}

bool CTutorialStep::RestoreState(const CTutorialStepState& state)
{
    // Taken before the lists are checked, so completion survives a changed configuration.
    // TutorialStepCompleted is not raised for a restored step.
    m_Complete = state.m_Complete.Get();
    return RestoreTriggers(state.m_Conditions, m_MaxConditions, m_Conditions, u"conditions <= m_MaxConditions",
                           u"conditions == m_Conditions.size()") &&
           RestoreTriggers(state.m_Actions, m_MaxActions, m_Actions, u"actions <= m_MaxActions",
                           u"actions == m_Actions.size()");
}

void CTutorialStep::SaveState(CTutorialStepState& state) const
{
    state.m_Complete = m_Complete;
    SaveTriggers(m_Conditions, state.m_Conditions);
    SaveTriggers(m_Actions, state.m_Actions);
}

} // namespace game
