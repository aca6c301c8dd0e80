/*
 * Registers the game's widget kinds, then creates a widget from each listed name through the
 * shared factory and checks its exact class. The names are those that data refers to, so a changed
 * name or class shows up here.
 */
#include "GameWidgetKinds.h"

#include "Awards/AwardWidget.h"
#include "Common/UI/ButtonExtWidget.h"
#include "Common/UI/ImageExtWidget.h"
#include "Common/UI/LabelExtWidget.h"
#include "Common/UI/LayoutWidget.h"
#include "Common/UI/ListBoxWidget.h"
#include "Common/UI/ProgressWidget.h"
#include "Common/UI/ScrollWidget.h"
#include "Common/UI/Widget.h"
#include "Game/UI/BonusWidget.h"
#include "Shop/ShopWidget.h"
#include "Tutorial/TutorialWidget.h"
#include "map/Roulette/RouletteRollWidgetBase.h"

#include "vx/gui/WidgetFactory.h"

#include <gtest/gtest.h>

#include <typeindex>
#include <typeinfo>

namespace
{

TEST(GameWidgetKinds, EveryKindNameCreatesItsClass)
{
    game::RegisterGameWidgets();
    const struct
    {
        const char* m_Kind;
        // A type_index can be stored and compared, which a type_info reference in a table row
        // could not do as simply. Two names may share a class, as "listbox_widget" and
        // "profile_widget" do.
        std::type_index m_Class;
    } cases[] = {
        {"progress_widget", typeid(game::CProgressWidget)},
        {"listbox_widget", typeid(game::CListBoxWidget)},
        {"profile_widget", typeid(game::CListBoxWidget)},
        {"shop_widget", typeid(game::CShopWidget)},
        {"award_item", typeid(game::CAwardWidget)},
        {"widget", typeid(game::CWidget)},
        {"layout_widget", typeid(game::CLayoutWidget)},
        {"dark_widget", typeid(game::CLayoutWidget)},
        {"roll_widget", typeid(game::CRouletteRollWidgetBase)},
        {"label_ext_widget", typeid(game::CLabelExtWidget)},
        {"button_ext_widget", typeid(game::CButtonExtWidget)},
        {"image_ext_widget", typeid(game::CImageExtWidget)},
        {"scrollable_widget", typeid(game::CScrollWidget)},
        {"tutorial_widget", typeid(game::CTutorialWidget)},
        {"bonus_widget", typeid(game::CBonusWidget)},
    };
    const vx::gui::CWidgetFactory& factory = vx::gui::CWidgetFactory::Instance();
    for (const auto& c : cases)
    {
        ASSERT_TRUE(factory.IsRegistered(vx::IdString(c.m_Kind))) << c.m_Kind;
        const vx::misc::CPtr<vx::gui::CWidget> widget = factory.Create(vx::IdString(c.m_Kind));
        // Must stop the test on null, because typeid of a dereferenced null pointer throws.
        ASSERT_NE(widget, nullptr) << c.m_Kind;
        // Compares the object's dynamic type, so a base or derived class in place of the expected
        // one fails.
        EXPECT_EQ(std::type_index(typeid(*widget)), c.m_Class) << c.m_Kind;
    }
}

} // namespace
