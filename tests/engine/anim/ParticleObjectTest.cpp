/*
 * Drives a particle object through the clip that owns it and checks how many particles live, how
 * the quad sizes the emitter and where the picture is drawn. A test first registers an emitter,
 * then loads a one-object clip that names it, steps time in 16 ms frames and reads either the
 * particle system or the recorded vertices. The global factory pointer and the shared random
 * generator are set up afresh for each test, and one clip member is loaded again when a test
 * compares two pictures.
 */
#include "vx/anim/ParticleObject.h"

#include "ClipTestSupport.h"
#include "support/TestRendering.h"
#include "vx/anim/Clip.h"
#include "vx/core/Timer.h"
#include "vx/graphics/ParticleRandom.h"
#include "vx/graphics/factories/ParticlesFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace vx::anim
{
namespace
{

using core::CVector2;

// Particles that stay where they are born: no speed, no acceleration, two seconds of life.
constexpr const char* s_Still = "emiter_type=\"2\" flags=\"2048\" emission=\"100\" life_time_min=\"2000\" "
                                "life_time_max=\"2000\" max_life_particles=\"500\" emiter_size=\"60 60\" "
                                "size=\"1 1 1 0 0\"";

class ParticleObjectTest : public testing::Test
{
protected:
    // The factory pointer is global, so the destructor clears it again. Resetting the shared
    // generator makes a test's particles independent of the tests that ran before it.
    ParticleObjectTest()
    {
        g_ParticlesFactory = &particles;
        graphics::CParticleRandom::Instance().Reset();
    }
    ~ParticleObjectTest() override { g_ParticlesFactory = nullptr; }

    void AddEmitter(const char* id, const std::string& attributes)
    {
        ASSERT_EQ(particles.OnNewResource(test::CFactoryRecord(res::AssetTypeParticlesSystem, id, "fx.xml").View(),
                                          test::ArrayData(test::XmlText("<particle " + attributes + "/>"))),
                  res::ResOk);
    }
    // One particle object "p" of the emitter in a 256 x 144 clip drawn where it is designed; its quad is the
    // emitter's 60 x 60 unless keypoints say otherwise.
    CParticleObject& Load(const std::string& attributes, const std::string& keypoints)
    {
        const std::string id = "clip" + std::to_string(++m_Clips);
        EXPECT_TRUE(fixture.AddClip(id.c_str(), "<Clip w=\"256\" h=\"144\"><particle id=\"p\" vis=\"true\" "
                                                "py=\"-30 -30 30 -30 30 30 -30 30\" " +
                                                    attributes + ">" + keypoints + "</particle></Clip>"));
        EXPECT_TRUE(clip.Load(IdString(id)));
        // Elapsed time restarts with the load, so RunTo takes times of the new clip even though
        // the fixture's clock has run on.
        m_Elapsed = 0;
        // Half of 256 x 144, which makes the clip's coordinates equal to frame pixels; the
        // expected x values rely on it.
        clip.m_Position = {128.0f, 72.0f};
        auto& object = static_cast<CParticleObject&>(*clip.FindObject(IdString("p")));
        // A 4 x 4 picture gives particles a known size: at scale 1 they reach 2 pixels to each
        // side.
        object.GetSystem().SetTexture(rendering.Still(4, 4));
        return object;
    }
    // Frames of 16 ms up to the clip's time.
    void RunTo(int32_t ms)
    {
        // Never overshoots: RunTo(1000) stops after 62 frames at 992. A time already reached adds
        // no frame.
        while (m_Elapsed + 16 <= ms)
            Frame();
    }
    void Frame()
    {
        fixture.Advance(16);
        m_Elapsed += 16;
        clip.Update();
    }
    static size_t Count(const CParticleObject& object) { return object.GetSystem().GetParticles().size(); }

    // The x range the particles were drawn over, in the frame's pixels.
    std::pair<float, float> DrawnRange()
    {
        clip.Render(rendering.Renderer());
        const std::vector<graphics::CVertex> drawn = rendering.Drawn();
        // Starts inverted so that the first vertex sets both ends; with nothing drawn, left stays
        // above right. The 0.5 added below undoes the half pixel that drawing takes off.
        std::pair<float, float> range{1e9f, -1e9f};
        for (const graphics::CVertex& v : drawn)
            range = {std::min(range.first, v.x + 0.5f), std::max(range.second, v.x + 0.5f)};
        return range;
    }

    // The order matters: clip is built from fixture.time, and as the last of the four it is
    // destroyed before the renderer and the factory.
    test::CClipFixture fixture;
    graphics::CParticlesFactory particles;
    test::CTestRendering rendering{platform::gfx::Backend::Recording};
    CClip clip{fixture.time};

private:
    int32_t m_Elapsed = 0;
    int m_Clips = 0;
};

// From x 20 to x 120 in one second.
const std::string s_Move = "<kp t=\"0\" p=\"20 70\" py=\"-30 -30 30 -30 30 30 -30 30\" c=\"-1\" itpl=\"true\"/>"
                           "<kp t=\"1000\" p=\"120 70\" py=\"-30 -30 30 -30 30 30 -30 30\" c=\"-1\"/>";

TEST_F(ParticleObjectTest, AFixedEmitterLeavesATrailAFreeOneCarriesItsParticles)
{
    AddEmitter("spray", s_Still);
    Load("p_id=\"spray\" fix_emit=\"true\"", s_Move);
    // Ends at 992 with the object near x 119. Particles live 2000 ms, so those born near x 20 are
    // still drawn.
    RunTo(1000);
    const auto [trailLeft, trailRight] = DrawnRange();
    EXPECT_LT(trailLeft, 30.0f);
    EXPECT_GT(trailRight, 110.0f);

    Load("p_id=\"spray\"", s_Move);
    // Runs past the last keypoint at 1000, so the object rests at x 120 and the 4 pixel particles
    // cover 118 to 122.
    RunTo(2000);
    const auto [left, right] = DrawnRange();
    // Every particle was born at the emitter's own place and is drawn at the object's.
    EXPECT_NEAR(left, 118.0f, 1e-3f);
    EXPECT_NEAR(right, 122.0f, 1e-3f);
}

struct ScaleCase
{
    const char* name;
    const char* switches;
    float emission;      // times the emitter's
    float emitterSide;   // after the quad doubled
    float particleScale; // drawn size
};

// gtest finds this overload by argument-dependent lookup and prints the name in failure messages
// instead of raw bytes.
void PrintTo(const ScaleCase& c, std::ostream* out)
{
    *out << c.name;
}

class ParticleScaleTest : public ParticleObjectTest, public testing::WithParamInterface<ScaleCase>
{
};

TEST_P(ParticleScaleTest, TheQuadSizesTheEmitter)
{
    AddEmitter("spray", s_Still);
    const CParticleObject& object =
        Load(std::string("p_id=\"spray\" ") + GetParam().switches,
             "<kp t=\"0\" p=\"100 70\" py=\"-60 -60 60 -60 60 60 -60 60\" c=\"-1\"/>");
    const graphics::CParticleEmitterDesc& desc = object.GetSystem().GetDesc();
    EXPECT_FLOAT_EQ(desc.emission, 100.0f * GetParam().emission);
    EXPECT_FLOAT_EQ(desc.emitterSize[0], GetParam().emitterSide);
    EXPECT_FLOAT_EQ(object.GetSystem().GetScale().X, GetParam().particleScale);
    // The quad takes the keypoint's corners in every case; the switches only decide what absorbs
    // the change.
    EXPECT_FLOAT_EQ(object.GetCorners()[2].X, 60.0f);
}

// Doubling both sides gives 2 * 2 = 4 times the room, so 100 particles a second become 400. With
// both switches the emission stays and the particles double instead. Without fix_emit the emitter
// keeps its 60 and its particles their scale.
INSTANTIATE_TEST_SUITE_P(Switches, ParticleScaleTest,
                         testing::Values(ScaleCase{"MoreParticlesFromMoreRoom", "fix_emit=\"true\"", 4.0f, 120.0f, 1.0f},
                                         ScaleCase{"LargerParticles", "fix_emit=\"true\" scale=\"true\"", 1.0f,
                                                   120.0f, 2.0f},
                                         ScaleCase{"ThePictureScales", "scale=\"true\"", 1.0f, 60.0f, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleObjectTest, ControlFlagsStopAndResumeTheEmitter)
{
    AddEmitter("spray", s_Still);
    const auto key = [](int t, int cf)
    {
        return "<kp t=\"" + std::to_string(t) + "\" p=\"100 70\" py=\"-30 -30 30 -30 30 30 -30 30\" c=\"-1\" cf=\"" +
               std::to_string(cf) + "\"/>";
    };
    const CParticleObject& object =
        Load("p_id=\"spray\" fix_emit=\"true\" adv_time=\"200\"", key(0, 1) + key(500, 4) + key(1000, 1) + key(3000, 0));
    EXPECT_EQ(Count(object), 0u); // held for the first keypoint
    RunTo(16);
    EXPECT_EQ(Count(object), 20u); // resumed with the pre-run
    RunTo(496);
    EXPECT_GT(Count(object), 60u);
    // The first frame past the keypoint at 500. Particles live 2000 ms, so a count of zero means
    // they were removed, not that they aged out.
    RunTo(512);
    EXPECT_EQ(Count(object), 0u);
    EXPECT_TRUE(object.GetSystem().GetTimer().IsPaused());
    RunTo(992);
    EXPECT_EQ(Count(object), 0u);
    RunTo(1008);
    EXPECT_EQ(Count(object), 20u);
    RunTo(1104);
    EXPECT_GT(Count(object), 20u);
}

TEST_F(ParticleObjectTest, PlayWaitsForAResumingKeypoint)
{
    AddEmitter("spray", s_Still);
    // The first keypoint has no cf. With adv_time at 1000, a start at that keypoint would show as
    // 100 particles long before 500.
    const CParticleObject& object =
        Load("p_id=\"spray\" fix_emit=\"true\" adv_time=\"1000\"",
             "<kp t=\"0\" p=\"100 70\" py=\"-30 -30 30 -30 30 30 -30 30\" c=\"-1\"/>"
             "<kp t=\"500\" p=\"100 70\" py=\"-30 -30 30 -30 30 30 -30 30\" c=\"-1\" cf=\"1\"/>");
    EXPECT_EQ(Count(object), 0u);
    RunTo(496);
    EXPECT_EQ(Count(object), 0u);
    RunTo(512);
    EXPECT_EQ(Count(object), 100u); // resumed after pre-running a second
}

TEST_F(ParticleObjectTest, AnAdvanceTimePreRunsTheEmitter)
{
    AddEmitter("spray", s_Still);
    // No keypoint holds the emitter here, so the pre-run is done when Load returns: 1000 ms at one
    // particle each 10 ms.
    const CParticleObject& object = Load("p_id=\"spray\" adv_time=\"1000\"", "");
    EXPECT_EQ(Count(object), 100u);
    EXPECT_EQ(object.GetSystem().GetTimer().GetTotal(), 1000);
}

TEST_F(ParticleObjectTest, TheLongestAdvanceTimePreRunsOnlyTheEmittersRunUp)
{
    AddEmitter("spray", s_Still);
    const CParticleObject& object = Load("p_id=\"spray\" adv_time=\"2147483647\"", ""); // a hang is the fault
    EXPECT_EQ(Count(object), 201u); // the steady state: two seconds of particles, one each 10 ms
    // The timer has to report the whole advance time, although the particles reflect only its last
    // two seconds.
    EXPECT_EQ(object.GetSystem().GetTimer().GetTotal(), 2147483647);
}

TEST_F(ParticleObjectTest, FlipsMirrorThePicture)
{
    AddEmitter("spread", "emiter_type=\"0\" flags=\"4096\" emission=\"30\" life_time_min=\"2000\" "
                         "life_time_max=\"2000\" max_life_particles=\"500\" emiter_size=\"80 20\" size=\"1 1 1 0 0\"");
    for (const char* fixed : {"true", "false"})
    {
        const std::string attributes = std::string("p_id=\"spread\" p=\"100 70\" fix_emit=\"") + fixed + "\"";
        const std::string at = "<kp t=\"0\" p=\"100 70\" py=\"-40 -10 40 -10 40 10 -40 10\" c=\"-1\"";
        // The same burst each time, mirrored the second.
        Load(attributes, at + "/>");
        // Reset after the load and right before the emitting frame, so that both pictures use the
        // same random numbers.
        graphics::CParticleRandom::Instance().Reset();
        Frame();
        const auto [left, right] = DrawnRange();
        Load(attributes, at + " fl=\"1\"/>");
        graphics::CParticleRandom::Instance().Reset();
        Frame();
        const auto [mirroredLeft, mirroredRight] = DrawnRange();
        // Places spread over at most 80 plus a 4 pixel particle stay below 90; more than 40 shows
        // a real spread to mirror.
        EXPECT_LT(right - left, 90.0f) << fixed;
        EXPECT_GT(right - left, 40.0f) << fixed;
        // The mirror line is the quad's centre at x 100: an edge at x moves to 200 - x, so left
        // and right swap.
        EXPECT_NEAR(mirroredLeft, 200.0f - right, 1e-3f) << fixed;
        EXPECT_NEAR(mirroredRight, 200.0f - left, 1e-3f) << fixed;
    }
}

} // namespace
} // namespace vx::anim
