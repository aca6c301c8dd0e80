/*
 * Follows a grass tile of a running level from creation to removal. The random draws are handed
 * over before creation, so the tile's look and flip are known in advance. The amount is then
 * lowered by hand to see the picture change and, at zero, the tile leave the scene. Both tests
 * call Play before they use the scene, and step a frame before they check the depth or the scene's
 * object list.
 */
#include "../MeadowLevel.h"

#include "Game/AreaProduce.h"
#include "Game/objects/PetFood.h"

#include "qe/Scene.h"
#include "qe/objects/ImageObject.h"
#include "vx/misc/Random.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::test
{
namespace
{

class FarmPetFood : public CMeadowLevel
{
protected:
    // The ids of the tile's shown pictures.
    static std::vector<std::string> Shown(const CPetFood& tile)
    {
        // The ids keep the order of the children, so comparing with a one-element list also shows
        // that no second picture is visible.
        std::vector<std::string> shown;
        for (const auto& child : tile.GetChildren())
            if (!child->HasAnyFlag(qe::CSceneObject::FlagHidden))
                shown.push_back(child->GetId().CStr());
        return shown;
    }

    bool InScene(const CPetFood* tile) const
    {
        // Compares addresses and does not dereference the tile, so it can be asked about a tile
        // the scene has already let go.
        for (const auto& object : m_View->GetScene()->GetObjects())
            if (object.get() == tile)
                return true;
        return false;
    }
};

TEST_F(FarmPetFood, CreateDrawsTheLookThenTheFlipAndLaysTheTileFlatAtZOne)
{
    struct Case
    {
        int look;
        int flip;
        const char* prototype;
        bool flipped;
    };
    // The results fit remainders by 3 and by 2: a look of 4 gives 4 % 3 = 1, the second prototype,
    // and a flip of 3 gives 3 % 2 = 1, flipped.
    const std::vector<Case> cases = {{0, 0, "grass1", false}, {2, 1, "grass3", true}, {4, 3, "grass2", true}};
    Play();
    qe::CScene& scene = *m_View->GetScene();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.prototype);
        // The draws must be given before Create, which takes the look first and the flip second.
        vx::misc::GiveDraws({c.look, c.flip});
        CPetFood* const tile = CPetFood::Create(scene, m_Area, 28, 400.0f, 900.0f);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->GetId(), vx::IdString(c.prototype));
        EXPECT_FALSE(tile->HasAnyFlag(qe::CSceneObject::FlagHidden));
        EXPECT_EQ(tile->GetPosition().X, 400.0f);
        EXPECT_EQ(tile->GetPosition().Y, 900.0f);
        for (const auto& child : tile->GetChildren())
            EXPECT_EQ((static_cast<const qe::CImageObject&>(*child).m_ImageFlags & qe::CImageObject::FlipHorizontally) != 0,
                      c.flipped);
        EXPECT_EQ(Shown(*tile), std::vector<std::string>{"grass_7"});
        m_Harness->Step(16);
        EXPECT_EQ(tile->m_Z, CPetFood::TileZ);
    }
}

TEST_F(FarmPetFood, TheAmountPicksThePictureAndNoneLeftRemovesTheTile)
{
    struct Case
    {
        int amount;
        const char* picture;
    };
    // The pictures fit 1 + amount / 3 in whole numbers: 17 gives 1 + 5 = 6, 18 gives 1 + 6 = 7,
    // and both 2 and 1 give 1.
    const std::vector<Case> cases = {{19, "grass_7"}, {18, "grass_7"}, {17, "grass_6"}, {9, "grass_4"},
                                     {3, "grass_2"},  {2, "grass_1"},  {1, "grass_1"}};
    Play();
    CPetFood* const tile = CPetFood::Create(*m_View->GetScene(), nullptr, 28, 400.0f, 900.0f);
    ASSERT_NE(tile, nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.amount);
        tile->SetAmount(c.amount);
        EXPECT_EQ(tile->GetAmount(), c.amount);
        EXPECT_EQ(Shown(*tile), std::vector<std::string>{c.picture});
    }
    m_Harness->Step(16);
    ASSERT_TRUE(InScene(tile));
    // Without an area the tile still goes.
    tile->SetAmount(0);
    m_Harness->Step(16);
    EXPECT_FALSE(InScene(tile));
    // With a null area, running out leaves no GrassEnded line on the hub.
    EXPECT_EQ(Count("hub GrassEnded"), 0);
}

} // namespace
} // namespace game::test
