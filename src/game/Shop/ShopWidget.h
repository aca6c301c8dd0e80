#pragma once

#include "vx/gui/Widget.h"
#include "vx/misc/String.h"

#include <string>
#include <string_view>
#include <vector>

namespace vx::gui
{
class CButtonWidget;
class CImageWidget;
class CLabelWidget;
} // namespace vx::gui

namespace game
{

class CShopItem;

// One entry of the shop window (widget kind "shop_widget", template "shop_widget"): the item it sells,
// named by "type" ("house", "animals", "service" or "token") and "type_val" (the item's id), with its
// picture, caption, price button and arrow. A house no open level uses, or an id that names no item, shows
// the lock instead of the button.
class CShopWidget : public vx::gui::CWidget
{
public:
    static const vx::IdString TemplateId;

    // The template "shop_widget", then the element's id, position, "abs_pos" and flags, "texture", "type" and
    // "type_val"; the item of the type's group with that id, null for "token" or when none has it.
    void LoadFromXml(const vx::core::CSettingsGroup& group,
                     const vx::core::CSettingsGroup& templates) override;
    // "pressed" from "upgrade": buys the next upgrade or a token when the stars reach its price.
    void OnEvent(std::string_view name, vx::gui::CWidget* sender) override;

    // The items of the current profile's shop in the type's group; an unknown type is reported and gives
    // none.
    static std::vector<CShopItem*> GetItemsOfType(std::string_view type);

    // Finds "texture", "upgrade", "caption" and "arrow"; false, after an assertion naming the part, when
    // one is missing.
    bool Bind();
    // The picture, price, caption, arrow and lock as the shop and the entry's level stand now.
    void Refresh();

    void SetLevelNumber(int levelNumber) { m_LevelNumber = levelNumber; }
    const std::string& GetType() const { return m_Type; }
    bool IsToken() const;
    CShopItem* GetShopItem() const { return m_ShopItem; }

private:
    void RefreshItem();
    void RefreshToken();
    // No button, no picture, no arrow: the lock.
    void ShowLocked();
    void BuyItem();
    void BuyToken();

    std::string m_Type;
    std::string m_TypeValue;
    std::string m_Texture;           // read and kept
    CShopItem* m_ShopItem = nullptr; // the current profile's shop holds it
    int m_LevelNumber = 1;
    bool m_LoadingTemplate = false;
    vx::gui::CImageWidget* m_Image = nullptr; // the entry's children hold these
    vx::gui::CButtonWidget* m_UpgradeButton = nullptr;
    vx::gui::CLabelWidget* m_Caption = nullptr;
    vx::gui::CImageWidget* m_Arrow = nullptr;
};

} // namespace game
