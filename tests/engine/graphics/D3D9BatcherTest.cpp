/*
 * Watches the device calls that the batcher makes, using a recording device in place of pixels.
 * Vertices collect in the batcher until its buffer is full, the primitive kind or a state changes,
 * or something forces a flush, and each test reads the recorded calls to see where that happened.
 * The fixture opens a scene and clears the records, so the calls of its own setup do not count.
 * Later tests cover the query that EndScene waits on, failing device calls, render targets and
 * shaders.
 */
#include "vx/graphics/D3D9Batcher.h"

#include "vx/graphics/D3D9DeviceHolder.h"
#include "vx/graphics/shaders/D3D9Shader.h"

#include "support/LogCapture.h"
#include "support/TestGraphics.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace vx::graphics
{
namespace
{

namespace gfx = platform::gfx;
using Record = gfx::RecordingDevice::Record;

// Numbers the vertices through x, so a test can tell from a recorded draw which vertex of a push
// it holds.
std::vector<CVertex> Vertices(uint32_t count)
{
    std::vector<CVertex> vertices(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        vertices[i].x = static_cast<float>(i);
    }
    return vertices;
}

uint64_t State(auto value)
{
    return static_cast<uint64_t>(value);
}

// The members are public because the case table calls them through a D3D9BatcherTest reference.
// Each TEST_F body belongs to a derived class, which could not reach protected members that way.
class D3D9BatcherTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_Graphics.HasDevice());
        ASSERT_TRUE(m_Batcher.InitDeviceState());
        ASSERT_TRUE(m_Batcher.BeginScene());
        // From here on the batcher is in a scene with its states already sent, so a test sees only
        // the calls it causes itself.
        Device().ClearRecords();
    }

    gfx::RecordingDevice& Device() { return m_Graphics.Recording(); }

    void Push(PrimitiveType kind, uint32_t count)
    {
        // The vertices die when this function returns, often long before the draw, so the batcher
        // must have copied them by then.
        const std::vector<CVertex> vertices = Vertices(count);
        m_Batcher.PushVertices(kind, vertices.data(), count);
    }

    // {kind, primitive count} of every draw so far.
    std::vector<std::pair<uint64_t, uint64_t>> Draws()
    {
        std::vector<std::pair<uint64_t, uint64_t>> draws;
        // The first two arguments of the recorded call are the kind and the primitive count, not
        // the vertex count: 6 vertices of a triangle list show up as 2.
        for (const Record& record : Device().RecordsOf("DrawPrimitiveUP"))
        {
            draws.emplace_back(record.args[0], record.args[1]);
        }
        return draws;
    }

    std::vector<std::string> RenderStates()
    {
        std::vector<std::string> states;
        for (const Record& record : Device().RecordsOf("SetRenderState"))
        {
            states.push_back(record.ToString());
        }
        return states;
    }

    test::CTestGraphics m_Graphics{gfx::Backend::Recording};
    CD3D9Batcher m_Batcher;
};

