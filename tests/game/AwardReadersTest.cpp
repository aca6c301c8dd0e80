#include "AwardReaders.h"
#include "Awards/Awards.h"
#include "Misc/CheatEngine.h"
#include "map/Roulette/RouletteAwardDialog.h"

#include "Awards/AwardsFixture.h"
#include "map/Roulette/RouletteFixture.h"

#include <gtest/gtest.h>

namespace game::test
{
namespace
{

// The awards' catalogue goes in before the roulette's fixture builds the player.
struct SAwardsFirst
{
    CScopedAwardsCatalogue m_Catalogue{AwardsXml({})};
};

// The roulette over a window with the application's award readers; the developer's prize codes set the reels.
class AwardReaders : public SAwardsFirst, public CRouletteFixture
{
protected:
    AwardReaders() { InstallAwardReaders(); }
    ~AwardReaders() override { RemoveAwardReaders(); }

    static int32_t Progress(const char* award)
    {
        return CProfileManager::Instance().GetCurrentProfile()->GetAwards().GetAward(award)->m_Progress;
    }
};

// award11 counts the spins whose three reels stopped on one prize: the same type and value; every spin
// counts for award10.
TEST_F(AwardReaders, TheRoulettesReelsDecideTheTripleAward)
{
    struct SCase
    {
        int m_Code;
        int32_t m_Triple; // what the spin adds to award11
    };
    const SCase cases[] = {
        {0, 1},  // token, token, token
        {5, 1},  // bonus 3 three times
        {9, 0},  // token, stars, token
        {10, 0}, // token, token and a bonus
        {3, 1},  // bonus 5 three times
    };
    CRouletteWindow* roulette = OpenRoulette();
    ASSERT_NE(roulette, nullptr);
    Settle();
    int32_t spins = 0;
    int32_t triples = 0;
    for (const SCase& c : cases)
    {
        CCheatEngine::Instance().Fire(CCheatEngine::CheatRollPrize, c.m_Code);
        triples += c.m_Triple;
        EXPECT_EQ(Progress("award10"), ++spins) << c.m_Code;
        EXPECT_EQ(Progress("award11"), triples) << c.m_Code;
        Settle(70);
        if (auto* const dialog = dynamic_cast<CRouletteAwardDialog*>(roulette->GetModal().Get()))
            dialog->Dismiss();
        Settle();
        ASSERT_EQ(roulette->GetModal(), nullptr) << c.m_Code;
    }
}

} // namespace
} // namespace game::test
