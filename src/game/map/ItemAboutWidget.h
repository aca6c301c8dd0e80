#pragma once

#include "Common/UI/Widget.h"

#include "vx/misc/Ptr.h"
#include "vx/misc/String.h"

#include <cstdint>
#include <string_view>

namespace vx::gui
{
class CButtonWidget;
class CImageWidget;
class CLabelWidget;
} // namespace vx::gui

namespace game
{

class CShopItemHouse;

// One line of the start-level window's houses: the workshop a level wants at a higher upgrade than the
// player owns, its picture, an arrow and the button that buys the next upgrade, or the success picture once
// the level's wish is met. Built from the template "start_level_house_info".
class CItemAboutWidget final : public CWidget
{
public:
    static const vx::IdString TemplateId;

    // The line of the current profile's house item of that type for level n, its template loaded and its
    // parts found; null, after an assertion naming the part, when the template lacks one.
    static vx::misc::CPtr<CItemAboutWidget> Create(int32_t houseType, int levelNumber);

    CItemAboutWidget(int32_t houseType, int levelNumber);

    // Whether the house item has the upgrade level of every criterion of the level that names it.
    bool IsRequirementMet() const;
    // Caption, picture, price, and either the arrow with the button or the success picture.
    void Refresh();
    // "pressed" from "upgrade" buys the next upgrade when the stars reach its price, then raises
    // HouseUpgradePressed and sends "sync" to the top window and every window under it.
    void OnEvent(std::string_view name, vx::gui::CWidget* sender) override;

    int32_t GetHouseType() const { return m_HouseType; }

private:
    // The parts of the template; false when one is missing.
    bool Bind();
    // The current profile's house item of the line's type; null without a profile or item.
    CShopItemHouse* GetItem() const;

    int32_t m_HouseType;
    int m_LevelNumber;
    vx::gui::CLabelWidget* m_Caption = nullptr; // the line's children hold these
    vx::gui::CButtonWidget* m_UpgradeButton = nullptr;
    vx::gui::CImageWidget* m_Arrow = nullptr;
    vx::gui::CImageWidget* m_Image = nullptr;
    vx::gui::CImageWidget* m_SuccessImage = nullptr;
};

} // namespace game