TEST_F(D3D9BatcherTest, DrawsAreCutWhereTheBufferOrTheStateEnds)
{
    struct Case
    {
        const char* name;
        std::function<void(D3D9BatcherTest&)> pushes;
        std::vector<std::pair<uint64_t, uint64_t>> draws;
    };
    // The buffer holds 6000 vertices. In the first case 5997 + 3 fill it, giving 2000 triangles,
    // and the other 3 vertices make a second draw of one. 6002 line vertices are 3001 lines, cut
    // into 3000 and 1. States are compared when vertices arrive, so a mode that is set and put
    // back between two pushes does not cut the batch.
    const Case cases[] = {
        {"5997 then 6: the first triangle fills the buffer",
         [](D3D9BatcherTest& t)
         {
             t.Push(TriangleList, 5997);
             t.Push(TriangleList, 6);
         },
         {{TriangleList, 2000}, {TriangleList, 1}}},
        {"exactly 6000 fit one draw",
         [](D3D9BatcherTest& t) { t.Push(TriangleList, 6000); },
         {{TriangleList, 2000}}},
        {"6001 lines never split a line",
         [](D3D9BatcherTest& t) { t.Push(LineList, 6002); },
         {{LineList, 3000}, {LineList, 1}}},
        {"a change of kind",
         [](D3D9BatcherTest& t)
         {
             t.Push(TriangleList, 3);
             t.Push(LineList, 2);
         },
         {{TriangleList, 1}, {LineList, 1}}},
        {"a change of state",
         [](D3D9BatcherTest& t)
         {
             t.Push(TriangleList, 3);
             t.m_Batcher.SetBlendMode(BlendAdditive);
             t.Push(TriangleList, 3);
         },
         {{TriangleList, 1}, {TriangleList, 1}}},
        {"a state set back before the next push",
         [](D3D9BatcherTest& t)
         {
             t.Push(TriangleList, 3);
             t.m_Batcher.SetBlendMode(BlendAdditive);
             t.m_Batcher.SetBlendMode(BlendNormal);
             t.Push(TriangleList, 3);
         },
         {{TriangleList, 2}}},
        {"two pushes with the same state",
         [](D3D9BatcherTest& t)
         {
             t.Push(TriangleList, 3);
             t.Push(TriangleList, 6);
         },
         {{TriangleList, 3}}},
        {"strips count n - 2 and lines strips n - 1",
         [](D3D9BatcherTest& t)
         {
             t.Push(TriangleStrip, 5);
             t.Push(LineStrip, 4);
         },
         {{TriangleStrip, 3}, {LineStrip, 3}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Device().ClearRecords();
        c.pushes(*this);
        m_Batcher.Flush();
        EXPECT_EQ(Draws(), c.draws);
        // One case ends in additive mode. If that mode stayed, the case that sets a state and puts
        // it back would begin with another state than it ends with and give two draws where one is
        // expected.
        m_Batcher.SetBlendMode(BlendNormal);
    }
}

TEST_F(D3D9BatcherTest, TheDrawnVerticesArriveInOrder)
{
    Push(TriangleList, 5997);
    Push(TriangleList, 6);
    m_Batcher.Flush();
    const std::vector<Record> draws = Device().RecordsOf("DrawPrimitiveUP");
    ASSERT_EQ(draws.size(), 2u);
    // The first draw takes all 5997 vertices of the first push and x = 0, 1, 2 of the second. The
    // second draw holds x = 3, 4, 5, so its last vertex must read 5.
    ASSERT_EQ(draws[0].bytes.size(), 6000u * sizeof(CVertex));
    ASSERT_EQ(draws[1].bytes.size(), 3u * sizeof(CVertex));
    CVertex last;
    // The record is a plain byte array, so the vertex is copied out instead of being read through
    // a cast pointer.
    std::memcpy(&last, draws[1].bytes.data() + 2 * sizeof(CVertex), sizeof(CVertex));
    EXPECT_EQ(last.x, 5.0f);
}

TEST_F(D3D9BatcherTest, StatesAreSentOnlyWhenTheyChange)
{
    // BeginScene already sent this mode in SetUp, so setting it again must not reach the device.
    m_Batcher.SetBlendMode(BlendNormal);
    Push(TriangleList, 3);
    EXPECT_TRUE(RenderStates().empty());

    m_Batcher.SetBlendMode(BlendAdditive);
    m_Batcher.SetStageState(0, 17, State(gfx::TextureFilter::Point));
    Push(TriangleList, 3);
    // No flush was called, which shows that a push sends the changed states itself. Stage state 17
    // arrives as sampler state 6, hence one sampler call and no texture stage call.
    EXPECT_EQ(RenderStates(), (std::vector<std::string>{"SetRenderState(20, 2)", "SetRenderState(19, 5)"}));
    EXPECT_EQ(Device().CountOf("SetSamplerState"), 1u);
    EXPECT_EQ(Device().RecordsOf("SetSamplerState")[0].ToString(), "SetSamplerState(0, 6, 1)");
    EXPECT_EQ(Device().CountOf("SetTextureStageState"), 0u);

    // The triangle of the last push is still waiting when the records are cleared. It joins the
    // next one in a single draw: kind 4, 2 primitives, and a stride of 32 bytes for the eight
    // 4-byte fields of a vertex.
    Device().ClearRecords();
    Push(TriangleList, 3);
    m_Batcher.Flush();
    ASSERT_EQ(Device().Records().size(), 1u) << "only the draw";
    EXPECT_EQ(Device().Records()[0].ToString(), "DrawPrimitiveUP(4, 2, 32)");
}

TEST_F(D3D9BatcherTest, BeginSceneAndInitDeviceStateSendEveryState)
{
    for (const bool init : {false, true})
    {
        SCOPED_TRACE(init ? "InitDeviceState" : "BeginScene");
        // SetUp or the previous pass left a scene open. It must end first so that the call under
        // test starts from outside a scene.
        m_Batcher.EndScene();
        Device().ClearRecords();
        if (init)
        {
            m_Batcher.InitDeviceState();
        }
        else
        {
            m_Batcher.BeginScene();
        }
        EXPECT_EQ(Device().CountOf("SetTextureStageState"), 14u);
        EXPECT_EQ(Device().CountOf("SetSamplerState"), 10u);
        EXPECT_EQ(Device().CountOf("SetTexture"), 2u);
        EXPECT_EQ(Device().CountOf("SetRenderTarget"), 1u);
        EXPECT_EQ(Device().CountOf("SetPixelShader"), 1u);
        // Both calls resend the four blend states, even though none has changed since the last
        // frame. InitDeviceState alone adds 13 more, so those are not restored by a new scene.
        EXPECT_EQ(Device().CountOf("SetRenderState"), init ? 13u + 4u : 4u);
        if (init)
        {
            m_Batcher.BeginScene();
        }
    }
}

TEST_F(D3D9BatcherTest, FollowRgbMovesTheAlphaBlendWithTheColourBlend)
{
    m_Batcher.SetAlphaBlendMode(AlphaBlendFollowRGB);
    Push(TriangleList, 3);
    // In follow mode states 208 and 207 take the values that the colour blend has in 20 and 19.
    // Changing only the colour mode below therefore sends both pairs, and 207 goes out again
    // although its value stays 5.
    EXPECT_EQ(RenderStates(), (std::vector<std::string>{"SetRenderState(208, 6)", "SetRenderState(207, 5)"}));

    Device().ClearRecords();
    m_Batcher.SetBlendMode(BlendAdditive);
    Push(TriangleList, 3);
    EXPECT_EQ(RenderStates(), (std::vector<std::string>{"SetRenderState(208, 2)", "SetRenderState(207, 5)",
                                                        "SetRenderState(20, 2)", "SetRenderState(19, 5)"}));
}

TEST_F(D3D9BatcherTest, LeavingFollowRgbSendsTheNewAlphaModeEvenWhenTheColourChanges)
{
    m_Batcher.SetAlphaBlendMode(AlphaBlendFollowRGB);
    Push(TriangleList, 3);
    Device().ClearRecords();
    // Both modes change before a single push. The alpha pair must get the values of
    // AlphaBlendNone, 1 and 2, and not those of the additive colour mode it was following until
    // now.
    m_Batcher.SetAlphaBlendMode(AlphaBlendNone);
    m_Batcher.SetBlendMode(BlendAdditive);
    Push(TriangleList, 3);
    EXPECT_EQ(RenderStates(), (std::vector<std::string>{"SetRenderState(208, 1)", "SetRenderState(207, 2)",
                                                        "SetRenderState(20, 2)", "SetRenderState(19, 5)"}));
}

TEST_F(D3D9BatcherTest, PushesOutsideASceneAreIgnored)
{
    m_Batcher.EndScene();
    Device().ClearRecords();
    Push(TriangleList, 3);
    m_Batcher.Flush();
    EXPECT_EQ(Device().CountOf("DrawPrimitiveUP"), 0u);
    // A push outside a scene is dropped and not kept for later, so nothing turns up in the next
    // frame.
    EXPECT_EQ(m_Batcher.GetVertexCount(), 0u);
}

TEST_F(D3D9BatcherTest, EndSceneWaitsForTheQueryAfterPresent)
{
    // The device answers "not ready" three times, so the fourth GetData ends the wait. The query
    // is issued before Present but polled after it, and that order is part of the check.
    Device().SetQueryPolls(3);
    m_Batcher.EndScene();
    std::vector<std::string> calls;
    for (const Record& record : Device().Records())
    {
        calls.push_back(record.call);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"EndScene", "CreateQuery", "Issue", "Present", "GetData",
                                               "GetData", "GetData", "GetData"}));
    EXPECT_FALSE(m_Batcher.IsInScene());
}

