#include "Game/UI/GameWindow.h"

#include "Common/UI/ListBoxWidget.h"

#include "Game/GameTypes.h"
#include "Game/LevelObjects.h"
#include "Game/LevelView.h"
#include "Game/UI/PlaneDialog.h"
#include "Game/UI/ShipmentDialog.h"
#include "Game/objects/DepotItem.h"
#include "Game/service/Airplane.h"
#include "Game/service/Car.h"
#include "Game/service/Depot.h"

#include "vx/gui/ButtonWidget.h"
#include "vx/gui/InputKeys.h"

#include "FarmLevelGoldenFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace game::test
{
namespace
{

// Level 2 of the built game folder in its game window, as the game sets it up (the packages, the
// configuration, the type and level tables, the player "Player", silent sounds, the game's kinds), drawn on
// headless OpenGL on a clock of the test's own, with a trade dialog open over it.
class TradeDialogGolden : public CFarmLevelGoldenFixture
{
protected:
    // Frames of 16 ms.
    void Frames(int count) { Play(count * 16); }

    // Level 2 opened and played until its farm has landed.
    bool EnterLevel()
    {
        ShowLevel(2);
        if (!PlayUntilStarted())
            return false;
        Frames(200);
        return true;
    }

    qe::CScene& Scene() { return *m_Window->GetLevelView().GetScene(); }

    // The button of the id inside the widget, pressed through the level window.
    void Press(const vx::gui::CBaseWidget& parent, const char* id)
    {
        const vx::misc::CPtr<vx::gui::CWidget> widget = parent.FindChild(vx::IdString(id), true);
        ASSERT_TRUE(widget) << id;
        const vx::core::CVector2 corner = widget->GetAbsolutePosition(true);
        const vx::core::CPoint at{static_cast<int>(corner.X + widget->GetSize().X * 0.5f),
                                  static_cast<int>(corner.Y + widget->GetSize().Y * 0.5f)};
        m_Parent->OnMouseDown(at, 0, 0, false);
        m_Parent->OnMouseUp(at, 0, 0, false);
        Frames(1);
    }

};

// The airplane's order over level 2: the egg's row, five eggs in the plane's two boxes, the total, "ok" on.
TEST_F(TradeDialogGolden, PlaneDialogWithFiveEggsOrderedMatchesItsGolden)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    ASSERT_TRUE(EnterLevel());
    CAirplane* plane = CAirplane::Find(Scene());
    ASSERT_NE(plane, nullptr);
    m_Window->ShowPlaneDialog(*plane);
    Frames(60);
    const auto* dialog = dynamic_cast<const CPlaneDialog*>(m_Window->GetModal().Get());
    ASSERT_NE(dialog, nullptr);
    Press(*dialog, "button_five");
    Frames(2);
    EXPECT_EQ(dialog->GetTotalCost(), 50);
    EXPECT_TRUE(MatchesGolden("game/plane_dialog"));
    ExpectNoErrorLines();
}

// The truck's shipment over level 2 with ten eggs in the depot: six eggs and a chicken loaded, the rest in
// the tables, the income, "ok" on.
TEST_F(TradeDialogGolden, ShipmentDialogWithEggsAndAChickenLoadedMatchesItsGolden)
{
    ASSERT_TRUE(m_Graphics.HasDevice());
    ASSERT_TRUE(EnterLevel());
    CDepot* depot = CDepot::Find(Scene());
    CCar* truck = CCar::Find(Scene());
    ASSERT_TRUE(depot && truck);
    truck->SetUpgrade(3);
    CDepotItem eggs = CGameTypes::Instance().GetProductItem(1);
    eggs.SetCount(10);
    ASSERT_TRUE(depot->AddItem(eggs));
    depot->ReceiveItem(eggs);
    m_Window->ShowShipmentDialog(*depot, *truck);
    Frames(60);
    const auto* dialog = dynamic_cast<const CShipmentDialog*>(m_Window->GetModal().Get());
    ASSERT_NE(dialog, nullptr);
    for (int i = 0; i < 6; ++i)
        Press(*dialog->GetProductTable(), "button_one");
    Press(*dialog->GetPetTable(), "button_one");
    Frames(2);
    EXPECT_EQ(dialog->GetIncome(), 6 * 5 + 50);
    EXPECT_TRUE(MatchesGolden("game/shipment_dialog"));
    ExpectNoErrorLines();
}

} // namespace
} // namespace game::test
