/*
 * Turns cheat codes into calls on the running level. OnCheat drops everything once the level is
 * won, then either forwards to the level view or uses a helper below. Products and grass both need
 * the scene's grass area for their random points, so they do nothing when FindGrass returns null.
 */
#include "Game/UI/LevelCheats.h"

#include "Game/AreaProduce.h"
#include "Game/GameTypes.h"
#include "Game/LevelView.h"
#include "Game/objects/Product.h"
#include "Misc/GameMath.h"

#include "vx/misc/Assert.h"

namespace game
{
namespace
{

constexpr int s_EnemyBear = 0;
constexpr int s_EnemyFerret = 1;
constexpr int32_t s_FerretCode = 3;

// The level scene's grass area; null, after the assertion, when the level has no scene or no grass.
CAreaProduce* FindGrass(const CLevelView& view)
{
    CAreaProduce* const area = view.GetScene() ? CAreaProduce::Find(*view.GetScene()) : nullptr;
    VX_ASSERT_MSG(area, u"area");
    return area;
}

} // namespace

void CLevelCheats::OnCheat(CCheatEngine::Cheat kind, int32_t value)
{
    if (m_View.IsWon())
        return;
    switch (kind)
    {
    case CCheatEngine::CheatDropCat:
        m_View.AddCat(value);
        break;
    case CCheatEngine::CheatDropDogs:
        m_View.AddDogs(value);
        break;
    case CCheatEngine::CheatAddCoins:
        // The amount is fixed; the cheat's value is not used.
        m_View.AddCoins(CoinsAdded);
        break;
    case CCheatEngine::CheatWinNow:
        m_View.WinLevel();
        break;
    case CCheatEngine::CheatWinSilver:
        m_View.WinLevelWithSilver();
        break;
    case CCheatEngine::CheatWinBronze:
        m_View.WinLevelWithBronze();
        break;
    case CCheatEngine::CheatDropProduct:
        DropProduct(value);
        break;
    case CCheatEngine::CheatGrowGrass:
        GrowGrass();
        break;
    case CCheatEngine::CheatDropEnemy:
        SendEnemy(value);
        break;
    default:
        break;
    }
}

void CLevelCheats::DropProduct(int32_t id)
{
    CAreaProduce* const area = FindGrass(m_View);
    if (!area)
        return;
    const vx::core::CVector2 point = area->GetRandomPoint();
    // An id without a product fails the types' assertion; nothing falls then.
    const vx::IdString name = CGameTypes::Instance().GetProductName(id);
    if (name.IsEmpty())
        return;
    // The scene can be dereferenced because FindGrass returns an area only when there is a scene.
    CProduct* const product = CProduct::Create(*m_View.GetScene(), name, point);
    if (!product)
        return;
    // The upper bound is exclusive, so the delay is 0 to 99 ms.
    const int delay = RandomRange(0, MaxDropDelay);
    // The drop starts one product height above zero and keeps the same X, so it falls straight
    // down: a product 40 high starts at Y = -40.
    product->DropWithParachute(static_cast<uint32_t>(delay), point.X, -product->GetSize().Y, point.X,
                               point.Y);
}

void CLevelCheats::GrowGrass()
{
    CAreaProduce* const area = FindGrass(m_View);
    if (!area)
        return;
    for (int patch = 0; patch < GrassPatches; ++patch)
    {
        // Points are drawn independently and cut to whole numbers, so several of the patches may
        // land on the same spot.
        const vx::core::CVector2 point = area->GetRandomPoint();
        area->GrowGrass(static_cast<int>(point.X), static_cast<int>(point.Y));
    }
}

void CLevelCheats::SendEnemy(int32_t code)
{
    if (code < 0 || code > s_FerretCode)
        return;
    // Code 2 sends a bear with task 2, while code 3 only selects the ferret and is not passed on
    // as a task.
    if (code == s_FerretCode)
        m_View.SpawnEnemy(0, s_EnemyFerret);
    else
        m_View.SpawnEnemy(code, s_EnemyBear);
}

} // namespace game
