#include "GameObjectFixture.h"

#include "Game/AreaProduce.h"
#include "Game/ByCreation.h"
#include "Game/houses/House.h"
#include "Game/objects/Product.h"
#include "Game/service/Well.h"

#include "qe/objects/ClipObject.h"
#include "qe/objects/ImageObject.h"
#include "vx/misc/Log.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace game::test
{
namespace
{

// A house of 40 x 60 standing at (100, 200) in a scene 600 high, its feet at 230.
constexpr const char* kHouse = R"(<group id="hut" ctype="house"><image id="walls"/></group>)";
constexpr const char* kLandingEffect = R"(<clip id="landing_effect"/>)";

class GameObject : public CGameObjectFixture
{
protected:
    CHouse& Hut(const std::string& more = "")
    {
        Load(kHouse + more);
        CHouse& hut = Object<CHouse>(*m_Scene, "hut");
        hut.SetSize(40.0f, 60.0f);
        hut.SetPosition(100.0f, 200.0f);
        hut.m_Moved = false;
        return hut;
    }
    // The same building as a well, whose drop is the plain one of every farm object (a house drops its
    // plate or its picture instead).
    CGameObject& Shed(const std::string& more = "")
    {
        Load(R"(<group id="hut" ctype="well"><image id="walls"/></group>)" + more);
        CWell& shed = Object<CWell>(*m_Scene, "hut");
        shed.SetSize(40.0f, 60.0f);
        shed.SetPosition(100.0f, 200.0f);
        shed.m_Moved = false;
        return shed;
    }

    // The clip objects the scene holds besides the template's live copy.
    std::vector<qe::CClipObject*> Effects(const qe::CSceneObject* besides = nullptr) const
    {
        std::vector<qe::CClipObject*> effects;
        for (const auto& live : m_Scene->GetObjects())
            if (auto* clip = dynamic_cast<qe::CClipObject*>(live.get()); clip && clip != besides)
                effects.push_back(clip);
        return effects;
    }
};

TEST_F(GameObject, ZFollowsTheFeetOnlyWhileStanding)
{
    struct Case
    {
        const char* what;
        bool drop;
        float expectedZ;
        bool landed;
    } const cases[] = {
        {"never dropped: it sorts by its feet, yet has not landed", false, 310.0f, false},
        {"falling: drawn in front at the scene's height, a move keeps it there", true, 600.0f, false},
    };
    for (const Case& c : cases)
    {
        CHouse& hut = Hut();
        hut.m_Z = 5.0f;
        if (c.drop)
            hut.CGameObject::StartFall();
        hut.SetPosition(120.0f, 280.0f);
        hut.Update();
        EXPECT_FLOAT_EQ(hut.m_Z, c.expectedZ) << c.what;
        EXPECT_EQ(hut.IsLanded(), c.landed) << c.what;
        EXPECT_EQ(hut.m_Moved, c.drop) << c.what; // the move waits for the landing
    }
}

TEST_F(GameObject, AnUnmovedObjectKeepsItsZ)
{
    CHouse& hut = Hut();
    hut.m_Z = 5.0f;
    hut.Update();
    EXPECT_FLOAT_EQ(hut.m_Z, 5.0f);
    hut.SetPositionDirect(100.0f, 100.0f);
    hut.Update();
    EXPECT_FLOAT_EQ(hut.m_Z, 130.0f);
}

TEST_F(GameObject, ACloneStandsWithTheDefaultLandingSoundAndANewCreationNumber)
{
    CHouse& hut = Hut();
    EXPECT_FLOAT_EQ(hut.m_FallingSpeed, 1.5f); // set before any drop reads it
    hut.m_LandingSound = vx::IdString("pet_landing");
    hut.m_FallState = CGameObject::FallLanded;
    hut.m_ZFromFeet = false;
    hut.m_Moved = true;
    hut.m_FallingSpeed = 0.25f;
    const std::unique_ptr<qe::CSceneObject> copy = hut.Clone();
    auto* const clone = dynamic_cast<CHouse*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->m_LandingSound, vx::IdString("house_landing"));
    EXPECT_EQ(clone->m_FallState, CGameObject::FallPlaced);
    EXPECT_FALSE(clone->IsLanded());
    EXPECT_TRUE(clone->m_ZFromFeet);
    EXPECT_FALSE(clone->m_Moved);
    EXPECT_FLOAT_EQ(clone->m_FallingSpeed, 0.25f);
    EXPECT_GT(clone->GetCreationNumber(), hut.GetCreationNumber());

    // Creation, not the address, orders the level's lists.
    const std::unique_ptr<qe::CSceneObject> later = hut.Clone();
    auto* const third = dynamic_cast<CGameObject*>(later.get());
    const std::set<CGameObject*, ByCreation> ordered{third, &hut, clone};
    EXPECT_EQ(std::vector<CGameObject*>(ordered.begin(), ordered.end()),
              (std::vector<CGameObject*>{&hut, clone, third}));
}

TEST_F(GameObject, ADropFallsFromAboveAtItsSpeedAndLandsWithSoundAndDust)
{
    CGameObject& hut = Shed(kLandingEffect);
    const qe::CClipObject* const effectTemplate = &Object<qe::CClipObject>(*m_Scene, "landing_effect");
    hut.m_FallingSpeed = 2.0f; // 260 units from y = -60 to 200: 130 ms
    hut.StartFall();
    EXPECT_FLOAT_EQ(hut.GetPosition().Y, -60.0f);
    EXPECT_FLOAT_EQ(hut.m_Z, 600.0f);
    Run(100, 10);
    EXPECT_FLOAT_EQ(hut.GetPosition().Y, 140.0f);
    EXPECT_FALSE(hut.IsLanded());
    EXPECT_TRUE(m_Audio.CallsStartingWith("PlaySound").empty());
    Run(30, 10);
    EXPECT_FALSE(hut.IsLanded());
    Run(20, 10); // the runner finishes the move past its end and reports it at the next frame
    ASSERT_TRUE(hut.IsLanded());
    EXPECT_FLOAT_EQ(hut.GetPosition().Y, 200.0f);
    // Every landing plays the landing sound; the well plays it a second time for its own drop-in.
    EXPECT_EQ(m_Audio.CallTexts(), std::vector<std::string>(2, "PlaySound house_landing -2 -2 -2 -2"));

    const std::vector<qe::CClipObject*> effects = Effects(effectTemplate);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_FLOAT_EQ(effects[0]->GetPosition().X, 100.0f);
    EXPECT_FLOAT_EQ(effects[0]->GetPosition().Y, 200.0f);
    EXPECT_FLOAT_EQ(effects[0]->m_Z, 231.0f);
    EXPECT_FALSE(effects[0]->HasAnyFlag(qe::CSceneObject::FlagHidden));

    // A second landing plays a second effect; each goes 3000 ms after its own landing.
    Run(1000, 50);
    hut.OnLanded();
    Run(50, 50);
    EXPECT_EQ(Effects(effectTemplate).size(), 2u);
    Run(2050, 50); // the first effect, from 150 ms on, has gone at 3250 ms
    EXPECT_EQ(Effects(effectTemplate).size(), 1u);
    Run(900, 50);
    EXPECT_EQ(Effects(effectTemplate).size(), 1u);
    Run(150, 50);
    EXPECT_TRUE(Effects(effectTemplate).empty());
    EXPECT_EQ(m_Audio.CallsStartingWith("PlaySound house_landing").size(), 4u);
}

TEST_F(GameObject, ALandingWithoutAnEffectInTheSceneUsesThePlaceholder)
{
    CHouse& hut = Hut();
    m_Log.Clear();
    hut.OnLanded();
    EXPECT_EQ(m_Log.CountContaining("Can't find object or object has different type.\nId: 'landing_effect'  "
                                    "Type: 'Clip'  Scene: 'S'."),
              1u);
    Run(10, 10);
    const std::vector<qe::CClipObject*> effects = Effects();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_FLOAT_EQ(effects[0]->m_Z, 231.0f);
    Run(2950, 50);
    EXPECT_EQ(Effects().size(), 1u);
    Run(100, 50);
    EXPECT_TRUE(Effects().empty());
}

TEST_F(GameObject, AFallingSpeedThatIsNoNumberLandsAtOnce)
{
    for (const float speed : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        CGameObject& hut = Shed(kLandingEffect);
        hut.m_FallingSpeed = speed;
        m_Log.Clear();
        hut.StartFall();
        EXPECT_TRUE(hut.IsLanded()) << speed;
        EXPECT_FLOAT_EQ(hut.GetPosition().Y, 200.0f) << speed;
        EXPECT_EQ(m_Log.CountContaining("is not a positive number; it lands at once"), 1u) << speed;
    }
}

TEST_F(GameObject, HoveringTintsTheImageOnChangesOnly)
{
    Load(R"(<group id="egg" ctype="product"><image id="shell"/></group>)");
    CProduct& egg = Object<CProduct>(*m_Scene, "egg");
    auto& shell = dynamic_cast<qe::CImageObject&>(*egg.GetChildren().front());
    const vx::core::CColor grey(210, 210, 210, 255);
    const vx::core::CColor white(255, 255, 255, 255);
    shell.m_Color = vx::core::CColor(1, 2, 3, 4);
    egg.SetHovered(false); // unchanged: nothing happens
    EXPECT_EQ(shell.m_Color, vx::core::CColor(1, 2, 3, 4));
    egg.SetHovered(true);
    EXPECT_EQ(shell.m_Color, grey);
    shell.m_Color = vx::core::CColor(1, 2, 3, 4);
    egg.SetHovered(true);
    EXPECT_EQ(shell.m_Color, vx::core::CColor(1, 2, 3, 4));
    egg.SetHovered(false);
    EXPECT_EQ(shell.m_Color, white);
    // A move never consumes the mouse; a point off the picture leaves it white.
    EXPECT_FALSE(egg.OnMouseMove({-500.0f, -500.0f}));
    EXPECT_EQ(shell.m_Color, white);
}

TEST_F(GameObject, RemovingAnObjectStillWaitingToJoinDeletesItAtTheNextUpdate)
{
    Load(kHouse);
    CHouse* const clone = CHouse::Create(*m_Scene, vx::IdString("hut"), 1, 1);
    ASSERT_NE(clone, nullptr);
    EXPECT_FALSE(InScene(clone));
    clone->RemoveFromScene();
    clone->m_Z = 1.0f; // still alive until the scene's update
    Run(1);
    EXPECT_FALSE(InScene(clone));
    EXPECT_EQ(m_Scene->GetObjects().size(), 1u);
}

TEST_F(GameObject, AMeadowGivesAPointEvenWhenFlatOrWhenNoDrawHitsIt)
{
    // A meadow of no width draws its x below 1, never below 0.
    Load(R"(<area id="area_produce" ctype="area_produce"><point offset="10 10"/><point offset="10 20"/>)"
         R"(<point offset="10 30"/></area>)");
    CAreaProduce* meadow = CAreaProduce::Find(*m_Scene);
    ASSERT_NE(meadow, nullptr);
    vx::core::CVector2 point = meadow->GetRandomPoint();
    EXPECT_FLOAT_EQ(point.X, 10.0f);
    EXPECT_GE(point.Y, 10.0f);
    EXPECT_LE(point.Y, 30.0f);

    // A sliver between whole rows is never hit: after 1000 draws its first point, with a line.
    Load(R"(<area id="area_produce" ctype="area_produce"><point offset="0 0.5"/><point offset="100 0.6"/>)"
         R"(<point offset="200 0.5"/></area>)");
    meadow = CAreaProduce::Find(*m_Scene);
    ASSERT_NE(meadow, nullptr);
    m_Log.Clear();
    point = meadow->GetRandomPoint();
    EXPECT_EQ(point, meadow->GetPoints().front());
    EXPECT_EQ(m_Log.CountContaining("in 1000 tries; its first point is taken"), 1u);
}

} // namespace
} // namespace game::test
