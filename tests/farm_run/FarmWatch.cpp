/*
 * Polls the open level and notes only what has changed. Look writes the houses, goals, depot,
 * truck and well as short texts, each under its own key, and Set compares a text with the last one
 * for that key. A key starts out with an empty text, so its first look is noted. A change shows
 * only if it alters the text.
 */
#include "FarmWatch.h"

#include "Game/FarmHarness.h"

#include "Game/LevelView.h"
#include "Game/houses/House.h"
#include "Game/service/Car.h"
#include "Game/service/Depot.h"
#include "Game/service/Well.h"

#include <cmath>

namespace game::test
{

void CFarmWatch::Set(const std::string& key, const std::string& text)
{
    std::string& last = m_Last[key];
    if (last == text)
        return;
    last = text;
    m_Harness.Note("watch " + key + " " + text);
}

void CFarmWatch::Look()
{
    CLevelView* const view = m_Harness.View();
    // The last texts are kept while no level is open, so after a return only differences are
    // noted.
    if (!view || !view->GetScene())
        return;

    const std::vector<CHouse*>& houses = view->GetHouses();
    for (size_t i = 0; i < houses.size(); ++i)
    {
        const CHouse& house = *houses[i];
        std::string text = "type " + std::to_string(house.m_Type) + " place " + std::to_string(house.PlaceNumber()) +
                           " level " + std::to_string(house.GetLevel()) + " state " + std::to_string(house.m_State);
        if (house.m_Backstage)
            text += " backstage";
        if (house.m_State == CHouse::StateOrdered)
            text += " order " + std::to_string(house.m_LastOrder) + " of " +
                    std::to_string(house.GetRawMaterials().size());
        Set("house " + std::to_string(i), text);
    }
    for (const CLevelGoal& goal : view->GetGoals().Get())
        Set("goal " + std::to_string(goal.m_Type), std::to_string(goal.m_Value) + "/" + std::to_string(goal.m_Target));

    const qe::CScene& scene = *view->GetScene();
    if (const CDepot* depot = CDepot::Find(scene))
        Set("depot", "fullness " + std::to_string(depot->GetFullness()) + " level " +
                         std::to_string(depot->GetUpgradeIndex() + 1));
    if (const CCar* car = CCar::Find(scene))
        Set("truck", "state " + std::to_string(car->m_State) + " level " + std::to_string(car->GetLevel()));
    // Water is rounded to a whole number: a fall from 41.2 to 40.8 stays "41" and notes nothing.
    if (const CWell* well = CWell::Find(scene))
        Set("well", "level " + std::to_string(well->GetLevel()) + " water " +
                        std::to_string(int(std::lround(well->GetVolume()))));
}

} // namespace game::test
