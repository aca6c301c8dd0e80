#pragma once

#include "Core/DelegateEvent.h"
#include "Core/EventGroup.h"

#include <memory>

namespace game
{

class CCurrency;
class CDialogue;
class CLevelEvents;
class CMapEvents;
class CProfile;
class CShopBonusItem;
class CShopItem;
class CTutorialStep;
class CUiEvents;

// The game's event hub: the events through which its parts tell each other what happened, in four
// groups (general, interface, level, map). Created on first use and never destroyed, so that subscribers
// destroyed at exit can still leave it. Events of the groups keep their places, those nothing raises
// ("Reserved") included.
class CGameEvents
{
public:
    static CGameEvents& Instance();

    CGameEvents();
    ~CGameEvents();
    CGameEvents(const CGameEvents&) = delete;
    CGameEvents& operator=(const CGameEvents&) = delete;

    CUiEvents& GetUiEvents() const { return *m_UiEvents; }
    CLevelEvents& GetLevelEvents() const { return *m_LevelEvents; }
    CMapEvents& GetMapEvents() const { return *m_MapEvents; }

    // Removes the key's subscriptions from every event of the four groups.
    void UnsubscribeAll(const void* key) const;

private:
    CEventGroup m_General; // built before the general events, which join it

public:
    CDelegateEvent<> Reserved0{m_General};
    CDelegateEvent<> Reserved1{m_General};
    // After a profile was loaded successfully.
    CDelegateEvent<CProfile*> ProfileLoaded{m_General};
    // After every save of a profile.
    CDelegateEvent<CProfile*> ProfileSaved{m_General};
    // The purse changed (tokens added, the shop's state loaded).
    CDelegateEvent<const CCurrency&> MoneyChanged{m_General};
    // A tutorial step has offered an event record to its conditions.
    CDelegateEvent<const CTutorialStep&> TutorialStepUpdated{m_General};
    // The tutorial widget has placed the hint of a step, or taken it away.
    CDelegateEvent<> TutorialHintShown{m_General};
    CDelegateEvent<> TutorialHintHidden{m_General};
    CDelegateEvent<const CTutorialStep&> TutorialStepCompleted{m_General};
    // A bonus item was bought or added, or used.
    CDelegateEvent<CShopBonusItem*> BonusAdded{m_General};
    CDelegateEvent<CShopBonusItem*> BonusApplied{m_General};
    CDelegateEvent<CDialogue*> DialogueStarted{m_General};
    // A dialogue was completed or played past its last phrase.
    CDelegateEvent<CDialogue*> DialogueFinished{m_General};
    CDelegateEvent<CShopItem*> ShopItemUpgraded{m_General};
    // The new full-screen flag, after a change the engine made itself.
    CDelegateEvent<bool> FullscreenChanged{m_General};
    CDelegateEvent<> GameMenuRequested{m_General};

private:
    const std::unique_ptr<CUiEvents> m_UiEvents;
    const std::unique_ptr<CLevelEvents> m_LevelEvents;
    const std::unique_ptr<CMapEvents> m_MapEvents;
};

} // namespace game
