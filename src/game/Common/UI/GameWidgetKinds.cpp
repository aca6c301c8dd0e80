/*
 * Ties the game's widget names to functions that create the classes, and hands them to the
 * engine's factory. RegisterGameWidgets walks one constant table, so a new kind needs only a row
 * and its class's header. It has to run before a layout that uses these kinds is built.
 */
#include "Common/UI/GameWidgetKinds.h"

#include "Awards/AwardWidget.h"
#include "Common/UI/LayoutWidget.h"
#include "Common/UI/ListBoxWidget.h"
#include "Common/UI/ScrollWidget.h"
#include "Common/UI/Widget.h"
#include "Roulette/RouletteRollWidgetBase.h"
#include "Shop/ShopWidget.h"
#include "Tutorial/TutorialWidget.h"

#include "vx/gui/WidgetFactory.h"

namespace game
{
namespace
{

// Gives each class a creator of the same pointer type; T needs a default constructor.
template <typename T> vx::gui::CWidget* Create()
{
    return new T();
}

// Plain pointers keep the table constexpr; the IdString is made at registration.
struct SGameKind
{
    const char* m_Name;
    vx::gui::CWidget* (*m_Create)();
};

// The game's kinds, registered in this order; a kind may share another's class.
constexpr SGameKind s_GameKinds[] = {
    {"listbox_widget", &Create<CListBoxWidget>},
    {"profile_widget", &Create<CListBoxWidget>},
    {"shop_widget", &Create<CShopWidget>},
    {"award_item", &Create<CAwardWidget>},
    {"widget", &Create<CWidget>},
    {"layout_widget", &Create<CLayoutWidget>},
    {"dark_widget", &Create<CLayoutWidget>},
    {"roll_widget", &Create<CRouletteRollWidgetBase>},
    {"scrollable_widget", &Create<CScrollWidget>},
    {"tutorial_widget", &Create<CTutorialWidget>},
};

} // namespace

void RegisterGameWidgets()
{
    vx::gui::CWidgetFactory& factory = vx::gui::CWidgetFactory::Instance();
    for (const SGameKind& kind : s_GameKinds)
        factory.Register(vx::IdString(kind.m_Name), vx::gui::CWidgetFactory::Creator(kind.m_Create));
}

} // namespace game
