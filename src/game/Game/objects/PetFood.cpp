/*
 * Keeps the picture of a grass tile in step with the amount left on it. Create clones a random
 * look and Setup hides the pictures, places the tile and calls SetAmount, which reveals the one
 * that fits. m_Index remembers the visible picture, so a later change knows which one to hide.
 */
#include "Game/objects/PetFood.h"

#include "Game/AreaProduce.h"
#include "Game/SceneLookup.h"

#include "qe/objects/ImageObject.h"
#include "vx/misc/Assert.h"
#include "vx/misc/Random.h"

#include <algorithm>

namespace game
{

namespace
{

const vx::IdString kLooks[] = {vx::IdString("grass1"), vx::IdString("grass2"), vx::IdString("grass3")};
constexpr int kLastIndex = static_cast<int>(CPetFood::s_ImageNames.size()) - 1;

} // namespace

CPetFood::CPetFood(qe::CScene& scene) : CGameObject(scene) {}

CPetFood* CPetFood::Create(qe::CScene& scene, CAreaProduce* area, int amount, float x, float y)
{
    const int look = vx::misc::Rand() % 3;
    CPetFood* const tile = AddClone<CPetFood>(scene, kLooks[look]);
    if (tile)
        tile->Setup(area, amount, x, y);
    return tile;
}

std::unique_ptr<qe::CSceneObject> CPetFood::Clone() const
{
    return std::make_unique<CPetFood>(*this);
}

void CPetFood::Setup(CAreaProduce* area, int amount, float x, float y)
{
    // Set before SetAmount runs, which needs the area when the amount is zero or less.
    m_Area = area;
    // Drawn once for the whole tile, so the grass does not switch sides as its pictures change.
    const bool flipped = (vx::misc::Rand() & 1) != 0;
    for (const char* const name : s_ImageNames)
    {
        auto* const image = dynamic_cast<qe::CImageObject*>(FindChild(vx::IdString(name)));
        if (!image)
            continue;
        image->m_Flags |= qe::CSceneObject::FlagHidden;
        if (flipped)
            image->m_ImageFlags |= qe::CImageObject::FlipHorizontally;
    }
    m_Flags &= static_cast<uint16_t>(~qe::CSceneObject::FlagHidden);
    SetPosition(x, y);
    m_ZFromFeet = false;
    m_Z = TileZ;
    SetAmount(amount);
}

void CPetFood::SetAmount(int amount)
{
    if (amount <= 0)
    {
        // The area drops its pointer before the tile leaves the scene; clearing m_Area keeps a
        // second call from reporting the tile again.
        if (m_Area)
            m_Area->RemoveTile(this);
        m_Area = nullptr;
        RemoveFromScene();
        return;
    }
    m_Amount = amount;
    // ShowImage works on m_Index, so the old picture must be hidden before the index changes.
    ShowImage(false);
    // Amounts 1 and 2 give picture 0, 3 gives 21 / 20 = 1, 10 gives 3 and 18 gives 6; 20 would
    // give 7 and is capped at 6.
    m_Index = static_cast<int>(std::min(static_cast<unsigned>(amount) * 7u / 20u, static_cast<unsigned>(kLastIndex)));
    ShowImage(true);
}

void CPetFood::ShowImage(bool shown)
{
    VX_ASSERT_MSG(m_Index >= 0 && m_Index <= kLastIndex,
                  u"m_Index < (sizeof(s_ImageNames) / sizeof(s_ImageNames[0]))");
    auto* const image = dynamic_cast<qe::CImageObject*>(FindChild(vx::IdString(s_ImageNames[size_t(m_Index)])));
    VX_ASSERT(image);
    if (!image)
        return;
    if (shown)
        image->m_Flags &= static_cast<uint16_t>(~qe::CSceneObject::FlagHidden);
    else
        image->m_Flags |= qe::CSceneObject::FlagHidden;
}

} // namespace game
