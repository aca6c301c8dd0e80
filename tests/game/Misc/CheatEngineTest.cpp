/*
 * Feeds key presses to the cheat engine and compares the kind and value pairs its handlers
 * receive, and the text it still holds, with what each code should give. Keys go in through OnKey,
 * which looks for a code in the held characters, while Fire skips typing and calls the handlers
 * directly. The engine works only under the debug setting, so the application info has to exist
 * before the engine does.
 */
#include "Misc/CheatEngine.h"

#include "support/ScopedApplicationInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

using game::CCheatEngine;
using Fired = std::vector<std::pair<int, int>>;

// Turns text into key codes, one for each character: "P07" becomes 80, 48, 55. Keys without a
// character are given as plain numbers instead.
std::vector<int32_t> Keys(std::string_view typed)
{
    return std::vector<int32_t>(typed.begin(), typed.end());
}

// A facility of its own under debug 1, with the world map's handler recording what fires.
class CheatEngineTest : public testing::Test
{
protected:
    CheatEngineTest()
    {
        m_Engine.SetHandler("map", [this](CCheatEngine::Cheat kind, int32_t value)
                            { m_Fired.emplace_back(kind, value); });
    }

    void Type(const std::vector<int32_t>& keys)
    {
        for (const int32_t key : keys)
            m_Engine.OnKey(key);
    }

    // Members are built in this order and destroyed in reverse, so the debug setting is in place
    // during the engine's whole life.
    vx::test::CScopedApplicationInfo m_Info{"<settings debug=\"1\"/>"};
    CCheatEngine m_Engine;
    Fired m_Fired;
};

TEST_F(CheatEngineTest, TypedKeysFireTheirCodes)
{
    struct SCase
    {
        const char* m_Name;
        std::vector<int32_t> m_Keys;
        Fired m_Fired;
        // What GetTyped must return after the last key, which shows how much of the input a code
        // used up.
        std::string m_Held;
    };
    // A code that fires empties the held text, including characters in front of it: in "AB5" the A
    // goes along with B5. Keys pressed later start afresh, so "C12" fires at C1 and then holds
    // "2". Input that matches nothing stays, up to ten characters, and the oldest is dropped
    // first.
    const SCase cases[] = {
        {"P07 drops product 7", Keys("P07"), {{CCheatEngine::CheatDropProduct, 7}}, ""},
        {"P70 lies beyond the products", Keys("P70"), {}, "P70"},
        {"C12 fires at the 1", Keys("C12"), {{CCheatEngine::CheatDropCat, 1}}, "2"},
        {"X fires at once", Keys("X0"), {{CCheatEngine::CheatKeyX, 0}}, "0"},
        {"L01 is the first level", Keys("L01"), {{CCheatEngine::CheatFinishLevel, 1}}, ""},
        {"L90 is the last level", Keys("L90"), {{CCheatEngine::CheatFinishLevel, 90}}, ""},
        {"L00 names no level", Keys("L00"), {}, "L00"},
        {"E0 drops a bear", Keys("E0"), {{CCheatEngine::CheatDropEnemy, 0}}, ""},
        {"a code inside other characters", Keys("AB5"), {{CCheatEngine::CheatAddBonus, 5}}, ""},
        {"eleven characters keep the last ten", Keys("ABCDEFGIJKL"), {}, "BCDEFGIJKL"},
        {"F2 toggles the markers", {10016}, {{CCheatEngine::CheatToggleMarkers, 0}}, ""},
        {"M adds coins", Keys("M"), {{CCheatEngine::CheatAddCoins, 0}}, ""},
    };
    // Each case has its own engine, so held text cannot run into the next case. The fixture's
    // debug setting applies to these engines too.
    for (const SCase& c : cases)
    {
        CCheatEngine engine;
        Fired fired;
        engine.SetHandler("game", [&fired](CCheatEngine::Cheat kind, int32_t value)
                          { fired.emplace_back(kind, value); });
        for (const int32_t key : c.m_Keys)
            engine.OnKey(key);
        EXPECT_EQ(fired, c.m_Fired) << c.m_Name;
        EXPECT_EQ(engine.GetTyped(), c.m_Held) << c.m_Name;
    }
}

