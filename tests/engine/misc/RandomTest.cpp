/*
 * Draws from a per-thread pseudo-random generator and compares the values with the first five that
 * seed 1 gives. FirstValues does the drawing, so every call to it moves the generator on. The
 * state outlives a test, which is why a test that needs a known start seeds first, or uses a new
 * thread that nobody has seeded.
 */
#include "vx/misc/Random.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
std::vector<int> FirstValues(size_t count)
{
    std::vector<int> values;
    for (size_t index = 0; index < count; ++index)
        values.push_back(vx::misc::Rand());
    return values;
}

const std::vector<int> s_SeedOneValues = {41, 18467, 6334, 26500, 19169};

TEST(RandomTest, SeedOneGivesTheKnownSequence)
{
    vx::misc::Srand(1);
    EXPECT_EQ(FirstValues(5), s_SeedOneValues);
}

TEST(RandomTest, ReseedingRepeatsTheSequence)
{
    vx::misc::Srand(12345);
    const std::vector<int> first = FirstValues(20);
    vx::misc::Srand(12345);
    EXPECT_EQ(FirstValues(20), first);
}

TEST(RandomTest, UnseededThreadStartsWithSeedOne)
{
    std::vector<int> values;
    std::thread([&] { values = FirstValues(5); }).join();
    EXPECT_EQ(values, s_SeedOneValues);
}

TEST(RandomTest, ValuesStayInFifteenBits)
{
    vx::misc::Srand(99);
    for (const int value : FirstValues(10000))
    {
        ASSERT_GE(value, 0);
        ASSERT_LE(value, vx::misc::RandMax);
    }
}

TEST(RandomTest, GivenDrawsComeFirstThenTheGeneratorGoesOnUnchanged)
{
    vx::misc::Srand(1);
    // The -1 comes back as RandMax, so a given draw outside the range is brought into it. The five
    // draws after these start at 41, so given draws do not advance the generator.
    vx::misc::GiveDraws({24, 25, -1});
    std::vector<int> expected = {24, 25, vx::misc::RandMax};
    expected.insert(expected.end(), s_SeedOneValues.begin(), s_SeedOneValues.end());
    EXPECT_EQ(FirstValues(8), expected);
}

TEST(RandomTest, NewGivenDrawsReplaceWhatIsLeft)
{
    vx::misc::Srand(1);
    vx::misc::GiveDraws({7, 8, 9});
    EXPECT_EQ(vx::misc::Rand(), 7);
    // 8 and 9 are still waiting and are dropped here.
    vx::misc::GiveDraws({3});
    EXPECT_EQ(FirstValues(2), (std::vector<int>{3, s_SeedOneValues[0]}));
}

} // namespace
