#include "map/Roulette/RouletteAwardDialog.h"

#include "RouletteFixture.h"

#include "vx/gui/InputKeys.h"
#include "vx/gui/LabelWidget.h"

#include <string>

namespace game::test
{
namespace
{

// A strip of tokens only: every spin wins seven tokens (code 0).
class RoulettePrizeKept : public CRouletteFixture
{
protected:
    RoulettePrizeKept()
        : CRouletteFixture("<config>" + RouletteRollParams +
                           R"(<roulette_items><item name="token" type="token" image="roulet_item_8"/>
                              <item name="token" type="token" image="roulet_item_8"/>
                              <item name="token" type="token" image="roulet_item_8"/></roulette_items></config>)")
    {
    }

    // The tokens of the player as a new manager over the same folder loads them.
    int32_t SavedTokens() const
    {
        CProfileManager fresh{vx::CPathString(m_Folder.Path().u16string())};
        fresh.LoadProfiles();
        return fresh.GetProfileCount() == 1 ? fresh.GetProfile(0)->GetShop().GetMoney().GetTokens() : -1;
    }
    std::u16string Tokens(const CRouletteWindow& window) const
    {
        return dynamic_cast<vx::gui::CLabelWidget&>(*window.FindChild(vx::IdString("tokens"), true)).GetText();
    }
};

// The prize is the player's, saved, as soon as the reels stop: a game that ends under the prize dialog keeps
// it. The dialog comes a second later and only shows it; each way of closing it sends "update_vals", which
// refreshes the labels, and grants nothing more.
TEST_F(RoulettePrizeKept, TheSavedPurseHoldsThePrizeBeforeTheDialogCloses)
{
    for (const char* way : {"ok", "close", "escape"})
    {
        SCOPED_TRACE(way);
        SetTokens(1);
        const vx::misc::CPtr<CRouletteWindow> window = OpenRoulette();
        Settle();
        Press(*window, "button_roll");
        ASSERT_TRUE(window->IsRolling());
        ASSERT_TRUE(RunSpin(*window));
        EXPECT_EQ(Shop().GetMoney().GetTokens(), 7);
        EXPECT_EQ(SavedTokens(), 7);
        EXPECT_EQ(window->GetModal(), nullptr);
        window->Dismiss(); // the prize waits for its dialog
        Press(*window, "close");

        for (int ms = 0; ms < CRouletteWindow::PrizeDelayMs + 32 && !window->GetModal(); ms += 16)
            Frame(*m_Parent, 16);
        auto* const dialog = dynamic_cast<CRouletteAwardDialog*>(window->GetModal().Get());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(m_Audio.CallsStartingWith("PlaySound fanfare_aim").size(), 1u);
        Settle();
        EXPECT_EQ(SavedTokens(), 7);

        SetTokens(9); // won elsewhere meanwhile: the labels follow on "update_vals"
        if (std::string(way) == "escape")
            dialog->OnKeyDown(vx::gui::KeyEscape, 0, 0, false);
        else
            dialog->OnEvent(vx::gui::CPushBehaviour::EventPressed,
                            dialog->FindChild(vx::IdString(way), true).Get());
        Settle();
        EXPECT_EQ(window->GetModal(), nullptr);
        EXPECT_EQ(Shop().GetMoney().GetTokens(), 9);
        EXPECT_EQ(Tokens(*window), u"9");
        window->Dismiss();
        Settle();
        EXPECT_EQ(m_Parent->GetModal(), nullptr);
        m_Audio.ClearCalls();
    }
}

// The dialog lays its entries side by side, centred in "items".
TEST_F(RoulettePrizeKept, TheDialogCentresItsEntries)
{
    CRouletteItem token;
    token.m_Type = "token";
    const CRoulettePrize prize = MakeRoulettePrize(9, {token, token, token});
    CRouletteAwardDialog::Open(prize, *m_Parent);
    auto* const dialog = dynamic_cast<CRouletteAwardDialog*>(m_Parent->GetModal().Get());
    ASSERT_NE(dialog, nullptr);
    const vx::gui::CWidget& items = *dialog->FindChild(vx::IdString("items"), true);
    EXPECT_FLOAT_EQ(items.GetPosition().X + items.GetSize().X / 2, dialog->GetSize().X / 2);
    std::vector<const vx::gui::CWidget*> entries;
    for (const vx::misc::CPtr<vx::gui::CWidget>& child : items.m_Children)
        if (dynamic_cast<const CRouletteAwardDialog::CRouleteWinWidget*>(child.Get()))
            entries.push_back(child.Get());
    ASSERT_EQ(entries.size(), 2u);
    const float width = entries[0]->GetSize().X;
    const float left = std::min(entries[0]->GetPosition().X, entries[1]->GetPosition().X);
    const float right = std::max(entries[0]->GetPosition().X, entries[1]->GetPosition().X) + width;
    EXPECT_FLOAT_EQ(left + right, items.GetSize().X);
    EXPECT_FLOAT_EQ(right - left, 2 * width);
    std::vector<std::u16string> values;
    for (const vx::gui::CWidget* entry : entries)
        values.push_back(dynamic_cast<vx::gui::CLabelWidget&>(*entry->FindChild(vx::IdString("value"), true)).GetText());
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, (std::vector<std::u16string>{u"3", u"500"}));
}

} // namespace
} // namespace game::test