TEST_F(CheatEngineTest, TheAllLevelsCodeFinishesEveryLevelInOrder)
{
    Type(Keys("BRAKEWOP"));

    // The exact count also proves that no shorter code fired while the word was being typed, and
    // it guards the indexing below, where level 1 is entry 0.
    ASSERT_EQ(m_Fired.size(), 90u);
    for (int level = 1; level <= 90; ++level)
        EXPECT_EQ(m_Fired[level - 1], std::make_pair(int(CCheatEngine::CheatFinishLevel), level));
}

// Its Q fires on its own press, so the all-cheats code is only ever held, never typed.
TEST_F(CheatEngineTest, TheAllCheatsCodeFiresOnceHeld)
{
    // PushChar only stores a character, while OnKey also looks for codes. The last letter
    // therefore goes through OnKey, which finds the complete "QUINZORB" and fires once.
    for (const char c : std::string_view("QUINZOR"))
        m_Engine.PushChar(c);
    m_Engine.OnKey('B');

    EXPECT_EQ(m_Fired, (Fired{{CCheatEngine::CheatEverything, 0}}));
    EXPECT_EQ(m_Engine.GetTyped(), "");
}

TEST_F(CheatEngineTest, HandlersAreCalledMapGameRouletteAndOnlyThoseScopesExist)
{
    std::vector<std::string> order;
    // Registration runs in a different order from the calls expected below, which shows that the
    // order is fixed by scope. "shop" is no known scope and must never appear.
    for (const char* scope : {"roulette", "game", "map", "shop"})
        m_Engine.SetHandler(scope,
                            [&order, scope](CCheatEngine::Cheat, int32_t) { order.emplace_back(scope); });

    m_Engine.Fire(CCheatEngine::CheatWinNow, 0);
    m_Engine.RemoveHandler("game");
    m_Engine.Fire(CCheatEngine::CheatWinNow, 0);

    EXPECT_EQ(order, (std::vector<std::string>{"map", "game", "roulette", "map", "roulette"}));
}

// The end-level dialog of a level won by a cheat removes the in-level handler inside that handler.
TEST_F(CheatEngineTest, AHandlerMayRemoveItselfWhileItRuns)
{
    // The handler keeps a shared copy of this string, so its use count shows whether the handler's
    // captures still exist.
    const auto closure = std::make_shared<std::string>("won");
    std::vector<std::string> seen;
    m_Engine.SetHandler("game",
                        [this, closure, &seen](CCheatEngine::Cheat, int32_t)
                        {
                            // The capture is read after the removal on purpose: the engine must
                            // keep the running handler alive until it returns.
                            m_Engine.RemoveHandler("game");
                            seen.push_back(*closure);
                        });
    m_Engine.SetHandler("roulette", [&seen](CCheatEngine::Cheat, int32_t) { seen.emplace_back("roulette"); });

    Type(Keys("S"));
    Type(Keys("S"));

    // The first S reaches both handlers, the second only the roulette one. A use count of 1 then
    // means that the engine has let go of the removed handler.
    EXPECT_EQ(seen, (std::vector<std::string>{"won", "roulette", "roulette"}));
    EXPECT_EQ(closure.use_count(), 1);
}

// This test does without the fixture, which would switch debug on. A lone P would normally stay
// held as the start of a product code, so empty text shows that the key was ignored.
TEST(CheatEngineWithoutDebugTest, NeitherKeysNorHandlersAreTaken)
{
    vx::test::CScopedApplicationInfo info("<settings debug=\"0\"/>");
    CCheatEngine engine;
    bool fired = false;
    engine.SetHandler("game", [&fired](CCheatEngine::Cheat, int32_t) { fired = true; });

    engine.OnKey('P');
    engine.Fire(CCheatEngine::CheatAddCoins, 0);

    EXPECT_EQ(engine.GetTyped(), "");
    EXPECT_FALSE(fired);
}

} // namespace
