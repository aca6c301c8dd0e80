/*
 * Matches game occurrences against conditions read from settings and counts the progress towards
 * them. Conditions and occurrences are the same class: a condition is built from a settings
 * element, and Process is then given each occurrence to compare. Process handles finished and
 * reset conditions first, then passes the occurrence either to the inner events of a combination
 * or to the matching of type and parameters. The progress lives in m_Count, which SaveState and
 * RestoreState carry through a tree of states shaped like the tree of events.
 */
#include "Core/Events/GameEvent.h"

#include "Core/Events/GameEventState.h"

#include "vx/core/SettingsGroup.h"
#include "vx/misc/Assert.h"
#include "vx/misc/TextConversion.h"

#include <algorithm>
#include <string_view>

namespace game
{
namespace
{

struct STypeName
{
    std::string_view m_Name;
    CGameEvent::EventType m_Type;
};

// Element names as the settings spell them; a type without a row here cannot be read from
// settings.
constexpr STypeName s_TypeNames[] = {
    {"combination", CGameEvent::EventTypeCombination},
    {"choose_level", CGameEvent::EventTypeChooseLevel},
    {"unlock_level", CGameEvent::EventTypeUnlockLevel},
    {"complete_level", CGameEvent::EventTypeCompleteLevel},
    {"level_started", CGameEvent::EventTypeLevelStarted},
    {"sticker_appear_on_map", CGameEvent::EventTypeStickerAppearOnMap},
    {"pet_bought", CGameEvent::EventTypePetBought},
    {"pet_appear", CGameEvent::EventTypePetAppear},
    {"grass_grown", CGameEvent::EventTypeGrassGrown},
    {"grass_eaten", CGameEvent::EventTypeGrassEaten},
    {"product_appear", CGameEvent::EventTypeProductAppear},
    {"product_removed", CGameEvent::EventTypeProductRemoved},
    {"product_taken", CGameEvent::EventTypeProductTaken},
    {"enemy_appear", CGameEvent::EventTypeEnemyAppear},
    {"enemy_caged", CGameEvent::EventTypeEnemyCaged},
    {"balance_changed", CGameEvent::EventTypeBalanceChanged},
    {"house_upgraded", CGameEvent::EventTypeHouseUpgraded},
    {"house_landed", CGameEvent::EventTypeHouseLanded},
    {"money_changed", CGameEvent::EventTypeMoneyChanged},
    {"well_upgraded", CGameEvent::EventTypeWellUpgraded},
    {"sticker_appear", CGameEvent::EventTypeStickerAppear},
    {"sticker_taken", CGameEvent::EventTypeStickerTaken},
    {"bonus_added", CGameEvent::EventTypeBonusAdded},
    {"bonus_applied", CGameEvent::EventTypeBonusApplied},
    {"shop_item_upgraded", CGameEvent::EventTypeShopItemUpgraded},
    {"slide_panel", CGameEvent::EventTypeSlidePanel},
    {"window_opened", CGameEvent::EventTypeWindowOpened},
    {"step_complete", CGameEvent::EventTypeStepComplete},
    {"custom_command", CGameEvent::EventTypeCustomCommand},
    {"tutorial_click", CGameEvent::EventTypeTutorialClick},
    {"dialogue_completed", CGameEvent::EventTypeDialogueCompleted},
    {"window_closed", CGameEvent::EventTypeWindowClosed},
};

// The match is exact and case-sensitive; an unknown name gives EventTypeNotSet, which Process
// never matches.
CGameEvent::EventType TypeOfName(std::string_view name)
{
    const auto found = std::find_if(std::begin(s_TypeNames), std::end(s_TypeNames),
                                    [name](const STypeName& entry) { return entry.m_Name == name; });
    return found != std::end(s_TypeNames) ? found->m_Type : CGameEvent::EventTypeNotSet;
}

const vx::IdString s_CommandId("id");
const vx::IdString s_QuantityAction("quantity_action");
const vx::IdString s_QuantitySet("set");
const vx::IdString s_RequiredQuantity("required_quantity");

// A null target is reported and then dropped, so the lists filled here can be dereferenced without
// a check.
void AddUnlessHeld(CGameEvent::Targets& targets, const CGameEvent::TargetPtr& target)
{
    VX_ASSERT(target);
    if (target && std::find(targets.begin(), targets.end(), target) == targets.end())
        targets.push_back(target);
}

} // namespace

CGameEvent::CGameEvent(EventType type) : m_Type(type) {}

// The id is stored as an ordinary parameter, so a "custom_command" element with the same "id"
// attribute matches this occurrence.
CGameEvent::CGameEvent(const vx::IdString& commandId) : m_Type(EventTypeCustomCommand)
{
    SetParam(s_CommandId, commandId);
}

// The element's name selects the type and its attributes fill the rest. Children are read for a
// combination only, through this same constructor, so combinations can nest.
CGameEvent::CGameEvent(const vx::core::CSettingsGroup& element) : m_Type(TypeOfName(element.Name().Text()))
{
    VX_ASSERT_MSG(m_Type != EventTypeNotSet, u"m_Type != EventTypeNotSet: \"%s\"",
                  vx::misc::Utf8ToWide(element.Name().Text()).c_str());
    ReadAttributes(element);
    if (m_Type != EventTypeCombination)
        return;
    for (const vx::core::CSettingsGroup::Ptr& child : element.Children())
        m_InnerEvents.push_back(std::make_shared<CGameEvent>(*child));
}

// Four keys configure the event itself; any other attribute becomes a parameter that an occurrence
// must equal. For example, type="bear" required_quantity="2" stores the parameter "type" and sets
// the quantity to 2. Flags are true only for the exact text "true".
void CGameEvent::ReadAttributes(const vx::core::CSettingsGroup& element)
{
    for (const vx::core::SettingsAttribute& attribute : element.Attributes())
    {
        const std::string_view key = attribute.key.Text();
        const std::string& value = attribute.value.Text();
        if (key == "persistent")
            m_Persistent = value == "true";
        else if (key == "required_quantity")
            element.ReadInt(s_RequiredQuantity, m_RequiredQuantity); // a value that is no number keeps 1
        else if (key == "reset")
            m_ResetTag = value;
        else if (key == "trigger")
            m_Trigger = value == "true";
        else
            SetParam(vx::IdString(key), vx::IdString(std::string_view(value)));
    }
}

vx::IdString CGameEvent::GetParam(const vx::IdString& name) const
{
    const auto found = m_Params.find(name);
    return found != m_Params.end() ? found->second : vx::IdString();
}

void CGameEvent::AddObject(const TargetPtr& target)
{
    AddUnlessHeld(m_Objects, target);
}

void CGameEvent::AddRemovedObject(const TargetPtr& target)
{
    AddUnlessHeld(m_RemovedObjects, target);
}

// Returns whether the occurrence counted for this event. The order matters: a satisfied persistent
// event ignores everything, even a reset, and a matching reset tag clears the progress before the
// types are compared, so an occurrence of another type can reset it.
bool CGameEvent::Process(const CGameEvent& occurrence)
{
    if (m_Persistent && IsSatisfied())
        return false;
    if (!occurrence.m_ResetTag.empty() && occurrence.m_ResetTag == m_ResetTag)
    {
        m_Count = 0;
        m_Objects.clear();
        m_RemovedObjects.clear();
        return true;
    }
    if (m_Type == EventTypeCombination)
        return ProcessCombination(occurrence);
    if (m_Type == EventTypeNotSet || m_Type != occurrence.m_Type)
        return false;
    return ProcessOwnType(occurrence);
}

bool CGameEvent::ProcessCombination(const CGameEvent& occurrence)
{
    bool allSatisfied = true;
    for (const std::shared_ptr<CGameEvent>& inner : m_InnerEvents)
    {
        // Every inner event must see the occurrence, even after an earlier one proved unsatisfied,
        // or it would miss progress. Once all are satisfied, each further occurrence raises the
        // combination's count, whether or not an inner event matched it.
        inner->Process(occurrence);
        allSatisfied = allSatisfied && inner->IsSatisfied();
    }
    if (!allSatisfied)
        return false;
    ++m_Count;
    return true;
}

bool CGameEvent::ProcessOwnType(const CGameEvent& occurrence)
{
    // A trigger reflects only the latest occurrence of its type: the count drops to 0 before the
    // parameters are compared, so a mismatch takes back an earlier match. Its required quantity is
    // forced to 1, whatever the settings say.
    if (m_Trigger)
    {
        m_Count = 0;
        m_RequiredQuantity = 1;
    }
    // Only this event's parameters are compared; extra ones on the occurrence are ignored.
    for (const auto& [name, value] : m_Params)
    {
        if (occurrence.GetParam(name) != value)
            return false;
    }
    if (m_Trigger)
    {
        m_Count = 1;
        return true;
    }

    TakeObjects(occurrence);
    m_Offset = occurrence.m_Offset;
    // With targets involved, the count is the number still held instead of a running total:
    // holding 3, gaining 1 and losing 2 gives 2.
    if (!occurrence.m_Objects.empty() || !occurrence.m_RemovedObjects.empty())
    {
        m_Count = static_cast<int>(m_Objects.size());
        return true;
    }
    // The occurrence carries an absolute amount that replaces the count. Repeating the same
    // amount, say 50 after 50, returns false because nothing changed.
    if (occurrence.GetParam(s_QuantityAction) == s_QuantitySet)
    {
        const int previous = m_Count;
        m_Count = occurrence.m_Count;
        return m_Count != previous;
    }
    ++m_Count;
    return true;
}

void CGameEvent::TakeObjects(const CGameEvent& occurrence)
{
    m_Objects.insert(m_Objects.end(), occurrence.m_Objects.begin(), occurrence.m_Objects.end());
    // Removal follows the insertion, so a target both added and removed by one occurrence is not
    // kept. DenotesSame decides the match, and one removed target drops every held entry it
    // matches.
    std::erase_if(m_Objects,
                  [&occurrence](const TargetPtr& held)
                  {
                      return std::any_of(occurrence.m_RemovedObjects.begin(),
                                         occurrence.m_RemovedObjects.end(),
                                         [&held](const TargetPtr& gone) { return held->DenotesSame(*gone); });
                  });
}

void CGameEvent::SaveState(CGameEventState& state) const
{
    state.m_RealQuantity = m_Count;
    // Clearing first keeps a repeated save from appending a second set. Inner states are written
    // in event order, because RestoreState pairs them by index.
    state.m_Events.Clear();
    for (const std::shared_ptr<CGameEvent>& inner : m_InnerEvents)
        inner->SaveState(state.m_Events.Add());
}

bool CGameEvent::RestoreState(const CGameEventState& state)
{
    // An event that is not persistent starts again from 0. This count is set even when the sizes
    // below differ and the inner events are left untouched.
    m_Count = m_Persistent ? state.m_RealQuantity.Get() : 0;
    const auto& states = state.m_Events.GetElements();
    VX_ASSERT_MSG(states.size() == m_InnerEvents.size(), u"size == m_InnerEvents.size()");
    if (states.size() != m_InnerEvents.size())
        return false;
    bool restored = true;
    for (size_t i = 0; i < states.size(); ++i)
        restored = m_InnerEvents[i]->RestoreState(*states[i]) && restored;
    return restored;
}

} // namespace game
