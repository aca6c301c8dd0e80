#pragma once

#include "Core/Events/GameEvent.h"

#include <cstdint>

namespace game
{

class CAwardWidget;
class CCurrency;
class CDialogue;
class CEnemy;
class CHouse;
class CPet;
class CProduct;
class CShopBonusItem;
class CShopItem;
class CWell;

// What an event record says of the object a hub event carries.
struct SEventSubject
{
    // The record's "type" (a shop item, a dialogue: its "id"): the game types' name of an animal or a house, "bear" or
    // "ferret", a product's name, a bonus type number in decimal, "token" for the purse.
    vx::IdString m_Type;
    // A house's, the well's or a shop item's upgrade level.
    int32_t m_Level = 0;
    bool m_Backstage = false;
    // The object itself for a hint to point at; null for shop items and dialogues.
    CGameEvent::TargetPtr m_Target;
    // The purse's tokens.
    int32_t m_Count = 0;
};

// The objects of the hub's events live in the folders above and beside the guidance that reads them, so
// these are declared here and defined once by the game's top level, which knows every kind.
SEventSubject DescribeEventSubject(const CPet& pet);
SEventSubject DescribeEventSubject(const CEnemy& enemy);
SEventSubject DescribeEventSubject(const CProduct& product);
SEventSubject DescribeEventSubject(const CHouse& house);
SEventSubject DescribeEventSubject(const CWell& well);
SEventSubject DescribeEventSubject(const CShopItem& item);
SEventSubject DescribeEventSubject(const CShopBonusItem& item);
SEventSubject DescribeEventSubject(const CAwardWidget& item);
SEventSubject DescribeEventSubject(const CDialogue& dialogue);
SEventSubject DescribeEventSubject(const CCurrency& purse);

} // namespace game
