/*
 * Describes different game objects in one common form, so that code building an event can treat
 * them alike. Each overload fills the same fields in the same order: type id, level, a flag that
 * houses take from m_Backstage, and the target. Shop items, dialogues and the purse have a null
 * target, which readers must allow for; a level of 0 stands where an overload has none to give.
 */
#include "Core/Events/EventSubjects.h"

#include "Awards/AwardWidget.h"
#include "Dialogues/Dialogue.h"
#include "Game/GameTypes.h"
#include "Game/houses/House.h"
#include "Game/objects/Product.h"
#include "Game/pets/Enemy.h"
#include "Game/pets/Pet.h"
#include "Game/service/Well.h"
#include "Shop/Currency.h"
#include "Shop/ShopBonusItem.h"
#include "Shop/ShopItem.h"

#include <memory>
#include <string>
#include <string_view>

namespace game
{
namespace
{

CGameEvent::TargetPtr TargetOf(const qe::CSceneObject& object)
{
    return std::make_shared<CGameEventTarget>(object);
}

} // namespace

SEventSubject DescribeEventSubject(const CPet& pet)
{
    return {CGameTypes::Instance().GetPetName(pet.m_PetType), 0, false, TargetOf(pet)};
}

SEventSubject DescribeEventSubject(const CEnemy& enemy)
{
    // Every type other than TypeFerret is named "bear", so a new enemy type needs its own case
    // here.
    return {enemy.m_EnemyType == CEnemy::TypeFerret ? "ferret" : "bear", 0, false, TargetOf(enemy)};
}

SEventSubject DescribeEventSubject(const CProduct& product)
{
    return {product.m_Name, 0, false, TargetOf(product)};
}

SEventSubject DescribeEventSubject(const CHouse& house)
{
    return {CGameTypes::Instance().GetHouseName(house.m_Type), house.GetLevel(), house.m_Backstage,
            TargetOf(house)};
}

SEventSubject DescribeEventSubject(const CWell& well)
{
    return {vx::IdString(), well.GetLevel(), false, TargetOf(well)};
}

SEventSubject DescribeEventSubject(const CShopItem& item)
{
    return {vx::IdString(std::string_view(item.GetId())), item.m_UpgradeLevel, false, nullptr};
}

SEventSubject DescribeEventSubject(const CShopBonusItem& item)
{
    // The bonus type becomes its decimal text, for example 3 becomes "3".
    return {vx::IdString(std::string_view(std::to_string(item.m_BonusType))), 0, false, nullptr};
}

SEventSubject DescribeEventSubject(const CAwardWidget& item)
{
    // An award is a widget, not a scene object, so it bypasses TargetOf and passes its liveness
    // token along.
    return {vx::IdString(), 0, false, std::make_shared<CGameEventTarget>(item, item.GetLivenessToken())};
}

SEventSubject DescribeEventSubject(const CDialogue& dialogue)
{
    return {dialogue.GetId(), 0, false, nullptr};
}

SEventSubject DescribeEventSubject(const CCurrency& purse)
{
    // The one overload that fills the fifth field, with the token count.
    return {vx::IdString("token"), 0, false, nullptr, purse.GetTokens()};
}

} // namespace game
