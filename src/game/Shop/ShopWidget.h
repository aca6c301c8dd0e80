#pragma once

#include "Common/UI/LayoutWidget.h"

namespace game
{

// One item of the shop window (widget kind "shop_widget"); the shop fills it in.
class CShopWidget : public CLayoutWidget
{
};

} // namespace game
