/*
 * Runs videos from clip bytes to device calls on a recording device, which keeps what it is sent.
 * A video decodes a picture, uploads it to its texture's surface and draws that as a quad; the
 * tests read the uploads and vertices back and compare them with reference pictures and positions.
 * Time moves when a test steps the manual clock and the time system, and a video takes up that
 * step in its own Advance.
 */
#include "vx/graphics/Renderer.h"
#include "vx/graphics/Surface.h"
#include "vx/graphics/WebMOpaqueVideo.h"
#include "vx/graphics/WebMTranslucentVideo.h"
#include "vx/graphics/factories/GraphicsFactory.h"

#include "support/ManualClock.h"
#include "support/TestGraphics.h"
#include "support/TestVideo.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vx::graphics
{
namespace
{

namespace gfx = platform::gfx;

const test::STestClip& Clip()
{
    static const test::STestClip clip = test::MakeTestClip({}, 480);
    return clip;
}

const test::STestClip& Mask()
{
    static const test::STestClip clip = test::MakeTestClip({64, 48, 6, 80, 2, true}, 480);
    return clip;
}

std::vector<uint8_t> Oracle(uint32_t time)
{
    return test::ReferenceBgra(Clip().pictures[std::min<uint32_t>(time / 40, 11)]);
}

// Videos drawn by a renderer in a frame on the recording device (virtual screen = pixels), with a graphics
// factory and a time system driven by hand.
class videoTest : public testing::Test
{
protected:
    videoTest()
    {
        g_GraphicsFactory = &m_Factory;
        m_Renderer.m_Width = 256;
        m_Renderer.m_Height = 144;
        m_Renderer.InitGraphics();
        // Set again so that the frame begins at 256 by 144 whatever InitGraphics stored.
        m_Renderer.m_Width = 256;
        m_Renderer.m_Height = 144;
        EXPECT_TRUE(m_Renderer.BeginFrame());
    }
    ~videoTest() override
    {
        // The scene ends first, then Update deletes the surfaces that the test's videos gave up,
        // while the factory is still published.
        m_Renderer.GetBatcher().EndScene();
        m_Factory.Update();
        g_GraphicsFactory = nullptr;
    }

    // Every vertex sent to the device since the last call.
    std::vector<CVertex> Drawn()
    {
        // Batched vertices reach the device only with a flush, so without it the latest quads
        // would be missing.
        m_Renderer.GetBatcher().Flush();
        std::vector<CVertex> vertices;
        for (const auto& record : m_Graphics.Recording().RecordsOf("DrawPrimitiveUP"))
        {
            const size_t first = vertices.size();
            vertices.resize(first + record.bytes.size() / sizeof(CVertex));
            std::memcpy(vertices.data() + first, record.bytes.data(), record.bytes.size());
        }
        m_Graphics.Recording().ClearRecords();
        return vertices;
    }

    void NextFrame(int64_t ms)
    {
        // The clock moves first, because the time system measures its step from it.
        m_Clock.Advance(ms);
        m_Time.Advance();
    }
    // The list is cumulative, so tests compare its size before and after a draw.
    std::vector<gfx::RecordingDevice::Record> Uploads() const
    {
        return m_Graphics.Recording().RecordsOf("WriteLevel");
    }

    // The device comes first and is therefore destroyed last, after the factory and the renderer.
    test::CTestGraphics m_Graphics{gfx::Backend::Recording, 256, 144, 2048};
    test::CManualClock m_Clock;
    core::CTimeSystem m_Time{m_Clock};
    CGraphicsFactory m_Factory{m_Time};
    CRenderer m_Renderer;
};

TEST_F(videoTest, LoadMakesALooseSurfaceHeldOnlyByTheTextureAndShowsTheFirstFrame)
{
    CWebMOpaqueVideo video(nullptr, m_Time);
    ASSERT_TRUE(video.Load(Clip().bytes.data(), Clip().bytes.size()));
    const CSurface* surface = video.GetTexture().m_Surface;
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->GetWidth(), 64u);
    EXPECT_EQ(surface->GetHeight(), 48u);
    EXPECT_EQ(surface->GetRefCount(), 1u);
    EXPECT_EQ(surface->GetFlags() & CSurface::FlagEvicted, 0);
    EXPECT_EQ(video.GetTexture().GetWidth(), 64u);
    // Nothing has been drawn yet, so the first picture was uploaded by Load itself.
    ASSERT_FALSE(Uploads().empty());
    EXPECT_EQ(Uploads().back().bytes, Oracle(0));
}

TEST_F(videoTest, EveryNewFrameIsWrittenIntoTheSurfaceInTime)
{
    CWebMOpaqueVideo video(nullptr, m_Time);
    ASSERT_TRUE(video.Load(Clip().bytes.data(), Clip().bytes.size()));
    video.SetLooping(true);
    NextFrame(1); // the time system's first step
    // Thirty steps of 23 make 690 ms, which passes the end at 480 once. A step is shorter than a
    // frame's 40 ms, so some draws bring no new picture and the previous upload must still be the
    // right one.
    for (int step = 0; step < 30; ++step)
    {
        NextFrame(23);
        video.Advance();
        const size_t before = Uploads().size();
        video.Draw(m_Renderer, 0, 0);
        ASSERT_FALSE(Uploads().empty());
        EXPECT_EQ(Uploads().back().bytes, Oracle(video.GetTime())) << "at " << video.GetTime() << " ms";
        EXPECT_LE(Uploads().size(), before + 1);
    }
}

TEST_F(videoTest, ASurfaceThatLostItsTextureIsRewrittenEvenWhilePaused)
{
    CWebMTranslucentVideo video(nullptr, m_Time);
    ASSERT_TRUE(
        video.Load(Clip().bytes.data(), Clip().bytes.size(), Mask().bytes.data(), Mask().bytes.size()));
    // 130 ms lies in colour frame 3 and mask frame 1, so a restart from the first frame would be
    // noticed.
    video.Seek(130);
    const std::vector<uint8_t> shown = Uploads().back().bytes;
    video.Pause();
    // This drops the device texture and its content. The next draw has to upload the same picture
    // again although no new frame is due, and the draw after it must not repeat that.
    m_Factory.UnloadAllSurfaces();
    ASSERT_EQ(video.GetTexture().m_Surface->GetDeviceTexture(), nullptr);
    const size_t before = Uploads().size();
    video.Draw(m_Renderer, 0, 0);
    ASSERT_EQ(Uploads().size(), before + 1);
    EXPECT_EQ(Uploads().back().bytes, shown);
    EXPECT_NE(video.GetTexture().m_Surface->GetDeviceTexture(), nullptr);
    video.Draw(m_Renderer, 0, 0);
    EXPECT_EQ(Uploads().size(), before + 1);
}

TEST_F(videoTest, UnloadReleasesTheSurfaceAndTheNextLoadMakesOne)
{
    CWebMOpaqueVideo video(nullptr, m_Time);
    ASSERT_TRUE(video.Load(Clip().bytes.data(), Clip().bytes.size()));
    video.Unload();
    EXPECT_EQ(video.GetTexture().m_Surface, nullptr);
    // Disposes of the released surface, so the list is checked after it. Drawing while unloaded
    // has to be harmless.
    m_Factory.Update();
    EXPECT_TRUE(m_Factory.GetLooseSurfaces().empty());
    video.Draw(m_Renderer, 0, 0);

    ASSERT_TRUE(video.Load(Clip().bytes.data(), Clip().bytes.size()));
    EXPECT_NE(video.GetTexture().m_Surface, nullptr);
    EXPECT_EQ(m_Factory.GetLooseSurfaces().size(), 1u);
}

TEST_F(videoTest, DrawTakesTheNaturalSizeForNegativeSidesAndNothingWhenUnloaded)
{
    CWebMOpaqueVideo video(nullptr, m_Time);
    video.Draw(m_Renderer, 10, 20);
    EXPECT_TRUE(Drawn().empty());
    ASSERT_TRUE(video.Load(Clip().bytes.data(), Clip().bytes.size()));

    struct SCase
    {
        float width, height;
        float right, bottom;
    };
    // A negative side is replaced on its own: 10 + 64 = 74 and 20 + 48 = 68 for both, 10 + 64 and
    // 20 + 10 for the width alone. Six vertices are two triangles, from the top left corner to the
    // bottom right, shifted by half a pixel.
    for (const SCase& c : {SCase{-1, -1, 74, 68}, SCase{100, 50, 110, 70}, SCase{-1, 10, 74, 30}})
    {
        video.Draw(m_Renderer, 10, 20, c.width, c.height);
        const std::vector<CVertex> v = Drawn();
        ASSERT_EQ(v.size(), 6u);
        EXPECT_EQ(v[0].x, 9.5f);
        EXPECT_EQ(v[0].y, 19.5f);
        EXPECT_EQ(v[5].x, c.right - 0.5f);
        EXPECT_EQ(v[5].y, c.bottom - 0.5f);
    }
}

TEST_F(videoTest, AdvanceMovesByTheLastFrameDelta)
{
    CWebMOpaqueVideo video(nullptr, m_Time);
    ASSERT_TRUE(video.Load(Clip().bytes.data(), Clip().bytes.size()));
    uint32_t expected = 0;
    for (const int64_t step : {40, 16, 200})
    {
        NextFrame(step);
        ASSERT_GT(m_Time.GetLastFrameDelta(), 0);
        // Adds up the deltas that the time system reports, not the clock steps, as these are what
        // the video follows. The check above keeps the unsigned cast in range.
        expected += static_cast<uint32_t>(m_Time.GetLastFrameDelta());
        video.Advance();
        EXPECT_EQ(video.GetTime(), expected);
    }

    // The time system still moves on, but a paused video must ignore its delta.
    video.Pause();
    NextFrame(40);
    video.Advance();
    EXPECT_EQ(video.GetTime(), expected);
}

} // namespace
} // namespace vx::graphics
