/*
 * Plays farm products through their life in a simulated level: lying, blinking, being taken,
 * falling by parachute, being thrown away and being restored from a saved record. A CProductsPlay
 * supplies the level, the scene, the depot and a harness that advances the level clock. Tests lay
 * a product, act on it, step time, then compare the level's product lists with the recorded event
 * and sound lines. Lines is also called with its result dropped, so that later counts start from
 * that moment. Times are compared with margins because the clock moves in frames.
 */
#include "ProductsFarm.h"

#include "Game/LevelView.h"
#include "Game/ThrowArc.h"
#include "Game/objects/Product.h"
#include "Game/service/Depot.h"
#include "Game/service/Parachute.h"
#include "Game/states/ProductState.h"
#include "Misc/GameConstants.h"

#include "qe/Scene.h"
#include "qe/objects/ImageObject.h"
#include "vx/misc/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace game::test
{
namespace
{

using vx::core::CVector2;

// HasAnyFlag with this mask is true when either flag is set, so a product passes as clickable only
// when both are clear.
constexpr uint16_t Unclickable = qe::CSceneObject::FlagHidden | qe::CSceneObject::FlagDisabled;

// Returns the value of the first goal of the type, or -1 when the level has none, which keeps a
// missing goal apart from one with no progress.
int GoalValue(CLevelView& view, int type)
{
    for (const CLevelGoal& goal : view.GetGoals().Get())
        if (goal.m_Type == type)
            return goal.m_Value;
    return -1;
}

// Hands only the pointer to the set, so tests also ask it about a product that has already left
// the scene.
bool OnGround(CLevelView& view, CProduct* product)
{
    return view.Objects().GetGroundProducts().contains(product);
}

// Frames of 16 ms until the level clock has passed `ms` after `start`.
void RunTo(CFarmHarness& harness, int32_t start, int32_t ms)
{
    // Stops at the first frame at or past the mark, so the clock may overshoot by part of a frame.
    // Checks therefore keep some distance from the exact moment.
    harness.RunUntil([&] { return harness.LevelTime() >= start + ms; });
}

TEST(FarmProduct, AnEggRestsForItsLifeThenBlinksForItsWarningAndIsThenGoneFromEveryList)
{
    CProductsPlay play;
    const int32_t laid = play.m_Harness.LevelTime();
    CProduct& egg = play.Lay("egg", {600, 900});
    // The egg lies for 1000 ms and then blinks for 500 ms. The marks 970 and 1040 enclose the
    // start of the blinking, and 1600 lies past the end at 1500.
    RunTo(play.m_Harness, laid, 970);
    EXPECT_FALSE(egg.m_Warning);
    EXPECT_TRUE(OnGround(*play.m_View, &egg));

    // Each starts at the opposite end of its range, so the first sample replaces it.
    float faintest = 1.0f;
    float brightest = 0.0f;
    RunTo(play.m_Harness, laid, 1040);
    EXPECT_TRUE(egg.m_Warning);
    // Ends at 1460, before the egg goes at 1500, because the loop still reads its picture. Steps
    // of 8 ms sample a 100 ms period about twelve times and may miss the exact extremes, hence the
    // loose limits of 0.55 and 0.85.
    while (play.m_Harness.LevelTime() < laid + 1460)
    {
        faintest = std::min(faintest, egg.GetImage()->m_Alpha);
        brightest = std::max(brightest, egg.GetImage()->m_Alpha);
        play.m_Harness.Step(8);
    }
    // Periods of 100 ms within the 500 ms: the picture swings between 1.0 and 0.4 several times.
    EXPECT_GE(faintest, 0.4f);
    EXPECT_LT(faintest, 0.55f);
    EXPECT_GT(brightest, 0.85f);
    EXPECT_TRUE(OnGround(*play.m_View, &egg));
    play.Lines();

    RunTo(play.m_Harness, laid, 1600);
    EXPECT_EQ(Count(play.Lines(), "hub ProductRemoved product"), 1);
    EXPECT_FALSE(OnGround(*play.m_View, &egg));
    EXPECT_FALSE(play.InScene(&egg));
}

TEST(FarmProduct, AProductWithoutALifeTimeNeverExpires)
{
    CProductsPlay play;
    CProduct& crate = play.Lay("crate", {600, 900});
    // The condition never holds, so the run uses up its whole allowance of frames, far longer than
    // an egg would last.
    play.m_Harness.RunUntil([] { return false; }, 100, 200);
    EXPECT_FALSE(crate.m_Warning);
    EXPECT_TRUE(OnGround(*play.m_View, &crate));
}

TEST(FarmProduct, ATakenEggCountsAtTheClickAndFillsTheDepotWhenItArrives)
{
    CProductsPlay play;
    CProduct& egg = play.Lay("egg", {600, 900});
    play.Lines();
    // The scene hands a click on the egg's picture to the egg.
    EXPECT_TRUE(egg.OnClick({600, 900}));
    play.m_Harness.Step(16);
    std::vector<std::string> lines = play.Lines();
    // The goal counts at the click, while the depot has merely reserved the room: reserved 1,
    // fullness 0. On arrival this turns round to reserved 0, fullness 1, and the goal stays at 1
    // instead of counting twice.
    EXPECT_EQ(GoalValue(*play.m_View, 1), 1);
    EXPECT_TRUE(play.m_View->Flags().m_ProductClicked);
    EXPECT_EQ(Count(lines, "audio PlaySound product_take"), 1);
    EXPECT_EQ(play.Depot().GetReservedRoom(), 1u);
    EXPECT_EQ(play.Depot().GetFullness(), 0);
    EXPECT_FALSE(OnGround(*play.m_View, &egg));
    // A product on its way ignores clicks.
    EXPECT_FALSE(egg.OnClick(egg.GetImage()->GetPosition()));

    play.m_Harness.RunUntil([&] { return play.Depot().GetFullness() == 1; }, 16, 200);
    lines = play.Lines();
    EXPECT_EQ(Count(lines, "hub ProductTaken product"), 1);
    EXPECT_EQ(Count(lines, "hub ProductRemoved product"), 1);
    EXPECT_EQ(play.Depot().GetReservedRoom(), 0u);
    EXPECT_EQ(play.Depot().GetItems().size(), 1u);
    EXPECT_EQ(GoalValue(*play.m_View, 1), 1);
}

TEST(FarmProduct, AnEggTheDepotHasNoRoomForStaysAndTheDepotSignalsIt)
{
    CProductsPlay play;
    // Fifty pieces of size 1 take up the depot, so the one unit an egg needs is not there.
    CDepotItem fifty(50);
    fifty.m_Type = 1;
    fifty.m_Size = 1.0f;
    ASSERT_TRUE(play.Depot().AddItem(fifty));
    CProduct& egg = play.Lay("egg", {600, 900});
    play.Lines();
    EXPECT_FALSE(egg.FitsDepot());
    // The click counts as handled even though the egg stays; a true result does not mean that it
    // was taken.
    EXPECT_TRUE(egg.OnClick({600, 900}));
    play.m_Harness.Step(16);
    const std::vector<std::string> lines = play.Lines();
    EXPECT_EQ(Count(lines, "hub DepotOverloaded"), 1);
    EXPECT_EQ(Count(lines, "audio PlaySound fool_action"), 1);
    EXPECT_EQ(Count(lines, "product_take"), 0);
    EXPECT_FALSE(play.m_View->Flags().m_Careful);
    EXPECT_FALSE(play.Depot().FindChild(vx::IdString("depot_arrow"))->HasAnyFlag(qe::CSceneObject::FlagHidden));
    EXPECT_TRUE(OnGround(*play.m_View, &egg));
    EXPECT_FALSE(egg.m_Taken);
    EXPECT_EQ(GoalValue(*play.m_View, 1), 0);
    // Still the 50 of the item added above: a refused egg reserves nothing.
    EXPECT_EQ(play.Depot().GetReservedRoom(), 50u);
}

TEST(FarmProduct, FoodCannotBeTaken)
{
    CProductsPlay play;
    CProduct& grain = play.Lay("grain", {600, 900});
    // False leaves the click unhandled. The second click goes through the harness, to show that
    // the whole input path does not take the grain either.
    EXPECT_FALSE(grain.OnClick({600, 900}));
    play.m_Harness.Click(600, 900);
    EXPECT_TRUE(OnGround(*play.m_View, &grain));
    EXPECT_EQ(play.Depot().GetReservedRoom(), 0u);
    // Grain is listed twice, among the ground products and among the food.
    const auto& food = play.m_View->Objects().GetFoodProducts();
    EXPECT_NE(std::find(food.begin(), food.end(), &grain), food.end());
}

TEST(FarmProduct, AParachuteDropFallsAtItsSpeedClickableAndRegistersTheProductAtTheLanding)
{
    CProductsPlay play;
    CProduct& egg = play.Lay("egg", {600, 100}, false);
    const int32_t start = play.m_Harness.LevelTime();
    // The arguments are the wait before the fall, the start point and the landing point.
    egg.DropWithParachute(0, 600, 100, 600, 900);
    CParachute* const chute = egg.GetParachute();
    ASSERT_NE(chute, nullptr);
    // The depth comes from the landing point, 900 + 20, and not from the current height, so it
    // already suits the place where the egg will lie. The parachute is one less.
    EXPECT_FLOAT_EQ(egg.m_Z, 920.0f);
    EXPECT_FLOAT_EQ(chute->m_Z, 919.0f);
    EXPECT_FALSE(egg.HasAnyFlag(Unclickable));
    EXPECT_TRUE(play.m_View->Objects().GetFallingProducts().contains(&egg));
    EXPECT_FALSE(OnGround(*play.m_View, &egg));

    RunTo(play.m_Harness, start, 1000);
    const float fallen = egg.GetPosition().Y - 100.0f;
    // At 0.115 per millisecond the egg falls about 115 in the first second. The tolerance below is
    // the distance covered in two frames of 16 ms.
    const float expected = 0.115f * static_cast<float>(play.m_Harness.LevelTime() - start);
    EXPECT_NEAR(fallen, expected, 0.115f * 32);
    EXPECT_NEAR(chute->GetPosition().Y, egg.GetPosition().Y - 40.0f, 0.5f);
    play.Lines();

    play.m_Harness.RunUntil([&] { return OnGround(*play.m_View, &egg); }, 16, 1000);
    const std::vector<std::string> lines = play.Lines();
    EXPECT_EQ(Count(lines, "audio PlaySound product_landing"), 1);
    EXPECT_EQ(Count(lines, "hub ProductAppeared product"), 1);
    // The 800 from start to ground take about 6957 ms at that speed.
    EXPECT_NEAR(play.m_Harness.LevelTime() - start, 800 / 0.115, 100);
    EXPECT_EQ(egg.GetParachute(), nullptr);
    EXPECT_FALSE(play.m_View->Objects().GetFallingProducts().contains(&egg));
    EXPECT_FLOAT_EQ(egg.GetPosition().Y, 900.0f);
}

TEST(FarmProduct, AProductTakenOrRemovedWhileFallingLosesItsParachuteAtOnceAndNeverLands)
{
    // A fresh level for each way of ending the fall: a click, then a removal.
    for (const bool taken : {true, false})
    {
        CProductsPlay play;
        CProduct& egg = play.Lay("egg", {600, 200}, false);
        egg.DropWithParachute(0, 600, 200, 600, 900);
        play.m_Harness.Step(16);
        // Kept because the egg drops its own pointer at once, while the parachute's absence from
        // the scene is checked after the next frame.
        CParachute* const chute = egg.GetParachute();
        ASSERT_NE(chute, nullptr);
        if (taken)
            EXPECT_TRUE(egg.OnClick(egg.GetPosition()));
        else
            egg.RemoveFromScene();
        EXPECT_EQ(egg.GetParachute(), nullptr) << taken;
        EXPECT_FALSE(egg.IsFalling()) << taken;
        EXPECT_FALSE(play.m_View->Objects().GetFallingProducts().contains(&egg)) << taken;
        play.m_Harness.Step(16);
        EXPECT_FALSE(play.InScene(chute)) << taken;
        // A fall from 200 to 900 would take about 6.1 s, so the run continues past the moment of a
        // landing that must not happen.
        play.m_Harness.RunUntil([] { return false; }, 100, 100);
        const std::vector<std::string> lines = play.Lines();
        EXPECT_EQ(Count(lines, "product_landing"), 0) << taken;
        EXPECT_EQ(Count(lines, "ProductAppeared"), 0) << taken;
        EXPECT_EQ(play.Depot().GetFullness(), taken ? 1 : 0);
    }
}

TEST(FarmProduct, AShortLifeOutlastsTheWaitAndTheDescentOfADrop)
{
    CProductsPlay play;
    CProduct& fig = play.Lay("fig", {600, 800}, false);
    fig.DropWithParachute(999, 600, 800, 600, 900);
    // The drop itself lengthens the life. The descent of 100 takes about 870 ms after the wait of
    // 999, roughly 1869 ms in all; 999 + 800 is a lower bound below that.
    EXPECT_GT(fig.m_LifeTime, 999 + 800);
    play.m_Harness.RunUntil([&] { return OnGround(*play.m_View, &fig); }, 16, 200);
    EXPECT_TRUE(OnGround(*play.m_View, &fig));
    EXPECT_FALSE(fig.m_Warning);
    EXPECT_EQ(Count(play.Lines(), "hub ProductAppeared product"), 1);
}

TEST(FarmProduct, AThrowGoesToTheFarHalfOfTheNearerSidePeaksAndEndsOnTheTopLine)
{
    const struct
    {
        float m_X;
        std::vector<int> m_Draws;
        float m_TargetX;
        float m_PeakY;
    } cases[] = {
        {2000, {0, 0}, 1821, 50}, {2000, {227, 24}, 2048, 26}, {600, {0, 0}, 911, 50},
        {600, {227, 24}, 684, 26}, {1366, {228, 25}, 911, 50}, // the middle counts as the left
    };
    for (const auto& c : cases)
    {
        // The draws must be queued before the path is computed, in the order in which it uses
        // them.
        vx::misc::GiveDraws(c.m_Draws);
        const SThrowPath path = DrawThrowPath({c.m_X, 900}, 2732, 1500);
        EXPECT_FLOAT_EQ(path.m_Peak.X, c.m_TargetX) << c.m_X;
        EXPECT_FLOAT_EQ(path.m_Peak.Y, c.m_PeakY) << c.m_X;
        EXPECT_EQ(path.m_End, CVector2(c.m_TargetX, 100)) << c.m_X;
        EXPECT_EQ(path.m_LegTime, 750u);
        // The 800 is the way from 900 to the end line at 100; the fall is measured from the peak
        // to that same line. Both divide by twice the square of the 750 ms leg.
        EXPECT_FLOAT_EQ(path.m_RiseAcceleration, 800.0f / (2 * 750.0f * 750.0f));
        EXPECT_FLOAT_EQ(path.m_FallAcceleration, (100.0f - c.m_PeakY) / (2 * 750.0f * 750.0f));
    }
    // Without a throw time both legs are instant and straight.
    const SThrowPath instant = DrawThrowPath({600, 900}, 2732, 0);
    // A leg time of zero would put zero into those divisions, so the accelerations have to come
    // out as plain zero.
    EXPECT_EQ(instant.m_LegTime, 0u);
    EXPECT_EQ(instant.m_RiseAcceleration, 0.0f);
    EXPECT_EQ(instant.m_FallAcceleration, 0.0f);
}

TEST(FarmProduct, AThrownEggShrinksTurnsAndLeavesAtTheEndOfTheThrow)
{
    CProductsPlay play;
    // The process reads its constants once: the fixture's 1500 ms, or none when an earlier test of the
    // process read them without a configuration.
    const int throwTime = CGameConstants::Instance().m_AttackedPetAnimTime;
    CProduct& egg = play.Lay("egg", {2000, 900});
    const int32_t start = play.m_Harness.LevelTime();
    // Queued before ThrowAway, which uses them; from X 2000 the target becomes 1821.
    vx::misc::GiveDraws({0, 0});
    egg.ThrowAway();
    EXPECT_FALSE(OnGround(*play.m_View, &egg));
    EXPECT_FALSE(egg.OnClick(egg.GetPosition()));
    // With no throw time there is no halfway point to look at, so just the removal below is
    // checked.
    if (throwTime > 0)
    {
        // Shortly before the first leg ends the egg is near its peak, has moved from 2000 towards
        // 1821 and is already small.
        RunTo(play.m_Harness, start, throwTime / 2 - 20);
        EXPECT_LT(egg.GetPosition().Y, 200.0f);
        EXPECT_GT(egg.GetPosition().X, 1700.0f);
        EXPECT_LT(egg.GetSize().X, 30.0f);
        EXPECT_TRUE(play.InScene(&egg));
    }
    play.Lines();
    play.m_Harness.RunUntil([&] { return !play.InScene(&egg); }, 16, 200);
    EXPECT_NEAR(play.m_Harness.LevelTime() - start, throwTime, 100);
    EXPECT_EQ(Count(play.Lines(), "hub ProductRemoved product"), 1);
}

TEST(FarmProduct, AThrowOfNoTimeEndsAtItsEndPointAtTheNextStep)
{
    CProductsPlay play;
    CProduct& egg = play.Lay("egg", {600, 900});
    vx::misc::GiveDraws({0, 0});
    // Runs the throw with an explicit time of zero, so the case is covered whatever constants the
    // process has read.
    const qe::actions::ActionPtr throwing = egg.RunAction(ThrowArc(egg, 2732, 0));
    // As soon as any time has passed.
    play.m_Harness.RunUntil([&] { return throwing->IsFinished(); }, 1, 4);
    EXPECT_TRUE(throwing->IsFinished());
    // The same end point as the row for X 600 with draws 0 and 0. A division by the zero time
    // would show up as a wrong size or an angle that is not finite.
    EXPECT_EQ(egg.GetPosition(), CVector2(911, 100));
    EXPECT_NEAR(egg.GetSize().X, 0.4f, 1e-4f);
    EXPECT_TRUE(std::isfinite(egg.GetAngle()));
}

// Counts by the id that products share in the scene, so it also finds a product that is in none of
// the level's lists.
size_t LiveProducts(const CProductsPlay& play)
{
    size_t count = 0;
    for (const auto& object : play.Scene().GetObjects())
        count += object->GetId() == vx::IdString("product");
    return count;
}

// What a saved product record holds.
struct SRecord
{
    const char* m_Id;
    CVector2 m_At;
    bool m_Warning;
    int m_Blinked;
    bool m_Falling;
    CVector2 m_End;
};

// Copies a record into the saved state. The depth is derived as Y + 20, the same offset a dropped
// product has from its landing point.
void Fill(CProductState& state, const SRecord& record)
{
    state.m_ProductId = vx::IdString(record.m_Id);
    state.m_ProductCenterPos.m_X = record.m_At.X;
    state.m_ProductCenterPos.m_Y = record.m_At.Y;
    state.m_ProductZ = record.m_At.Y + 20.0f;
    state.m_ProductWarning = record.m_Warning;
    state.m_ProductWarningTime = record.m_Blinked;
    state.m_ParachuteDrop = record.m_Falling;
    state.m_ProductFlyEndPos.m_X = record.m_End.X;
    state.m_ProductFlyEndPos.m_Y = record.m_End.Y;
}

TEST(FarmProduct, ARestoredProductResumesItsBlinkOrItsDescentAndADamagedOrSpentOneIsNotMade)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    // The times follow from the egg's 1000 ms of rest and 500 ms of blinking. With 200 ms blinked,
    // 300 remain; with 600, nothing does and no product is made. The 20 left to fall take 174 ms,
    // and the full 1500 start at the landing, giving 1674. A blink already running goes on during
    // the fall, so that egg is gone after 500 and not 674.
    const struct
    {
        const char* m_Case;
        SRecord m_Record;
        bool m_Made;
        int32_t m_GoneAfter;   // ms; 0 when it still lies at the end
        int32_t m_LandsAfter;  // ms; 0 when it never registers
    } cases[] = {
        {"on the ground", {"egg", {600, 900}, false, 0, false, {}}, true, 1500, 0},
        {"blinking 200 of 500", {"egg", {600, 900}, true, 200, false, {}}, true, 300, 0},
        {"blinking past its end", {"egg", {600, 900}, true, 600, false, {}}, false, 0, 0},
        {"falling", {"egg", {600, 880}, false, 0, true, {600, 900}}, true, 1674, 174},
        {"falling and blinking", {"egg", {600, 880}, true, 0, true, {600, 900}}, true, 500, 174},
        {"no position", {"egg", {nan, 900}, false, 0, false, {}}, false, 0, 0},
        {"no landing point", {"egg", {600, 880}, false, 0, true, {600, nan}}, false, 0, 0},
        {"unknown product", {"milk", {600, 900}, false, 0, false, {}}, false, 0, 0},
    };
    for (const auto& c : cases)
    {
        CProductsPlay play;

        const int32_t start = play.m_Harness.LevelTime();
        // Taken before restoring, so that a refused record can be shown to leave no half-made
        // product in the scene.
        const size_t before = LiveProducts(play);
        CProductState state;
        Fill(state, c.m_Record);
        CProduct* const product = CProduct::RestoreState(play.Scene(), state);
        EXPECT_EQ(product != nullptr, c.m_Made) << c.m_Case;
        play.m_Harness.Step(16);
        if (!product)
        {
            EXPECT_EQ(LiveProducts(play), before) << c.m_Case;
            continue;
        }
        // A restored product on the ground joins the level's lists through this call. A falling
        // one is left out because it registers itself when it lands.
        if (!c.m_Record.m_Falling)
            product->AddToLevel();
        EXPECT_EQ(product->m_Warning, c.m_Record.m_Warning) << c.m_Case;
        if (c.m_LandsAfter != 0)
        {
            // Each expected time is checked from both sides, 40 ms before and 100 ms after, so an
            // event that comes too early fails as well as one that comes late.
            RunTo(play.m_Harness, start, c.m_LandsAfter - 40);
            EXPECT_FALSE(OnGround(*play.m_View, product)) << c.m_Case;
            RunTo(play.m_Harness, start, c.m_LandsAfter + 100);
            EXPECT_TRUE(OnGround(*play.m_View, product)) << c.m_Case;
            EXPECT_EQ(product->GetPosition(), CVector2(600, 900)) << c.m_Case;
        }
        RunTo(play.m_Harness, start, c.m_GoneAfter - 40);
        EXPECT_TRUE(play.InScene(product)) << c.m_Case;
        RunTo(play.m_Harness, start, c.m_GoneAfter + 100);
        EXPECT_FALSE(play.InScene(product)) << c.m_Case;
    }
}

} // namespace
} // namespace game::test
