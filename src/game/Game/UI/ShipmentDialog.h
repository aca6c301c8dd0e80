#pragma once

#include "Game/UI/TradeDialog.h"
#include "Game/objects/SaleItem.h"

#include "vx/misc/Ptr.h"
#include "vx/misc/String.h"

#include <cstdint>
#include <vector>

namespace vx::gui
{
class CLabelWidget;
}

namespace game
{

class CCar;
class CDepot;
class CListBoxWidget;
class CShipmentTableRow;

// The truck's shipment dialog ("shipment_dialog"): the depot's goods in "first_table", the animals that may
// be sold in "third_table", a grid of up to eight cargo boxes (two rows of four, as many usable as the
// truck's level gives) and the income of the load in "cost_label". Nothing leaves the farm before "ok":
// then the goods leave the depot, the animals the level, and the truck drives off with the income. When the
// level runs under the dialog, "ok" ships only what the depot and the farm still hold.
class CShipmentDialog final : public CTradeDialog
{
public:
    static const vx::IdString LayoutId;
    static constexpr int RowCount = 2;
    static constexpr int ColumnCount = 4;
    // Sale types from here on are animals; the cat's and the dog's are the helpers.
    static constexpr int32_t FirstAnimalType = 1000;
    static constexpr int32_t CatType = 1004;
    static constexpr int32_t DogType = 1005;

    // Opens the dialog for the depot and the truck over the level window; both outlive the dialog.
    static vx::misc::CPtr<CShipmentDialog> Show(CDepot& depot, CCar& truck, vx::gui::CWindow& levelWindow);

    CShipmentDialog(CDepot& depot, CCar& truck);

    // The layout with its boxes, the overlays, the hint hidden.
    void Setup() override;
    // The window's layout, "panels" enabled, the income 0, the boxes of the truck's level, the two tables.
    void LoadFromXml(const vx::core::CSettingsGroup& group, const vx::core::CSettingsGroup& templates) override;
    // The tables filled from the depot and the level's animals, then the show effect.
    void Open() override;

    // Called by a row's buttons: up to quantity of its units go into the boxes.
    void AddToLoad(CShipmentTableRow& row, int32_t quantity);
    void OnBoxCancelled(const CSaleItem& item) override;

    int32_t GetIncome() const { return m_Income; }
    const std::vector<CSaleItem>& GetGoodsLoad() const { return m_GoodsLoad; }
    const std::vector<CSaleItem>& GetAnimalLoad() const { return m_AnimalLoad; }
    CListBoxWidget* GetProductTable() const { return m_ProductTable; }
    CListBoxWidget* GetPetTable() const { return m_PetTable; }

private:
    void OnOk() override;
    // A row per kind of the depot's goods, in the depot's order, and per kind of the animals that may be sold.
    void FillTables();
    // Each entry cut to what the farm still holds of its type, the income with it; answers the units cut.
    int32_t CutToStock(std::vector<CSaleItem>& load, const std::vector<CSaleItem>& stock);
    void SetIncome(int64_t income);
    // The load list and the table of the type.
    std::vector<CSaleItem>& LoadOf(int32_t type) { return type < FirstAnimalType ? m_GoodsLoad : m_AnimalLoad; }
    CListBoxWidget* TableOf(int32_t type) const { return type < FirstAnimalType ? m_ProductTable : m_PetTable; }
    // The row of the type in the table, or null.
    static CShipmentTableRow* FindRow(const CListBoxWidget& table, int32_t type);

    CDepot& m_Depot;
    CCar& m_Truck;
    CListBoxWidget* m_ProductTable = nullptr; // the layout's
    CListBoxWidget* m_PetTable = nullptr;
    vx::gui::CLabelWidget* m_IncomeLabel = nullptr;
    int32_t m_Income = 0;
    bool m_Opened = false;
    std::vector<CSaleItem> m_GoodsLoad;  // by type, one entry a type
    std::vector<CSaleItem> m_AnimalLoad; // by type, one entry a type
};

} // namespace game