TEST_F(D3D9BatcherTest, OneQueryServesEveryFrameUntilTheDeviceObjectsAreReleased)
{
    // Taken before the first EndScene, since that is where the query is created. The later checks
    // expect one more live resource, and the same number again after the release.
    const uint32_t resources = Device().LiveResourceCount();
    for (int frame = 0; frame < 3; ++frame)
    {
        m_Batcher.EndScene();
        m_Batcher.BeginScene();
    }
    EXPECT_EQ(Device().CountOf("CreateQuery"), 1u);
    EXPECT_EQ(Device().CountOf("Issue"), 3u);
    EXPECT_EQ(Device().LiveResourceCount(), resources + 1);
    m_Batcher.ReleaseDeviceObjects();
    EXPECT_EQ(Device().LiveResourceCount(), resources);
}

TEST_F(D3D9BatcherTest, AFailedPresentDoesNotWaitAndReleasesTheQuery)
{
    test::CLogCapture log;
    const uint32_t resources = Device().LiveResourceCount();
    // With this many polls a wait would practically never end, so a batcher that polled after the
    // failed Present would hang here. The failure is logged, yet EndScene still returns true.
    Device().SetQueryPolls(~0u);
    Device().FailNext(gfx::Call::Present, gfx::ErrDeviceLost);
    EXPECT_TRUE(m_Batcher.EndScene());
    EXPECT_EQ(Device().CountOf("GetData"), 0u);
    EXPECT_EQ(Device().LiveResourceCount(), resources);
    EXPECT_EQ(log.Count("graphics", 0, "Present failed, result: 88760868"), 1u);
}

