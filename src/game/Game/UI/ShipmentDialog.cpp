/*
 * Keeps one cargo in three matching forms: the boxes, the two load lists with their income, and
 * the units still shown in the tables. A row's button leads to AddToLoad, which spreads units over
 * the boxes and books each filled box; OnBoxCancelled books the same amounts backwards. Until OnOk
 * the depot and the level stay untouched, because the rows work on their own copies of the items.
 * OnOk then cuts the lists to the current stock, takes the goods and animals away and sends the
 * truck.
 */
#include "Game/UI/ShipmentDialog.h"

#include "Common/UI/ListBoxWidget.h"
#include "Core/GameEvents.h"
#include "Core/LevelEvents.h"
#include "Game/LevelView.h"
#include "Game/UI/ShipmentTableRow.h"
#include "Game/objects/DepotItem.h"
#include "Game/service/Car.h"
#include "Game/service/Depot.h"
#include "Misc/GameTexts.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"

#include "vx/core/SettingsGroup.h"
#include "vx/gui/LabelWidget.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Log.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace game
{
namespace
{

const vx::IdString s_ProductTableId("first_table");
const vx::IdString s_PetTableId("third_table");
const vx::IdString s_PanelsId("panels");
const vx::IdString s_UpgradeKey("upgrade");
const vx::IdString s_IdKey("id");
const vx::IdString s_XKey("x");
const vx::IdString s_YKey("y");
const vx::IdString s_SizeKey("size");
const vx::IdString s_ItemsKey("items");

// The usable boxes of each row that the truck level's element gives; a row it leaves out has none.
std::array<int, CShipmentDialog::RowCount> ReadRowItems(const vx::core::CSettingsGroup& upgrade)
{
    std::array<int, CShipmentDialog::RowCount> items{};
    const auto& rows = upgrade.Children();
    VX_ASSERT_MSG(!rows.empty(), u"upgrade->FirstChild()");
    // Bounded by both sizes: a third child is ignored, and with a single child items[1] keeps its
    // initial 0, so the whole second row comes out locked.
    for (size_t row = 0; row < items.size() && row < rows.size(); ++row)
        items[row] = rows[row]->GetAttributeInt(s_ItemsKey);
    return items;
}

} // namespace

const vx::IdString CShipmentDialog::LayoutId("shipment_dialog");

vx::misc::CPtr<CShipmentDialog> CShipmentDialog::Show(CDepot& depot, CCar& truck, vx::gui::CWindow& levelWindow)
{
    const vx::misc::CPtr<CShipmentDialog> dialog(new CShipmentDialog(depot, truck));
    ShowOver(dialog, levelWindow);
    return dialog;
}

CShipmentDialog::CShipmentDialog(CDepot& depot, CCar& truck) : m_Depot(depot), m_Truck(truck)
{
    // The class is final, so this virtual call in the constructor reaches the right Setup.
    // m_Opened is still false here, which leaves the tables empty until Open.
    Setup();
}

void CShipmentDialog::Setup()
{
    SetupLayout(LayoutId);
    // The developer's reload after the opening starts again from fresh tables.
    if (m_Opened)
        FillTables();
}

void CShipmentDialog::LoadFromXml(const vx::core::CSettingsGroup& group, const vx::core::CSettingsGroup& templates)
{
    // The base load comes first, since the lookups below search for the widgets of the layout.
    CTradeDialog::LoadFromXml(group, templates);
    // Boxes, load lists and income describe the same cargo and have to be reset together. A box
    // left over would, when cancelled, ask RemoveByType for an entry that is gone.
    ClearBoxes();
    m_GoodsLoad.clear();
    m_AnimalLoad.clear();
    m_IncomeLabel = GetWidget<vx::gui::CLabelWidget>(CostLabelId);
    if (vx::gui::CWidget* const panels = GetWidget<vx::gui::CWidget>(s_PanelsId))
        panels->ClearFlags(FlagDisabled);
    // Only after the label has been looked up, so that the zero is shown as well as stored.
    SetIncome(0);

    if (const vx::core::CSettingsGroup* const boxes = FindBoxesElement(group))
    {
        const float size = static_cast<float>(boxes->GetAttributeInt(s_SizeKey));
        const std::string level = std::to_string(m_Truck.GetLevel());
        // The level is matched as text: a truck of level 2 takes the "upgrade" element whose id is
        // "2". Without a match the dialog gets no boxes.
        const vx::core::CSettingsGroup* const upgrade =
            boxes->FindChildByAttribute(s_UpgradeKey, s_IdKey, level, false);
        VX_ASSERT_MSG(upgrade, u"upgrade");
        if (upgrade)
        {
            const float x = static_cast<float>(upgrade->GetAttributeInt(s_XKey));
            const float y = static_cast<float>(upgrade->GetAttributeInt(s_YKey));
            // With x 10, y 20 and size 50, the last place of the second row lies at 10 + 3 * 50 =
            // 160 and 20 + 49 = 69. If rowItems[1] is 2, its columns 0 and 1 are usable and 2 and
            // 3 are locked.
            const auto rowItems = ReadRowItems(*upgrade);
            // The rows overlap by one unit, so that their frames share a line.
            for (int row = 0; row < RowCount; ++row)
                for (int column = 0; column < ColumnCount; ++column)
                    AddBoxPlace(column < rowItems[row], x + static_cast<float>(column) * size,
                                y + static_cast<float>(row) * (size - 1.0f), size);
        }
    }

    m_PetTable = GetWidget<CListBoxWidget>(s_PetTableId);
    VX_ASSERT_MSG(m_PetTable, u"m_PetTable");
    m_ProductTable = GetWidget<CListBoxWidget>(s_ProductTableId);
    VX_ASSERT_MSG(m_ProductTable, u"m_ProductTable");
}

void CShipmentDialog::Open()
{
    // Calls the window's opening directly instead of CTradeDialog::Open, so that the tables are
    // filled before the show effect starts.
    CWindow::Open();
    CenterInParent();
    m_Opened = true;
    FillTables();
    RunEffect(CreateShowEffect(nullptr), [this] { OnAppearFinished(); });
}

// Rows are added without removing earlier ones, so the tables must be empty on entry; a second
// call on the same tables would list each kind twice. Without a level view the animals' table
// stays empty.
void CShipmentDialog::FillTables()
{
    m_ProductTable = GetWidget<CListBoxWidget>(s_ProductTableId);
    if (m_ProductTable)
        for (const CDepotItem& stored : m_Depot.GetItems())
            m_ProductTable->AddItem(CShipmentTableRow::Create(*this, *m_ProductTable, stored));
    if (const CLevelView* const view = CLevelView::Instance(); view && m_PetTable)
        for (const auto& [type, item] : view->GetSellablePets())
            m_PetTable->AddItem(CShipmentTableRow::Create(*this, *m_PetTable, item));
}

void CShipmentDialog::AddToLoad(CShipmentTableRow& row, int32_t quantity)
{
    // A copy, because SetCount below changes the row's own item while the units are still being
    // distributed.
    const CSaleItem item = row.GetItem();
    CListBoxWidget& table = row.GetTable();
    // Keeps the row alive after RemoveItem has dropped it from the table.
    const vx::misc::CPtr<CShipmentTableRow> held(&row);
    CLevelEvents& events = CGameEvents::Instance().GetLevelEvents();
    // The callback runs with the units one box took, and the books agree again after each run. If
    // a row of 10 goes into two boxes as 6 and 4, the first run leaves the row at 4, and the
    // second finds 4 > 4 false and removes it.
    const int32_t left = CSaleBoxWidget::Distribute(
        GetBoxes(), item, quantity,
        [&](CSaleBoxWidget&, int32_t units)
        {
            SetOkEnabled(true);
            if (held->GetItem().GetCount() > units)
            {
                held->SetCount(held->GetItem().GetCount() - units);
            }
            else
            {
                table.RemoveItem(held);
            }
            // The list is chosen here by the row's table, but by the type when a box is cancelled.
            // The two agree as long as the animals' table holds types from FirstAnimalType on and
            // the goods' table lower ones.
            AddByType(&table == m_PetTable ? m_AnimalLoad : m_GoodsLoad, item, units);
            // Once per box filled: helpers count as products shipped too.
            if (item.m_Type == CatType || item.m_Type == DogType)
                events.HelperShipped.Raise();
            events.ProductShipped.Raise();
            SetIncome(int64_t(m_Income) + int64_t(units) * item.m_SaleCost);
            if (m_ProductTable)
                m_ProductTable->Arrange();
        });
    // Units that found no box were not taken off the row, so they remain there to load.
    if (left > 0)
        ShowOverloadHint("car");
}

void CShipmentDialog::OnBoxCancelled(const CSaleItem& item)
{
    SetIncome(int64_t(m_Income) - int64_t(item.GetCount()) * item.m_SaleCost);
    // The load entry goes before the emptiness test below; tested earlier, the last cancelled box
    // would leave "ok" enabled.
    RemoveByType(LoadOf(item.m_Type), item);
    if (m_GoodsLoad.empty() && m_AnimalLoad.empty())
        SetOkEnabled(false);
    CListBoxWidget* const table = TableOf(item.m_Type);
    if (!table)
        return;
    // A row is missing when all its units had been loaded. Otherwise its count grows back: a row
    // at 4 that gets a box of 6 returned shows 10.
    if (CShipmentTableRow* const row = FindRow(*table, item.m_Type))
    {
        row->SetCount(row->GetItem().GetCount() + item.GetCount());
    }
    else
    {
        // In type order: behind the last row of a smaller type.
        const vx::gui::CWidget* after = nullptr;
        for (const CListBoxWidget::ItemPtr& listed : table->m_Items)
            if (const auto* other = dynamic_cast<const CShipmentTableRow*>(listed.Get());
                other && other->GetItem().m_Type < item.m_Type)
                after = other;
        // The new row starts with the cancelled box's units as its count. With rows of types 3, 7
        // and 9 listed and type 8 returned, the scan above ends at the row of 7.
        table->InsertItem(CShipmentTableRow::Create(*this, *table, item), after);
    }
    if (table == m_ProductTable)
        m_ProductTable->Arrange();
}

CShipmentTableRow* CShipmentDialog::FindRow(const CListBoxWidget& table, int32_t type)
{
    for (const CListBoxWidget::ItemPtr& listed : table.m_Items)
        if (auto* row = dynamic_cast<CShipmentTableRow*>(listed.Get()); row && row->GetItem().m_Type == type)
            return row;
    return nullptr;
}

// A load of 5 units of type 3 and 2 of type 7, against a stock of 4 of type 3 and none of type 7,
// becomes 4 of type 3 and answers 3. Erasing in place keeps the list sorted by type, as AddByType
// needs.
int32_t CShipmentDialog::CutToStock(std::vector<CSaleItem>& load, const std::vector<CSaleItem>& stock)
{
    int32_t cut = 0;
    for (auto entry = load.begin(); entry != load.end();)
    {
        const auto held = std::find_if(stock.begin(), stock.end(),
                                       [&](const CSaleItem& item) { return item.m_Type == entry->m_Type; });
        const int32_t count = std::min(entry->GetCount(), held != stock.end() ? held->GetCount() : 0);
        cut += entry->GetCount() - count;
        if (count < 1)
        {
            entry = load.erase(entry);
            continue;
        }
        entry->SetCount(count);
        ++entry;
    }
    return cut;
}

// The order matters: the load is cut before anything is taken, so that depot, level and truck all
// work from the same final lists and income.
void CShipmentDialog::OnOk()
{
    // The level may have gone on under the dialog: houses take goods, animals die or leave.
    const std::vector<CSaleItem> goods(m_Depot.GetItems().begin(), m_Depot.GetItems().end());
    std::vector<CSaleItem> animals;
    CLevelView* const view = CLevelView::Instance();
    if (view)
        for (const auto& [type, item] : view->GetSellablePets())
            animals.push_back(item);
    const int32_t cut = CutToStock(m_GoodsLoad, goods) + CutToStock(m_AnimalLoad, animals);
    if (cut > 0)
    {
        // Summed afresh from the lists, because the cut is a number of units without their prices.
        SetIncome(SumOf(m_GoodsLoad, &CSaleItem::m_SaleCost) + SumOf(m_AnimalLoad, &CSaleItem::m_SaleCost));
        VX_LOG("game", vx::misc::LogWarning,
               "The shipment loses %d units the farm no longer holds; the truck brings %d coins", cut, m_Income);
    }

    for (const CSaleItem& entry : m_GoodsLoad)
    {
        CDepotItem taken;
        taken.m_Type = entry.m_Type;
        taken.SetCount(entry.GetCount());
        m_Depot.RemoveItem(taken);
    }
    // Only goods that left the depot cause a save here; a load of animals alone does not.
    if (!m_GoodsLoad.empty())
        if (CProfile* const profile = CProfileManager::Instance().GetCurrentProfile())
            profile->Save();
    // Without a view the animals' stock above was empty, so the cut has already cleared
    // m_AnimalLoad and its income.
    if (view)
        for (const CSaleItem& entry : m_AnimalLoad)
            view->ShipPets(entry);
    if (m_ProductTable)
        m_ProductTable->UpdateContentSize();
    m_Truck.Send(m_Income, 0);
    Leave();
}

void CShipmentDialog::SetIncome(int64_t income)
{
    // Clamped while still 64 bits wide: 2000000000 plus 500000000 would wrap in 32 bits, but ends
    // at 2147483647 here.
    m_Income = static_cast<int32_t>(std::clamp<int64_t>(income, 0, INT32_MAX));
    if (m_IncomeLabel)
        m_IncomeLabel->SetText(ToWString(m_Income));
}

} // namespace game
