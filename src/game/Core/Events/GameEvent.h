#pragma once

#include "Core/Events/GameEventTarget.h"

#include "vx/core/Vector2.h"
#include "vx/misc/String.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vx::core
{
class CSettingsGroup;
}

namespace game
{

class CGameEventState;

// One data-driven condition of the game's guidance (a tutorial step's condition, a dialogue's trigger),
// read from an XML element; the same record describes one occurrence, which subscribers of the event hub
// build and offer to their triggers. A trigger counts the occurrences that match it and is satisfied when
// its count reaches its required quantity.
class CGameEvent
{
public:
    // The element name of a trigger is its type's name; 4 has none.
    enum EventType : int32_t
    {
        EventTypeNotSet = 0,
        EventTypeCombination = 1,
        EventTypeChooseLevel = 2,
        EventTypeUnlockLevel = 3,
        EventTypeCompleteLevel = 5,
        EventTypeLevelStarted = 6,
        EventTypeStickerAppearOnMap = 7,
        EventTypePetBought = 8,
        EventTypePetAppear = 9,
        EventTypeGrassGrown = 10,
        EventTypeGrassEaten = 11,
        EventTypeProductAppear = 12,
        EventTypeProductRemoved = 13,
        EventTypeProductTaken = 14,
        EventTypeEnemyAppear = 15,
        EventTypeEnemyCaged = 16,
        EventTypeBalanceChanged = 17,
        EventTypeHouseUpgraded = 18,
        EventTypeHouseLanded = 19,
        EventTypeMoneyChanged = 20,
        EventTypeWellUpgraded = 21,
        EventTypeStickerAppear = 22,
        EventTypeStickerTaken = 23,
        EventTypeBonusAdded = 24,
        EventTypeBonusApplied = 25,
        EventTypeShopItemUpgraded = 26,
        EventTypeSlidePanel = 27,
        EventTypeWindowOpened = 28,
        EventTypeStepComplete = 29,
        EventTypeCustomCommand = 30,
        EventTypeTutorialClick = 31,
        EventTypeDialogueCompleted = 32,
        EventTypeWindowClosed = 33,
    };

    using Params = std::map<vx::IdString, vx::IdString, vx::StringLess>;
    using TargetPtr = std::shared_ptr<CGameEventTarget>;
    using Targets = std::vector<TargetPtr>;

    // An occurrence of the type.
    explicit CGameEvent(EventType type);
    // An occurrence of a custom command: its parameter "id" is the command.
    explicit CGameEvent(const vx::IdString& commandId);
    // A trigger read from one element: the attributes "persistent", "required_quantity", "reset" and
    // "trigger", every other attribute a parameter; a "combination" reads its child elements as its inner
    // events. An element of no known type is reported and never matches.
    explicit CGameEvent(const vx::core::CSettingsGroup& element);

    // The parameter's value, inserted empty when absent.
    vx::IdString& Param(const vx::IdString& name) { return m_Params[name]; }
    void SetParam(const vx::IdString& name, const vx::IdString& value) { m_Params[name] = value; }
    // The empty identifier when absent.
    vx::IdString GetParam(const vx::IdString& name) const;
    // Each adds a target that is not held already (the same shared pointer); null is refused with an
    // assertion.
    void AddObject(const TargetPtr& target);
    void AddRemovedObject(const TargetPtr& target);
    // An occurrence of "quantity_action" "set" carries the count a trigger takes over.
    void SetCount(int count) { m_Count = count; }
    void SetOffset(const vx::core::CVector2& offset) { m_Offset = offset; }
    void SetResetTag(std::string tag) { m_ResetTag = std::move(tag); }

    // Offers an occurrence to this trigger: true when the occurrence reset, advanced or changed its count.
    bool Process(const CGameEvent& occurrence);

    // The count and the inner events' states, in their order.
    void SaveState(CGameEventState& state) const;
    // Persistent triggers take their count back, others start at 0. False when a state holds another
    // number of inner states than its trigger has inner events; those inner events keep their progress.
    bool RestoreState(const CGameEventState& state);

    EventType GetType() const { return m_Type; }
    bool IsPersistent() const { return m_Persistent; }
    bool IsSatisfied() const { return m_Count >= m_RequiredQuantity; }
    int GetCount() const { return m_Count; }
    int GetRequiredQuantity() const { return m_RequiredQuantity; }
    const Targets& GetObjects() const { return m_Objects; }
    const vx::core::CVector2& GetOffset() const { return m_Offset; }
    const std::vector<std::shared_ptr<CGameEvent>>& GetInnerEvents() const { return m_InnerEvents; }

private:
    void ReadAttributes(const vx::core::CSettingsGroup& element);
    // Steps of Process for a trigger of the occurrence's type.
    bool ProcessOwnType(const CGameEvent& occurrence);
    bool ProcessCombination(const CGameEvent& occurrence);
    // Takes the occurrence's objects in and its removed objects out.
    void TakeObjects(const CGameEvent& occurrence);

    Params m_Params;
    EventType m_Type;
    bool m_Persistent = false;
    // Only the latest occurrence of the type counts: each one restarts the trigger before it is compared.
    bool m_Trigger = false;
    std::vector<std::shared_ptr<CGameEvent>> m_InnerEvents;
    int m_RequiredQuantity = 1;
    int m_Count = 0;
    Targets m_Objects;
    Targets m_RemovedObjects;
    std::string m_ResetTag;
    vx::core::CVector2 m_Offset;
};

} // namespace game
