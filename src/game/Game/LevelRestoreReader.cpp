/*
 * Restores a saved level into a level view in two passes. The first sets the view's coins, flags,
 * clock, bonuses and goals, then the object lists, the services and the products. The second hands
 * the house records to the houses, so it has to wait until the view has placed them. A goal or
 * house record that fits nothing in the level is logged and passed over, and the rest are still
 * read.
 */
#include "Game/LevelRestoreReader.h"

#include "Game/AreaProduce.h"
#include "Game/LevelSavableState.h"
#include "Game/LevelView.h"
#include "Game/houses/House.h"
#include "Game/objects/Product.h"
#include "Game/service/Airplane.h"
#include "Game/service/Car.h"
#include "Game/service/Depot.h"
#include "Game/service/Well.h"

#include "qe/Scene.h"
#include "vx/misc/Log.h"

#include <algorithm>
#include <map>

namespace game
{

void CLevelRestoreReader::ReadBeforeHouses()
{
    ReadValues();
    ReadGoals();
    m_View.m_Objects.RestoreLists(m_State);
    ReadServices();
    ReadProducts();
}

void CLevelRestoreReader::ReadValues()
{
    const int coins = m_State.m_LevelCoins.Get();
    if (coins < 0)
        VX_LOG("game", vx::misc::LogWarning, "The saved level coins %d are below 0 and read as 0", coins);
    m_View.m_Coins = std::max(coins, 0);
    CLevelView::SFlags& flags = m_View.m_Flags;
    flags.m_EnemyClicked = m_State.m_LevelIsEnemyClicked.Get();
    flags.m_ProductClicked = m_State.m_LevelIsProductClicked.Get();
    flags.m_Careful = m_State.m_LevelIsCareful.Get();
    flags.m_WellClicked = m_State.m_LevelIsWellClicked.Get();
    m_View.m_Clock.Restore(m_State.m_LevelTime.Get(), m_State.m_LevelTimeMs.Get(), m_View.m_LevelInfo);
    // Despite its name, m_BonusCount carries the bonus's remaining time. Two records with one id
    // share a map entry, so the later one wins.
    for (const auto& bonus : m_State.m_LevelBonuses.GetElements())
        m_View.m_TimedBonuses[bonus->m_BonusId.Get()] = bonus->m_BonusCount.Get();
}

void CLevelRestoreReader::ReadGoals()
{
    for (const auto& goal : m_State.m_LevelGoals.GetElements())
    {
        const int index = goal->m_GoalIndex.Get();
        // The sign is tested before the cast, because -1 turned into a size_t would be a huge
        // index.
        if (index < 0 || !m_View.m_Goals.AddAt(size_t(index), goal->m_GoalValue.Get()))
            VX_LOG("game", vx::misc::LogWarning,
                   "The saved goal_index %d is outside the level's %zu goals, skipped", index,
                   m_View.m_Goals.Get().size());
    }
}

void CLevelRestoreReader::ReadServices()
{
    const qe::CScene& scene = *m_View.m_Scene;
    if (CWell* well = CWell::Find(scene))
        well->RestoreState(m_State.m_LevelWell);
    if (CDepot* depot = CDepot::Find(scene))
        depot->LoadState(m_State.m_LevelDepot);
    if (CCar* car = CCar::Find(scene))
        car->RestoreState(m_State.m_LevelCar);
    if (CAirplane* airplane = CAirplane::Find(scene))
        airplane->RestoreState(m_State.m_LevelPlane);
    if (CAreaProduce* area = CAreaProduce::Find(scene))
        area->RestoreTiles(m_State.m_LevelAreaProduce);
}

void CLevelRestoreReader::ReadProducts()
{
    // A product that expired while the level was away is gone already: it never joins the ground.
    for (const auto& record : m_State.m_LevelProducts.GetElements())
    {
        if (CProduct* product = CProduct::RestoreState(*m_View.m_Scene, *record))
            product->AddToLevel();
    }
}

void CLevelRestoreReader::ReadHouses()
{
    std::map<vx::IdString, size_t, vx::StringLess> used;
    for (const auto& record : m_State.m_LevelHouses.GetElements())
    {
        const vx::IdString& id = record->m_HouseId.Get();
        // The number of earlier records with this id says how many houses of that id to pass over.
        // For the second record of an id skip is 1: the first matching house lowers it to 0 and is
        // refused, the second finds 0 and is taken. The id is compared first, so houses of other
        // ids leave skip alone.
        size_t skip = used[id]++;
        const auto house =
            std::find_if(m_View.m_Houses.begin(), m_View.m_Houses.end(),
                         [&](const CHouse* candidate) { return candidate->GetId() == id && skip-- == 0; });
        if (house == m_View.m_Houses.end())
        {
            VX_LOG("game", vx::misc::LogWarning, "The saved house '%s' has no house in the level, skipped",
                   id.CStr());
            continue;
        }
        (*house)->RestoreState(*record);
    }
}

} // namespace game
