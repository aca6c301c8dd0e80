/*
 * Counts a level's seconds against the level clock's total and switches the window's medal icons
 * as time limits pass. Tick advances the seconds and then calls UpdateMedals, whose flags make
 * each ordinary medal change happen once.
 */
#include "Game/LevelClock.h"

#include "Common/UI/Window.h"
#include "Game/LevelWindow.h"
#include "Game/levels/LevelInfo.h"
#include "Misc/GameTexts.h"

namespace game
{

void CLevelClock::Restore(int32_t seconds, int32_t elapsedMs, const CLevelInfo& definition)
{
    m_ElapsedMs = elapsedMs;
    m_Seconds = seconds;
    if (m_Seconds > definition.GetSilverTime())
        m_RestoredPastSilver = true;
}

void CLevelClock::Tick(int32_t total, const CLevelInfo& definition, ILevelWindow& window)
{
    // After Begin(500) the first second falls due at 1500 and is counted once total exceeds that.
    // A jump to 4000 takes three steps to catch up, through 2500 and 3500 to 4500.
    if (m_NextSecondTick >= total)
        return;
    ++m_Seconds;
    m_NextSecondTick += 1000;
    window.GetWindow().SetMenuButtonText(FormatTime(m_Seconds));
    UpdateMedals(definition, window);
}

void CLevelClock::UpdateMedals(const CLevelInfo& definition, ILevelWindow& window)
{
    const int32_t gold = definition.GetGoldTime();
    const int32_t silver = definition.GetSilverTime();
    if (m_RestoredPastSilver && m_Seconds > silver)
    {
        window.ShowGoldTime(false, gold);
        window.ShowSilverTime(false, silver);
        m_GoldPossible = m_SilverPossible = false;
    }
    // Silver is tested before gold: a time past both goes straight to bronze and clears the gold
    // flag, so the block below cannot bring silver back.
    if (m_SilverPossible && m_Seconds > silver)
    {
        window.ShowGoldTime(false, gold);
        window.ShowSilverTime(false, silver);
        window.ShowBronzeTime();
        m_GoldPossible = m_SilverPossible = false;
    }
    if (m_GoldPossible && m_Seconds > gold)
    {
        window.ShowGoldTime(false, gold);
        window.ShowSilverTime(true, silver);
        m_GoldPossible = false;
        m_SilverPossible = true;
    }
}

} // namespace game
