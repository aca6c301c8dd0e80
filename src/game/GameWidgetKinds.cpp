/*
 * Ties the widget kind names used by the game to the classes that implement them, and hands the
 * whole table to the engine's widget factory in one call. Each entry pairs a name with a function
 * that makes the widget, so a new kind needs one more line here and its header.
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

namespace game
{
namespace
{

using vx::gui::CWidgetFactory;

// The game's kinds, registered in this order; a kind may share another's class.
constexpr CWidgetFactory::SKind s_GameKinds[] = {
    {"progress_widget", &CWidgetFactory::New<CProgressWidget>},
    {"listbox_widget", &CWidgetFactory::New<CListBoxWidget>},
    {"profile_widget", &CWidgetFactory::New<CListBoxWidget>},
    {"shop_widget", &CWidgetFactory::New<CShopWidget>},
    {"award_item", &CWidgetFactory::New<CAwardWidget>},
    {"widget", &CWidgetFactory::New<CWidget>},
    {"layout_widget", &CWidgetFactory::New<CLayoutWidget>},
    {"dark_widget", &CWidgetFactory::New<CLayoutWidget>},
    {"roll_widget", &CWidgetFactory::New<CRouletteRollWidgetBase>},
    {"label_ext_widget", &CWidgetFactory::New<CLabelExtWidget>},
    {"button_ext_widget", &CWidgetFactory::New<CButtonExtWidget>},
    {"image_ext_widget", &CWidgetFactory::New<CImageExtWidget>},
    {"scrollable_widget", &CWidgetFactory::New<CScrollWidget>},
    {"tutorial_widget", &CWidgetFactory::New<CTutorialWidget>},
    {"bonus_widget", &CWidgetFactory::New<CBonusWidget>},
};

} // namespace

// Init calls this once the engine has started and before the GUI resources load. "profile_widget"
// makes the same class as "listbox_widget", and "dark_widget" the same as "layout_widget", so a
// change to either class reaches both of its names.
void RegisterGameWidgets()
{
    CWidgetFactory::Instance().Register(s_GameKinds);
}

} // namespace game