TEST_F(D3D9BatcherTest, AFailedCreateQueryIsLoggedOnceAndNeverTriedAgain)
{
    test::CLogCapture log;
    // Only the next call fails. A second attempt in the later EndScene would succeed and raise the
    // count to 2, so a count of 1 proves that none was made.
    Device().FailNext(gfx::Call::CreateQuery, gfx::ErrNotAvailable);
    m_Batcher.EndScene();
    m_Batcher.BeginScene();
    m_Batcher.EndScene();
    EXPECT_EQ(Device().CountOf("CreateQuery"), 1u);
    EXPECT_EQ(Device().CountOf("GetData"), 0u);
    EXPECT_EQ(log.Count("graphics", 2, "Create query failed, result: 8876086a"), 1u);
}

TEST_F(D3D9BatcherTest, AFailedBeginSceneIsLoggedAndReported)
{
    test::CLogCapture log;
    // The scene from SetUp must be closed first so that BeginScene really reaches the device,
    // where the prepared failure waits.
    m_Batcher.EndScene();
    Device().FailNext(gfx::Call::BeginScene, gfx::ErrDeviceLost);
    EXPECT_FALSE(m_Batcher.BeginScene());
    EXPECT_FALSE(m_Batcher.IsInScene());
    EXPECT_EQ(log.Count("graphics", 0, "Begin scene failed, result: 88760868"), 1u);
}

TEST_F(D3D9BatcherTest, ClearDrawsWhatWaitsFirst)
{
    Push(TriangleList, 3);
    m_Batcher.Clear(core::CColor(1, 2, 3, 4));
    const std::vector<Record>& records = Device().Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].call, "DrawPrimitiveUP");
    // The colour is packed as alpha, red, green, blue: 1, 2, 3, 4 becomes 0x04010203. The record
    // prints it in decimal, hence the conversion.
    EXPECT_EQ(records[1].ToString(), "Clear(1, " + std::to_string(0x04010203u) + ")");
}

TEST_F(D3D9BatcherTest, ARenderTargetIsSelectedThroughItsSurface)
{
    gfx::Ref<gfx::Texture> target;
    ASSERT_EQ(Device().CreateTexture(16, 16, 1, gfx::UsageRenderTarget, gfx::Format::A8R8G8B8,
                                     gfx::Pool::Default, &target),
              gfx::Ok);
    m_Batcher.SetRenderTarget(target.Get());
    // Selecting a target takes effect on the device with the next push. The device gets a surface,
    // and its container leads back to the texture that was passed in.
    Push(TriangleList, 3);
    ASSERT_EQ(Device().CountOf("SetRenderTarget"), 1u);
    EXPECT_NE(Device().GetCurrentRenderTarget(), Device().GetBackBufferSurface());
    EXPECT_EQ(Device().GetCurrentRenderTarget()->GetContainer(), target.Get());
    // A null target stands for the back buffer. Again the change is sent by the push that follows.
    m_Batcher.SetRenderTarget(nullptr);
    Push(TriangleList, 3);
    EXPECT_EQ(Device().GetCurrentRenderTarget(), Device().GetBackBufferSurface());
}

TEST_F(D3D9BatcherTest, AShaderGetsItsDeviceObjectsWhenFirstBound)
{
    auto shader = std::make_shared<CD3D9Shader>("test", false);
    ASSERT_TRUE(
        shader->Compile(nullptr, "#version 330 core\nvoid main() {}\n", nullptr, nullptr, nullptr, nullptr));
    // Drops what Compile made on the device, and the count is taken afterwards, so the increase
    // checked below comes from binding the shader alone.
    shader->ReleaseDeviceObjects();
    const size_t created = Device().CountOf("CreatePixelShader");
    m_Batcher.SetShader(shader);
    Push(TriangleList, 3);
    EXPECT_EQ(Device().CountOf("CreatePixelShader"), created + 1);
    // No vertex source was given, so binding creates no vertex shader and the device keeps none
    // bound.
    EXPECT_EQ(Device().CountOf("CreateVertexShader"), 0u);
    ASSERT_NE(shader->GetPixelShaderObject(), nullptr);
    EXPECT_EQ(Device().GetBoundPixelShader(), shader->GetPixelShaderObject());
    EXPECT_EQ(Device().GetBoundVertexShader(), nullptr);
    m_Batcher.SetShader(nullptr);
    Push(TriangleList, 3);
    EXPECT_EQ(Device().GetBoundPixelShader(), nullptr);
}

} // namespace
} // namespace vx::graphics
