/*
 * Drives CParticleSystem from XML emitters and checks births, motion, deaths, pool size and
 * drawing. Emitter registers a description with the particles factory and loads it into the
 * system; Step then runs one slice of time, while Advance splits a longer one. Every random value
 * comes from one shared generator, which the fixture resets before each test, so the order and
 * number of draws are part of what is checked. CDraws repeats that sequence independently and
 * yields the expected values.
 */
#include "vx/graphics/ParticleSystem.h"

#include "support/FactoryTestSupport.h"
#include "support/GoldenText.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/ResTestSupport.h"
#include "support/TestRendering.h"
#include "vx/core/TimeSystem.h"
#include "vx/core/Timer.h"
#include "vx/graphics/ParticleRandom.h"
#include "vx/graphics/RenderStats.h"
#include "vx/graphics/factories/ParticlesFactory.h"
#include "vx/res/ResourceNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace vx::graphics
{
namespace
{

using core::CVector2;

// The generator's sequence, worked out here without the class.
class CDraws
{
public:
    // The product wraps at 32 bits, and bits 16 to 30 become a number from 0 to 1. The first state
    // is 7 * 16807 = 117649, whose upper part is 1, so the first draw is 1 / 32767.
    float Next()
    {
        m_State *= 16807u;
        return static_cast<float>((m_State >> 16) & 0x7FFF) / 32767.0f;
    }

private:
    uint32_t m_State = 7;
};

// A particles factory with emitters given as "particle" attributes, and a rendering for the texture "dot".
class ParticleSystemTest : public testing::Test
{
protected:
    // The generator is one instance for the whole program, so without the reset the draws of a
    // test would depend on the tests run before it.
    ParticleSystemTest()
    {
        g_ParticlesFactory = &factory;
        CParticleRandom::Instance().Reset();
    }
    // Both the factory pointer and the statistics switch outlive the fixture and are put back for
    // the next test.
    ~ParticleSystemTest() override
    {
        g_ParticlesFactory = nullptr;
        CParticleSystem::SetRenderStatistics(false);
    }

    // Loads the emitter into the system.
    void Emitter(const std::string& attributes)
    {
        const std::string id = "fx" + std::to_string(++m_Emitters);
        // The record's default pool of 0 would keep every particle out.
        const std::string pool =
            attributes.find("max_life_particles") == std::string::npos ? " max_life_particles=\"100\"" : "";
        ASSERT_EQ(factory.OnNewResource(test::CFactoryRecord(res::AssetTypeParticlesSystem, id.c_str(), "fx.xml").View(),
                                        test::ArrayData(test::XmlText("<particle " + attributes + pool + "/>"))),
                  res::ResOk);
        ASSERT_TRUE(system.Load(IdString(id)));
    }
    size_t Count() const { return system.GetParticles().size(); }

    test::CInstalledManager manager;
    CParticlesFactory factory;
    test::CManualClock clock;
    core::CTimeSystem time{clock};
    CParticleSystem system{time};

private:
    int m_Emitters = 0;
};

TEST_F(ParticleSystemTest, TheGeneratorStartsAtSeven)
{
    CParticleRandom& random = CParticleRandom::Instance();
    EXPECT_EQ(random.Next(), 1.0f / 32767);
    EXPECT_EQ(random.Next(), 30171.0f / 32767);
    EXPECT_EQ(random.Next(), 9477.0f / 32767);
    random.Reset();
    EXPECT_EQ(random.Next(), 1.0f / 32767);
}

// The order of the draws is a fixed rule: swapping two of them, or leaving one out when its range
// is zero, shifts every later value. This emitter takes 18 numbers, two fewer than a rectangle,
// which also draws a place within its shape.
TEST_F(ParticleSystemTest, AParticleTakesItsNumbersInOrder)
{
    // A point emitter: no shape draws.
    Emitter("emiter_type=\"2\" flags=\"4096\" emission=\"1\" pos=\"10 20\" direction=\"0.5\" spread=\"1\" "
            "start_speed_min=\"100\" start_speed_max=\"200\" rad_acc_min=\"1\" rad_acc_max=\"3\" grav_min=\"-5\" "
            "grav_max=\"5\" tang_acc_min=\"0\" tang_acc_max=\"10\" life_time_min=\"1000\" life_time_max=\"2000\" "
            "start_color=\"-1\" mid_color=\"16777215\" var_color=\"-1\" base_var_color=\"0\" "
            "size=\"1 3 2 1 0\" spin=\"0 1 0 1 0\"");
    system.Step(10);
    ASSERT_EQ(Count(), 1u);
    const CParticle& p = system.GetParticles()[0];
    CDraws r;
    EXPECT_FLOAT_EQ(p.radial, 1.0f + r.Next() * 2.0f);
    EXPECT_FLOAT_EQ(p.gravity, -5.0f + r.Next() * 10.0f);
    EXPECT_FLOAT_EQ(p.tangential, r.Next() * 10.0f);
    // Direction less half the spread, plus a share of the whole spread.
    const float theta = 0.5f - 0.5f + r.Next();
    const float speed = 100.0f + r.Next() * 100.0f;
    // Angle 0 points up the screen: the sine gives x and the negated cosine gives y, which grows
    // downward.
    EXPECT_FLOAT_EQ(p.velocity.X, std::sin(theta) * speed);
    EXPECT_FLOAT_EQ(p.velocity.Y, -std::cos(theta) * speed);
    // The fraction is cut off, not rounded, and the size rate below is worked out from the whole
    // milliseconds.
    const auto life = static_cast<uint16_t>(1000.0f + r.Next() * 1000.0f);
    EXPECT_EQ(p.life, life);
    for (int i = 0; i < 4; ++i)
        r.Next(); // the base variations, all 0
    // Alpha from the start toward the mid colour by the variation, then red, green and blue, which agree.
    EXPECT_EQ(p.startColor[3], static_cast<uint8_t>(255.0f - r.Next() * 255.0f));
    EXPECT_EQ(p.startColor[0], 255);
    for (int i = 0; i < 3; ++i)
        r.Next();
    r.Next(); // no random size
    const float size = 1.0f + r.Next() * 2.0f;
    EXPECT_FLOAT_EQ(p.size, size);
    // The size reaches its middle value of 3 after half the life, so the rate is the distance left
    // over that half, per millisecond.
    EXPECT_FLOAT_EQ(p.sizeRateYoung, (3.0f - size) / (life * 0.5f));
    // The random part of the spin is 0 but still uses up a number.
    r.Next();
    EXPECT_FLOAT_EQ(p.spin, r.Next());
    EXPECT_EQ(p.position, (CVector2{10.0f, 20.0f}));
    // A newborn of this burst is not aged by the step that creates it, although that step lasts 10
    // ms, and it still lies at the emitter's position.
    EXPECT_EQ(p.age, 0u);
}

// Fixed decimals keep the text comparable with the stored golden; the particles appear in the
// order the system holds them.
std::string Dump(std::span<const CParticle> particles)
{
    std::string text;
    char line[256];
    for (const CParticle& p : particles)
    {
        std::snprintf(line, sizeof line,
                      "pos %.3f %.3f vel %.3f %.3f size %.4f spin %.4f age %u life %u rgba %u %u %u %u\n",
                      p.position.X, p.position.Y, p.velocity.X, p.velocity.Y, p.size, p.spin, p.age, p.life,
                      p.startColor[0], p.startColor[1], p.startColor[2], p.startColor[3]);
        text += line;
    }
    return text;
}

TEST_F(ParticleSystemTest, TwentyParticlesMatchTheirGolden)
{
    // Every draw in use: an ellipse filled, wind, colour variations, random size and spin, either spin.
    Emitter("emiter_type=\"1\" emiter_size=\"80 40\" flags=\"1180160\" emission=\"50\" max_life_particles=\"100\" "
            "system_life_time=\"10000\" direction=\"0\" spread=\"0.8\" start_speed_min=\"20\" start_speed_max=\"60\" "
            "rad_acc_min=\"-2\" rad_acc_max=\"2\" tang_acc_min=\"-3\" tang_acc_max=\"3\" grav_min=\"5\" "
            "grav_max=\"15\" wind_min=\"1\" wind_max=\"4\" wind_direction=\"0.3\" life_time_min=\"800\" "
            "life_time_max=\"1600\" start_color=\"-1\" mid_color=\"-16776961\" end_color=\"16711680\" "
            "var_color=\"2139062143\" base_var_color=\"522133279\" size=\"0.5 1.5 0.8 0.5 0.2\" "
            "spin=\"0 2 4 0.5 0.3\" pos=\"100 50\"");
    for (int i = 0; i < 25; ++i)
        system.Step(16);
    // 25 steps of 16 ms make 400 ms, and 50 births a second give 20. The shortest life is 800 ms,
    // so none has died yet.
    ASSERT_EQ(Count(), 20u);
    EXPECT_TRUE(test::MatchesGoldenText("particles_twenty.txt", Dump(system.GetParticles())));
}

// A life factor above 0 marks a pool sized as rate times factor, and -1 marks one whose size is
// fixed.
struct PoolCase
{
    const char* name;
    const char* attributes;
    uint32_t pool;
    float lifeFactor;
};

// GoogleTest finds this overload by the argument's type and prints the case by its name in failure
// messages.
void PrintTo(const PoolCase& c, std::ostream* out)
{
    *out << c.name;
}

class ParticlePoolTest : public ParticleSystemTest, public testing::WithParamInterface<PoolCase>
{
};

TEST_P(ParticlePoolTest, HoldsWhatLivesAtOnce)
{
    Emitter(GetParam().attributes);
    EXPECT_EQ(system.GetPoolSize(), GetParam().pool);
    EXPECT_FLOAT_EQ(system.GetLifeFactor(), GetParam().lifeFactor);
    // A fixed pool does not grow for a higher rate.
    system.SetEmission(500.0f);
    // 500 births a second times the factor 3 ask for 1500 places, which are held to 512; a pool
    // with factor -1 keeps its size.
    EXPECT_EQ(system.GetPoolSize(), GetParam().lifeFactor > 0 ? 512u : GetParam().pool);
}

// With 50 births a second and factor 3 the pool is 150, well within the allowed 1000. If the
// emitter allows only 100, the pool is fixed at 100. The upper bound of 512 applies to both kinds,
// even when the rate is as large as 1e38. The names become part of the test names, so they must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Emitters, ParticlePoolTest,
    testing::Values(PoolCase{"ByRateAndLife",
                             "life_time_max=\"2000\" system_life_time=\"10000\" emission=\"50\" "
                             "max_life_particles=\"1000\"",
                             150, 3.0f},
                    PoolCase{"FixedByTheEmitter",
                             "life_time_max=\"2000\" system_life_time=\"10000\" emission=\"50\" "
                             "max_life_particles=\"100\"",
                             100, -1.0f},
                    PoolCase{"NeverAbove512",
                             "life_time_max=\"100000\" flags=\"2048\" emission=\"50\" max_life_particles=\"1000\"",
                             512, -1.0f},
                    PoolCase{"ASaturatedRate",
                             "life_time_max=\"2000\" system_life_time=\"10000\" emission=\"1e38\" "
                             "max_life_particles=\"2147483647\"",
                             512, 3.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// The time left after a birth counts toward the next one. If it were thrown away, each birth would
// need seven full steps and would fall on steps 7, 14, 21 and so on.
TEST_F(ParticleSystemTest, ContinuousEmissionKeepsTheRemainder)
{
    Emitter("emission=\"10\" life_time_min=\"5000\" life_time_max=\"5000\" flags=\"2048\"");
    std::vector<int> stepsWithBirths;
    for (int step = 1; step <= 63; ++step)
    {
        const size_t before = Count();
        system.Step(16);
        if (Count() > before)
            stepsWithBirths.push_back(step);
    }
    // One every 100 ms: the 7th step (112 ms), the 13th (208 ms), ...
    EXPECT_EQ(stepsWithBirths, (std::vector<int>{7, 13, 19, 25, 32, 38, 44, 50, 57, 63}));
}

TEST_F(ParticleSystemTest, LongStepsSpreadTheirParticlesAlongTheMove)
{
    Emitter("emiter_type=\"2\" emission=\"10\" life_time_min=\"5000\" life_time_max=\"5000\" flags=\"2048\"");
    system.SetPosition({0.0f, 0.0f});
    size_t before = 0;
    for (int step = 1; step <= 4; ++step)
    {
        system.SetPosition({100.0f * step, 0.0f});
        system.Step(250);
        const size_t born = Count() - before;
        // 250 ms at 10 a second is 2.5 births, so the carried half makes a step yield two or
        // three.
        EXPECT_TRUE(born == 2 || born == 3) << step;
        // The newest lie between where the emitter was and where it is, the first born furthest back.
        const std::span<const CParticle> batch = system.GetParticles().subspan(before);
        for (size_t i = 0; i < batch.size(); ++i)
        {
            // Index 0 lies where the emitter is now and later indices lie further back. With two
            // births in the first step the places are 100 and 50, with three they are 100, 66.7
            // and 33.3.
            const float expected = 100.0f * step - 100.0f * static_cast<float>(i) / static_cast<float>(born);
            EXPECT_NEAR(batch[i].position.X, expected, 1e-3f) << step << " " << i;
        }
        before = Count();
    }
}

// For a burst the emission is a number of particles, not a rate: all 20 appear in the first step,
// and only a reset arms the burst again.
TEST_F(ParticleSystemTest, ABurstFiresOnceAfterEachReset)
{
    Emitter("flags=\"4096\" emission=\"20\" life_time_min=\"1000\" life_time_max=\"1000\"");
    system.Step(16);
    EXPECT_EQ(Count(), 20u);
    system.Step(16);
    EXPECT_EQ(Count(), 20u);
    system.Reset();
    EXPECT_EQ(Count(), 0u);
    system.Step(16);
    EXPECT_EQ(Count(), 20u);
}

// The emitter has neither a system life time nor the endless flag 2048, so the 1000 ms simulated
// give no birth despite a rate of 100 a second.
TEST_F(ParticleSystemTest, NoSystemLifeTimeNeverEmits)
{
    Emitter("emission=\"100\" life_time_max=\"1000\" max_life_particles=\"100\"");
    for (int i = 0; i < 20; ++i)
        system.Step(50);
    EXPECT_EQ(Count(), 0u);
}

TEST_F(ParticleSystemTest, AdvanceStepsAtMost20Ms)
{
    // One particle each 7 ms: the ages tell the steps were 20, 20 and 5.
    Emitter("emiter_type=\"2\" emission=\"142.857143\" life_time_min=\"5000\" life_time_max=\"5000\" flags=\"2048\"");
    system.GetTimer().SetTotal(1000);
    system.Advance(45);
    EXPECT_EQ(system.GetTimer().GetTotal(), 1045);
    std::vector<uint32_t> ages;
    for (const CParticle& p : system.GetParticles())
        ages.push_back(p.age);
    std::sort(ages.begin(), ages.end());
    // The first 20 ms hold two births, aged 0 and 10, and leave 6 ms over. The next 20 ms hold
    // three, aged 0, 6 and 13, and the last 5 ms hold one of age 0. Adding the time after each
    // step gives 25 and 35, then 5, 11 and 18, then 0. A single step of 45 ms would spread its
    // births evenly and give other ages.
    EXPECT_EQ(ages, (std::vector<uint32_t>{0, 5, 11, 18, 25, 35}));
    // An advance of 0 leaves the clock where it is.
    system.Advance(0);
    EXPECT_EQ(system.GetTimer().GetTotal(), 1045);
}

// An age equal to the life still counts as alive: after 1000 ms the particle is there, and one
// more millisecond ends it.
TEST_F(ParticleSystemTest, AParticleDiesOnceOlderThanItsLife)
{
    Emitter("flags=\"4096\" emission=\"1\" life_time_min=\"1000\" life_time_max=\"1000\"");
    system.Step(1);
    system.UpdateParticles(1000);
    EXPECT_EQ(Count(), 1u);
    system.UpdateParticles(1);
    EXPECT_EQ(Count(), 0u);
}

// The drawn lives reach past 65535, the largest value of 16 bits. The 2000 steps of 40 ms cover
// 80000 ms, so a life or age that wrapped would show up as an early death or as none.
TEST_F(ParticleSystemTest, TheLongestLifeEndsOnceWithoutWrapping)
{
    Emitter("flags=\"4096\" emission=\"1\" life_time_min=\"65500\" life_time_max=\"70000\"");
    system.Step(40);
    int deaths = 0;
    size_t alive = Count();
    for (int i = 0; i < 2000; ++i)
    {
        system.Step(40);
        deaths += Count() < alive;
        alive = Count();
    }
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(Count(), 0u);
}

// A life drawn from 0 to 1.5 is 0 or 1 whole milliseconds, and half of that is 0 in whole numbers.
// Such a particle is dropped, but only after its 20 draws, so the particles after it get the same
// numbers as if it had lived. The next number of the generator shows that exactly 60 were used.
TEST_F(ParticleSystemTest, LivesOfNoHalfAreDroppedAfterTheirDraws)
{
    Emitter("flags=\"4096\" emission=\"3\" life_time_min=\"0\" life_time_max=\"1.5\" size=\"1 2 3 0 0\"");
    system.Step(1);
    EXPECT_EQ(Count(), 0u);
    CParticleRandom& random = CParticleRandom::Instance();
    CDraws r;
    for (int i = 0; i < 3 * 20; ++i) // rectangle shape 2, ranges 3, direction and speed 2, life 1, colours 8,
        r.Next();                    // size 2, spin 2: 20 draws each
    EXPECT_EQ(random.Next(), r.Next());
}

// The attempts have to be bounded by the free slots and not by the births still owed: dropped
// particles never fill the pool, so 1e30 of them would keep the loop running. Four slots at 20
// draws make 80 numbers.
TEST_F(ParticleSystemTest, ABurstThatDiesAtBirthTriesOnlyTheFreeSlots)
{
    // 1e30 particles of no half life: the attempts stop at the pool's four free slots.
    Emitter("flags=\"4096\" emission=\"1e30\" life_time_min=\"-1e35\" life_time_max=\"1.5\""
            " max_life_particles=\"4\" size=\"1 2 3 0 0\"");
    system.Step(16);
    EXPECT_EQ(Count(), 0u);
    CDraws r;
    for (int i = 0; i < 4 * 20; ++i)
        r.Next();
    EXPECT_EQ(CParticleRandom::Instance().Next(), r.Next());
}

struct LifeCase
{
    const char* name;
    float min, max;
};

void PrintTo(const LifeCase& c, std::ostream* out)
{
    *out << c.name;
}

// Two ways to reach NaN: one bound is NaN itself, or the span from minus to plus infinity is
// infinite and adding it to the lower bound gives infinity less infinity. NaN cannot be converted
// to an integer in C++ with a defined result, so it must be caught before the life is stored.
class ParticleNonFiniteLifeTest : public ParticleSystemTest, public testing::WithParamInterface<LifeCase>
{
};

TEST_P(ParticleNonFiniteLifeTest, ADrawnLifeThatIsNoNumberLivesNoTime)
{
    Emitter("flags=\"4096\" emission=\"5\"");
    // Set directly in the loaded description, so the values reach the draw without passing through
    // the XML.
    system.GetDesc().lifeTimeMin = GetParam().min;
    system.GetDesc().lifeTimeMax = GetParam().max;
    system.Step(16);
    EXPECT_EQ(Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Lives, ParticleNonFiniteLifeTest,
                         testing::Values(LifeCase{"ANaNBound", std::nanf(""), 1000.0f},
                                         LifeCase{"InfinityLessInfinity", -INFINITY, INFINITY}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RunUpCase
{
    const char* name;
    const char* attributes;
    int32_t runUp; // ms
};

void PrintTo(const RunUpCase& c, std::ostream* out)
{
    *out << c.name;
}

class ParticleRunUpTest : public ParticleSystemTest, public testing::WithParamInterface<RunUpCase>
{
};

// After the run-up every particle from before it is dead, so an Advance has to simulate no more
// than this last stretch to reach the right state.
TEST_P(ParticleRunUpTest, IsTheLongestLifeOneEmissionPeriodAndOneStep)
{
    Emitter(GetParam().attributes);
    EXPECT_EQ(system.RunUpTime(), GetParam().runUp);
}

// The step is 20 ms. A rate of 100 has a period of 10 ms, which gives 1000 + 10 + 20 = 1030. The
// larger of the two life bounds counts, even if it is the minimum. Lives and periods are held to
// 65500 ms: the rare emitter gives 1000 + 65500 + 20 = 66520, the huge life 65500 + 1 + 20 =
// 65521. A negative life counts as 0 and leaves 1 + 20 = 21.
INSTANTIATE_TEST_SUITE_P(
    Emitters, ParticleRunUpTest,
    testing::Values(RunUpCase{"Continuous", "emission=\"100\" life_time_min=\"500\" life_time_max=\"1000\"", 1030},
                    RunUpCase{"ALongerLeastLife", "emission=\"100\" life_time_min=\"2000\" life_time_max=\"1000\"", 2030},
                    RunUpCase{"ABurstHasNoPeriod", "flags=\"4096\" emission=\"100\" life_time_max=\"1000\"", 1020},
                    RunUpCase{"ARarePeriodIsHeldToTheLongestLife", "emission=\"1e-6\" life_time_max=\"1000\"", 66520},
                    RunUpCase{"LivesAreHeldToTheLongest", "emission=\"1000\" life_time_max=\"1e30\"", 65521},
                    RunUpCase{"NoLife", "emission=\"1000\" life_time_max=\"-5\"", 21}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleSystemTest, TheLongestAdvanceSimulatesOnlyItsRunUp)
{
    // Endless: the emitter runs on. A hang here is the fault; CTest's timeout ends it.
    Emitter("emission=\"100\" life_time_min=\"1000\" life_time_max=\"1000\" flags=\"2048\"");
    // At 20 ms a step this would be more than 107 million steps; the run-up of 1030 ms needs only
    // about fifty.
    system.Advance(2147483647);
    EXPECT_EQ(system.GetTimer().GetTotal(), 2147483647);
    // The clock and the elapsed time count the whole advance, including the part that was not
    // simulated.
    EXPECT_EQ(system.GetElapsed(), 2147483647u);
    // 100 births a second with lives of one second keep about 100 alive; the lower bound leaves
    // room for births at the edges.
    EXPECT_GE(Count(), 95u);
    for (const CParticle& p : system.GetParticles())
        EXPECT_LE(p.age, 1000u);
}

// The last birth comes by 500 ms and its particle is gone about a second later, far ahead of the
// 100000 ms. Skipping the start must not make the emitter begin again at the end.
TEST_F(ParticleSystemTest, AnAdvancePastTheSystemLifeEndsWithoutParticles)
{
    Emitter("emission=\"100\" life_time_min=\"1000\" life_time_max=\"1000\" system_life_time=\"500\"");
    system.Advance(100000);
    EXPECT_EQ(Count(), 0u);
    EXPECT_EQ(system.GetElapsed(), 100000u);
}

struct TurnCase
{
    const char* name;
    CVector2 move;
    float angle;
};

void PrintTo(const TurnCase& c, std::ostream* out)
{
    *out << c.name;
}

class ParticleTurnTest : public ParticleSystemTest, public testing::WithParamInterface<TurnCase>
{
};

// The emitter is still at the origin before the call, so the new position is also the move whose
// direction is taken.
TEST_P(ParticleTurnTest, TheEmitterTurnsWithItsMove)
{
    Emitter("flags=\"8192\"");
    system.SetPosition(GetParam().move);
    EXPECT_NEAR(system.GetMovementAngle(), GetParam().angle, 1e-5f);
}

constexpr float s_Pi = std::numbers::pi_v<float>;
// The angle is 0 straight down and grows toward the left. Straight up is expected as plus pi;
// minus pi would mean the same direction but fail the check. Without a move there is no direction,
// and the angle stays 0.
INSTANTIATE_TEST_SUITE_P(Moves, ParticleTurnTest,
                         testing::Values(TurnCase{"Down", {0, 10}, 0}, TurnCase{"Left", {-10, 0}, s_Pi / 2},
                                         TurnCase{"Right", {10, 0}, -s_Pi / 2}, TurnCase{"Up", {0, -10}, s_Pi},
                                         TurnCase{"Still", {0, 0}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The flag 0x800000 decides whether living particles follow the emitter. Without it the particle
// stays where it was born.
TEST_F(ParticleSystemTest, CarriedParticlesMoveWithTheEmitter)
{
    for (const uint32_t flags : {0x1000u, 0x801000u})
    {
        Emitter("emiter_type=\"2\" emission=\"1\" life_time_min=\"1000\" life_time_max=\"1000\" flags=\"" +
                std::to_string(flags) + "\"");
        // Clears the particles of the previous pass, so that index 0 is the one born next.
        system.Reset();
        system.Step(1);
        system.SetPosition({10.0f, 5.0f});
        const CParticle& p = system.GetParticles()[0];
        // The stored birth place moves with the emitter in both cases; only the position depends
        // on the flag.
        EXPECT_EQ(p.birthX, 10);
        const CVector2 expected = (flags & 0x800000) ? CVector2{10.0f, 5.0f} : CVector2{};
        EXPECT_EQ(p.position, expected) << flags;
    }
}

class ParticleRenderTest : public ParticleSystemTest
{
protected:
    // Two particles of the size at (30, 40), 8 x 8 texture.
    void Emit(float size, const char* flags = "4096")
    {
        Emitter(std::string("emiter_type=\"2\" pos=\"30 40\" emission=\"2\" life_time_min=\"1000\" "
                            "life_time_max=\"1000\" start_color=\"-1\" mid_color=\"-1\" tex_id=\"dot\" size=\"") +
                std::to_string(size) + " " + std::to_string(size) + " " + std::to_string(size) + " 0 0\" flags=\"" +
                flags + "\"");
        system.SetTexture(dot);
        system.Step(1);
    }

    test::CTestRendering rendering{platform::gfx::Backend::Recording};
    // Declared after the rendering because it is created from it.
    CTexture* dot = rendering.Still(8, 8, "dot");
};

TEST_F(ParticleRenderTest, DrawsTintedQuadsInTheParticlesBlend)
{
    // 4608 is the burst flag 4096 plus 512, which selects additive blending.
    Emit(2.0f, "4608");
    CRenderContext& context = rendering.Renderer().GetContext();
    context.SetColor(core::CColor(255, 128, 255, 255));
    system.Render(rendering.Renderer());
    EXPECT_EQ(rendering.Renderer().GetBatcher().GetDesiredBlendMode(), BlendAdditive);
    // The batcher still asks for the additive mode, while the context is back at its own: drawing
    // must not leave its blend behind for other callers.
    EXPECT_EQ(context.GetBlendMode(), BlendNormal);
    const std::vector<CVertex> drawn = rendering.Drawn();
    ASSERT_EQ(drawn.size(), 12u);
    // The particle is white, so the context's colour comes through: alpha, red and blue at FF and
    // green at 80.
    EXPECT_EQ(drawn[0].diffuse, 0xFFFF80FFu);
    EXPECT_NEAR(drawn[0].x + 0.5f, 30.0f - 8.0f, 1e-4f); // 8 wide, twice the size
    EXPECT_NEAR(drawn[5].y + 0.5f, 40.0f + 8.0f, 1e-4f);
}

TEST_F(ParticleRenderTest, SmallParticlesAndTransparentColoursDrawNothing)
{
    // 0.05 of an 8 pixel frame is 0.4 pixels, too small to draw.
    Emit(0.05f);
    system.Render(rendering.Renderer());
    EXPECT_TRUE(rendering.Drawn().empty());
    Emit(1.0f);
    rendering.Renderer().GetContext().SetColor(core::CColor(255, 255, 255, 0));
    system.Render(rendering.Renderer());
    EXPECT_TRUE(rendering.Drawn().empty());
}

TEST_F(ParticleRenderTest, StatisticsCountWhenSwitchedOn)
{
    Emit(1.0f);
    const IdString id = system.GetDesc().id;
    CRenderStats& stats = CRenderStats::Instance();
    // The statistics are one instance for the whole program and may already hold counts, so the
    // checks compare against these starting values.
    const float pixels = stats.GetPixelsOf(id)[0];
    const float texels = stats.GetTexelsOf(id)[0];
    system.Render(rendering.Renderer());
    EXPECT_EQ(stats.GetPixelsOf(id)[0], pixels);
    CParticleSystem::SetRenderStatistics(true);
    system.Render(rendering.Renderer());
    EXPECT_EQ(stats.GetPixelsOf(id)[0], pixels + 2 * 64.0f); // size 1 of an 8 x 8 frame, twice
    EXPECT_EQ(stats.GetTexelsOf(id)[0], texels + 2 * 64.0f);
}

// An unknown emitter makes Load fail, while a missing texture is only logged and the load
// succeeds, as Emitter itself asserts.
TEST_F(ParticleSystemTest, UnknownEmittersAndTexturesAreLogged)
{
    test::CLogCapture log;
    EXPECT_FALSE(system.Load(IdString("none")));
    EXPECT_EQ(log.Count("particle", 3, "cannot load particle: none"), 1u);
    test::CTestRendering rendering{platform::gfx::Backend::Recording};
    Emitter("tex_id=\"missing\"");
    EXPECT_EQ(log.Count("particle", 2, "texture not found: missing"), 1u);
    std::vector<IdString> ids;
    EXPECT_EQ(system.CollectDependencies(ids, IdString()), res::ResOk);
    // The dependency comes from the description's texture id, so it is listed although no such
    // texture was found.
    EXPECT_EQ(ids, std::vector<IdString>{IdString("missing")});
}

// The copy starts with the same clock reading and the same particles, but shares neither:
// resetting it leaves the five particles of the source.
TEST_F(ParticleSystemTest, ACopyRunsOnATimerOfItsOwn)
{
    Emitter("flags=\"4096\" emission=\"5\" life_time_min=\"1000\" life_time_max=\"1000\"");
    system.Step(1);
    system.GetTimer().SetTotal(300);
    CParticleSystem copy(system);
    EXPECT_NE(&copy.GetTimer(), &system.GetTimer());
    EXPECT_EQ(copy.GetTimer().GetTotal(), 300);
    EXPECT_EQ(copy.GetParticles().size(), 5u);
    copy.Reset();
    EXPECT_EQ(system.GetParticles().size(), 5u);
}

} // namespace
} // namespace vx::graphics
