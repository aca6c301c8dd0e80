/*
 * Copies a running level view into a level state without changing the view. The view's own values,
 * bonuses and goals go first, then the object lists, the services found in the scene and the
 * houses. Container elements are appended, so the state passed in has to be a fresh one; the level
 * view makes a new one for each save.
 */
#include "Game/LevelSaveWriter.h"

#include "Game/AreaProduce.h"
#include "Game/LevelSavableState.h"
#include "Game/LevelView.h"
#include "Game/houses/House.h"
#include "Game/service/Airplane.h"
#include "Game/service/Car.h"
#include "Game/service/Depot.h"
#include "Game/service/Well.h"

#include "qe/Scene.h"

namespace game
{

void CLevelSaveWriter::Write(CLevelSavableState& state) const
{
    WriteValues(state);
    m_View.m_Objects.SaveLists(state);
    WriteServices(state);
    // Houses are written in the view's own order, which the reader relies on to pair records of
    // the same id.
    for (const CHouse* house : m_View.m_Houses)
        house->SaveState(state.m_LevelHouses.Add());
}

void CLevelSaveWriter::WriteValues(CLevelSavableState& state) const
{
    state.m_SaveVersion = SAVE_VERSION;
    state.m_LevelTime = m_View.m_Clock.GetSeconds();
    state.m_LevelTimeMs = m_View.m_Clock.GetElapsedMs();
    state.m_LevelCoins = m_View.m_Coins;
    state.m_LevelIsEnemyClicked = m_View.m_Flags.m_EnemyClicked;
    state.m_LevelIsProductClicked = m_View.m_Flags.m_ProductClicked;
    state.m_LevelIsCareful = m_View.m_Flags.m_Careful;
    state.m_LevelIsWellClicked = m_View.m_Flags.m_WellClicked;
    // Bonuses whose time has run out are written too, with 0, and stay inactive when play begins
    // again.
    for (const auto& [type, remaining] : m_View.m_TimedBonuses)
    {
        CBonusesLevelState& bonus = state.m_LevelBonuses.Add();
        bonus.m_BonusId = type;
        bonus.m_BonusCount = remaining;
    }
    const std::vector<CLevelGoal>& goals = m_View.m_Goals.Get();
    for (size_t i = 0; i < goals.size(); ++i)
    {
        CGoalsLevelState& goal = state.m_LevelGoals.Add();
        // The position stands for the goal, as the definition builds the same list again on
        // loading.
        goal.m_GoalIndex = int(i);
        goal.m_GoalValue = goals[i].m_Value;
    }
}

void CLevelSaveWriter::WriteServices(CLevelSavableState& state) const
{
    const qe::CScene& scene = *m_View.m_Scene;
    if (const CWell* well = CWell::Find(scene))
        well->SaveState(state.m_LevelWell);
    if (const CDepot* depot = CDepot::Find(scene))
        depot->SaveState(state.m_LevelDepot);
    if (const CCar* car = CCar::Find(scene))
        car->SaveState(state.m_LevelCar);
    if (const CAirplane* airplane = CAirplane::Find(scene))
        airplane->SaveState(state.m_LevelPlane);
    if (const CAreaProduce* area = CAreaProduce::Find(scene))
        area->SaveTiles(state.m_LevelAreaProduce);
}

} // namespace game
