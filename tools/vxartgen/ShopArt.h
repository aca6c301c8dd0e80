#pragma once

#include <string>

namespace vx::tools::art
{

// The shop's pictures, each chosen by its file name:
//   <base>_NN.png     an item at level NN (01..10): a rounded tile in the base's own colour with the base's
//                     sign and NN pips along its foot, ShopPictureSize square;
//   <base>_NN_big.png the same, ShopBigPictureSize square, for the start-level window's lines;
//   shop_arrow.png    the green arrow of an upgrade a level wants;
//   shop_lock.png     the padlock of a workshop no open level uses;
//   shop_success.png  the green tick of a met wish;
//   <other>.png       a plain tile in the name's colour (the token's picture).
constexpr int ShopPictureSize = 160;
constexpr int ShopBigPictureSize = 256;
constexpr int ShopMaxLevel = 10;

std::string WriteShopPicture(const std::string& pngPath);

} // namespace vx::tools::art
