/*
 * Drives the factory that turns delivered video assets into playable videos, first with hand-made
 * records and then with a packed file drawn on a headless device. A typical test hands clip bytes
 * to OnNewResource by way of Load, fetches the result with GetVideo and inspects the video.
 * Unloading is set off by a fetch that misses, so tests ask for an absent id and then read the
 * held count and the byte total. The device test builds a package, loads it through the resource
 * manager, draws two videos at three times and compares the pixels read back with reference
 * pictures.
 */
#include "vx/graphics/factories/VideosFactory.h"

#include "support/FactoryTestSupport.h"
#include "support/GoldenImage.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/ResTestSupport.h"
#include "support/TempDir.h"
#include "support/TestGraphics.h"
#include "support/TestVideo.h"
#include "vx/app/ResAppResources.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/factories/GraphicsFactory.h"
#include "vx/res/Package.h"
#include "vx/res/ResourceNames.h"
#include "vx/res/VideoAssetDesc.h"
#include "vx/res/factories/FilesFactory.h"
#include "vxpkg/PackageBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace vx::graphics
{
namespace
{

// The clip lasts frames × 40 ms, so 12 frames give 480 ms. The bytes are copied into a string
// because Load takes its blocks as pointers to strings.
std::string Clip(uint32_t width, uint32_t height, uint32_t frames, bool mask)
{
    const std::vector<uint8_t> bytes =
        test::MakeTestClip({width, height, frames, 40, 4, mask}, frames * 40.0).bytes;
    return std::string(bytes.begin(), bytes.end());
}

// Encoded once, at the first call, and returned by reference: tests pass its address to Load and
// compare its size with the factory's byte total.
const std::string& Stream()
{
    static const std::string bytes = Clip(64, 48, 12, false);
    return bytes;
}

// Six frames of 40 ms make 240 ms, half the length of Stream().
const std::string& Mask()
{
    static const std::string bytes = Clip(64, 48, 6, true);
    return bytes;
}

// LoadMany delivers this clip a thousand times in one test, hence two frames of 16 × 16.
const std::string& Small()
{
    static const std::string bytes = Clip(16, 16, 2, false);
    return bytes;
}

class videoFactoryTest : public testing::Test
{
protected:
    // The first block is the colour stream and the second, if there is one, the mask. The result
    // is the factory's own, so a refused asset can be told from a stored one.
    res::Result Load(const std::string& id, const std::vector<const std::string*>& blocks,
                     const char* file = "v/clip.webm", const IdString& type = res::AssetTypeVideo)
    {
        return factory->OnNewResource(test::CFactoryRecord(type, id.c_str(), file).View(),
                                      test::ViewData(blocks));
    }
    // Ids are the prefix and a number from 0: LoadMany(1000) delivers v0 to v999. A failed
    // assertion leaves this helper, not the calling test.
    void LoadMany(int count, const std::string& prefix = "v")
    {
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(Load(prefix + std::to_string(i), {&Small()}), res::ResOk);
    }
    // Get changes state: a hit rewinds the video and loads it again if it was unloaded, and a miss
    // may unload others. Has answers for the asset alone and stays true while its video is
    // unloaded.
    CVideo* Get(const std::string& id) { return factory->GetVideo(IdString(id.c_str())); }
    bool Has(const std::string& id) const { return factory->HasResource(IdString(id.c_str())); }

    // Declared before the factory, so the manager exists when the factory is constructed and is
    // destroyed after it.
    test::CInstalledManager manager;
    std::unique_ptr<CVideosFactory> factory = std::make_unique<CVideosFactory>(nullptr);
};

TEST_F(videoFactoryTest, OgvFilesAreRefusedButTheAssetStays)
{
    struct SCase
    {
        const char* file;
        bool plays;
    };
    // The match is case-sensitive and looks beyond the end of the name: "a.ogv.webm" is refused
    // although it ends in .webm, while "a.OGV" plays. Each file name is also the asset id, so the
    // three cases don't collide as duplicates.
    for (const SCase& c : {SCase{"a.ogv", false}, SCase{"a.ogv.webm", false}, SCase{"a.OGV", true}})
    {
        SCOPED_TRACE(c.file);
        test::CLogCapture log;
        ASSERT_EQ(Load(c.file, {&Stream()}, c.file), res::ResOk);
        EXPECT_TRUE(Has(c.file));
        EXPECT_EQ(Get(c.file) != nullptr, c.plays);
        EXPECT_EQ(
            log.Count("graphics", misc::LogError, std::string("Video format is not supported: ") + c.file),
            c.plays ? 0u : 1u);
    }
}

TEST_F(videoFactoryTest, AMaskMakesATranslucentVideoAndAnEmptyOneAnOpaqueVideo)
{
    const std::string empty;
    ASSERT_EQ(Load("translucent", {&Stream(), &Mask()}), res::ResOk);
    ASSERT_EQ(Load("opaque", {&Stream(), &empty}), res::ResOk);
    CVideo* translucent = Get("translucent");
    CVideo* opaque = Get("opaque");
    ASSERT_TRUE(translucent && opaque);
    EXPECT_TRUE(translucent->IsLoaded());
    EXPECT_TRUE(opaque->IsLoaded());
    const auto* colour = reinterpret_cast<const uint8_t*>(Stream().data());
    // Loading one stream by hand tells the two kinds apart: a translucent video refuses a colour
    // stream without a mask, an opaque one takes it.
    EXPECT_FALSE(translucent->Load(colour, Stream().size()));
    EXPECT_TRUE(opaque->Load(colour, Stream().size()));
    // Both assets count their colour stream, and the empty mask adds 0 bytes.
    EXPECT_EQ(factory->GetTotalBytes(), 2 * Stream().size() + Mask().size());
}

TEST_F(videoFactoryTest, FetchingAgainGivesTheSameVideoRewound)
{
    ASSERT_EQ(Load("intro", {&Stream()}), res::ResOk);
    CVideo* video = Get("intro");
    ASSERT_NE(video, nullptr);
    video->Seek(200);
    EXPECT_EQ(video->GetTime(), 200u);
    // The fetch returns the same object and rewinds it, so a pointer kept from an earlier fetch
    // sees its time go from 200 back to 0.
    EXPECT_EQ(Get("intro"), video);
    EXPECT_EQ(video->GetTime(), 0u);
}

TEST_F(videoFactoryTest, WrongTypesAndDuplicatesAreRefused)
{
    test::CLogCapture log;
    // The record says sound although the file name ends in .webm: the type decides, and nothing is
    // stored under the id.
    EXPECT_EQ(Load("sound", {&Stream()}, "a.webm", res::AssetTypeSound), res::ResNotFound);
    EXPECT_EQ(log.Count(res::ResLog, misc::LogError,
                        "CCVideosFactory::OnNewResource called with invalid asset: sound"),
              1u);
    EXPECT_FALSE(Has("sound"));
    ASSERT_EQ(Load("intro", {&Stream()}), res::ResOk);
    EXPECT_EQ(Load("intro", {&Stream()}), res::ResAlreadyPresent);
}

TEST_F(videoFactoryTest, ABadStreamGivesAnUnloadedVideo)
{
    const std::string garbage(100, 'x');
    test::CLogCapture log;
    ASSERT_EQ(Load("bad", {&garbage}, "v/bad.webm"), res::ResOk);
    // Checked before the first Get, so the stream is opened when the asset is delivered. The
    // delivery still succeeds; the failure shows in the log and in IsLoaded.
    EXPECT_EQ(log.Count("graphics", misc::LogError, "Can't load opaque video: v/bad.webm"), 1u);
    CVideo* video = Get("bad");
    ASSERT_NE(video, nullptr);
    EXPECT_FALSE(video->IsLoaded());
}

TEST_F(videoFactoryTest, AMissUnloadsPastAThousandStartingWithTheUnfetched)
{
    // Exactly 1000 held videos are within the default bound, so the miss that follows unloads
    // none.
    LoadMany(1000);
    EXPECT_EQ(Get("absent"), nullptr);
    EXPECT_EQ(factory->GetHeldCount(), 1000u);
    // This fetch moves v0 ahead of the 999 videos that were never fetched.
    CVideo* fetched = Get("v0");
    ASSERT_NE(fetched, nullptr);

    // Delivered assets join the back: the newest unfetched one is the first to go.
    ASSERT_EQ(Load("v1000", {&Small()}), res::ResOk);
    CVideo* newest = Get("v1000");
    ASSERT_NE(newest, nullptr);
    // Now 1002 are held. The next miss has to unload two: v1001, which is at the back, and then
    // v999. The fetched v0 and v1000 stay.
    ASSERT_EQ(Load("v1001", {&Small()}), res::ResOk);
    EXPECT_EQ(Get("absent"), nullptr);
    EXPECT_EQ(factory->GetHeldCount(), 1000u);
    EXPECT_TRUE(fetched->IsLoaded());
    EXPECT_TRUE(newest->IsLoaded());
    EXPECT_TRUE(Has("v1001"));
    // The asset outlived its video, so this fetch loads it again from the kept data.
    CVideo* trimmed = Get("v1001");
    ASSERT_NE(trimmed, nullptr);
    EXPECT_TRUE(trimmed->IsLoaded());
}

TEST_F(videoFactoryTest, ATrimmedVideoStaysSafeAndLoadsAgainWhenFetched)
{
    // The byte bound has room for one copy of the stream, and the count bound of 1000 plays no
    // part here. The new factory is constructed before the assignment destroys the old one, so for
    // a moment both exist.
    factory = std::make_unique<CVideosFactory>(nullptr, 1000, Stream().size());
    ASSERT_EQ(Load("a", {&Stream()}), res::ResOk);
    ASSERT_EQ(Load("b", {&Stream()}), res::ResOk);
    CVideo* video = Get("a");
    ASSERT_NE(video, nullptr);
    ASSERT_NE(Get("b"), nullptr); // a becomes the least recently fetched
    video->Seek(200);
    // Two streams are held against a bound of one, so the miss unloads a and leaves b.
    EXPECT_EQ(Get("absent"), nullptr);
    EXPECT_EQ(factory->GetTotalBytes(), Stream().size());
    EXPECT_FALSE(video->IsLoaded());

    // A scene still holding the video sees the unloaded state.
    video->Advance();
    video->Seek(100);
    EXPECT_EQ(video->GetDuration(), 0u);

    // The reload happens inside the same object: the old pointer is valid again, with 12 × 40 =
    // 480 ms and the time at 0.
    EXPECT_EQ(Get("a"), video);
    EXPECT_TRUE(video->IsLoaded());
    EXPECT_EQ(video->GetDuration(), 480u);
    EXPECT_EQ(video->GetTime(), 0u);
}

TEST_F(videoFactoryTest, TheByteBoundCountsBothStreams)
{
    factory = std::make_unique<CVideosFactory>(nullptr, 1000, Stream().size() + Mask().size());
    ASSERT_EQ(Load("a", {&Stream(), &Mask()}), res::ResOk);
    // The total equals the bound exactly, which isn't over it, so a stays.
    EXPECT_EQ(Get("absent"), nullptr);
    EXPECT_EQ(factory->GetHeldCount(), 1u);
    // A few bytes more cross the bound. Neither video was fetched, so b, delivered last, is at the
    // back and goes, leaving both streams of a.
    ASSERT_EQ(Load("b", {&Small()}), res::ResOk);
    EXPECT_EQ(Get("absent"), nullptr);
    EXPECT_EQ(factory->GetHeldCount(), 1u);
    EXPECT_EQ(factory->GetTotalBytes(), Stream().size() + Mask().size());
}

TEST_F(videoFactoryTest, ReleasingDestroysTheVideo)
{
    ASSERT_EQ(Load("a", {&Stream()}), res::ResOk);
    ASSERT_EQ(Load("b", {&Stream(), &Mask()}), res::ResOk);
    EXPECT_EQ(factory->ReleaseResource(IdString("a")), res::ResOk);
    // A second release finds nothing: the first removed the asset itself, unlike unloading, which
    // leaves it to be fetched again.
    EXPECT_EQ(factory->ReleaseResource(IdString("a")), res::ResNotFound);
    EXPECT_FALSE(Has("a"));
    EXPECT_EQ(factory->ReleaseAll(), res::ResOk);
    EXPECT_FALSE(Has("b"));
    EXPECT_EQ(factory->GetHeldCount(), 0u);
    EXPECT_EQ(factory->GetTotalBytes(), 0u);
}

TEST_F(videoFactoryTest, DescriptorTakesFileAndMask)
{
    // The third id has no say in the kind of descriptor: "Anything" still gives a video
    // descriptor.
    const std::unique_ptr<res::CXmlAssetDesc> desc =
        factory->CreateAssetDesc(IdString("intro"), IdString("default"), IdString("Anything"));
    ASSERT_NE(dynamic_cast<res::CVideoAssetDesc*>(desc.get()), nullptr);
    EXPECT_TRUE(desc->GetType() == res::AssetTypeVideo);
    desc->OnDescAttribute("file", "v/intro.webm");
    desc->OnDescAttribute("mask", "v/intro_mask.webm");
    // Attribute names are case-sensitive, so "File" leaves the first file as it was.
    desc->OnDescAttribute("File", "ignored.webm");
    EXPECT_EQ(desc->GetFirstFile().Text(), "v/intro.webm");
    EXPECT_EQ(desc->GetSecondFile().Text(), "v/intro_mask.webm");
    EXPECT_EQ(desc->GetDescSize(), res::SAssetDescHead::Size);
}

TEST_F(videoFactoryTest, VideosDecodeAheadOnThePoolTheFactoryWasGiven)
{
    mt::CThreadPool pool(2);
    ASSERT_TRUE(pool.Start());
    factory = std::make_unique<CVideosFactory>(&pool);
    ASSERT_EQ(Load("a", {&Stream(), &Mask()}), res::ResOk);
    CVideo* video = Get("a");
    ASSERT_NE(video, nullptr);
    video->Seek(300);
    // The time is the one asked for, not the start of the picture shown, which would be 7 × 40 =
    // 280.
    EXPECT_EQ(video->GetTime(), 300u);
    // The pool is a local and is destroyed when this body ends, before the fixture's members. The
    // factory and its videos must therefore go first, as they may still use its threads.
    factory.reset();
}

TEST(videoFactoryAppTest, TheApplicationsResourceStepsMakeAndDeleteIt)
{
    test::CTempDir temp;
    test::CMappedFilesEnvironment environment(temp.Path());
    app::CAppResources resources;
    resources.CreateResourceManager();
    resources.CreateFactories();
    ASSERT_NE(g_VideosFactory, nullptr);
    EXPECT_EQ(GetVideosFactory(), g_VideosFactory);
    resources.DeleteFactories();
    EXPECT_EQ(g_VideosFactory, nullptr);
    // The global is null before the object's destructor runs, and the files factory is gone before
    // the resource manager is deleted.
    delete std::exchange(g_FilesFactory, nullptr);
    resources.DeleteResourceManager();
}

// Packed by vxpkg, delivered by a package and fetched from the factory, both kinds of video play on the
// headless OpenGL device: the pictures read back at chosen times are the oracle's.
class videoFactoryDeviceTest : public testing::Test
{
protected:
    // Room for three 64-pixel pictures 80 apart, ending at 160 + 64 = 224, and two rows, the lower
    // one ending at 80 + 48 = 128.
    static constexpr uint32_t s_Width = 256;
    static constexpr uint32_t s_Height = 144;

    void SetUp() override
    {
        // A failed assertion here skips the test body, but TearDown still runs.
        ASSERT_TRUE(m_Graphics.HasDevice());
        g_GraphicsFactory = &m_Graphics2D;
        m_Renderer.InitGraphics();
        m_Renderer.m_Width = s_Width;
        m_Renderer.m_Height = s_Height;
        ASSERT_TRUE(m_Renderer.BeginFrame());
    }
    void TearDown() override
    {
        // The videos are released while the graphics factory is still installed. The global has to
        // be null afterwards, because it points into this fixture.
        m_Videos.ReleaseAll();
        m_Graphics2D.Update();
        g_GraphicsFactory = nullptr;
    }

    void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before the package builder reads it.
        std::ofstream(m_Temp.Path() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Members are destroyed from the last up: the videos go first, then the renderer and the
    // graphics factory, and the device goes last. The clock precedes the time system, which
    // precedes the graphics factory, because each is passed to the next.
    test::CTestGraphics m_Graphics{platform::gfx::Backend::Headless, s_Width, s_Height};
    test::CTempDir m_Temp;
    test::CInstalledManager m_Manager;
    test::CManualClock m_Clock;
    core::CTimeSystem m_Time{m_Clock};
    CGraphicsFactory m_Graphics2D{m_Time};
    CRenderer m_Renderer;
    CVideosFactory m_Videos{nullptr};
};

TEST_F(videoFactoryDeviceTest, PackedVideosPlayOnTheDeviceAsTheOracleSays)
{
    const test::STestClip colour = test::MakeTestClip({}, 480);
    // The mask runs at half the picture rate: 6 × 80 ms equals the colour clip's 480 ms. This
    // shows that each stream is looked up by time, not by a shared frame number.
    const test::STestClip mask = test::MakeTestClip({64, 48, 6, 80, 2, true}, 480);
    WriteFile("intro.webm", colour.bytes);
    WriteFile("intro_mask.webm", mask.bytes);
    std::ofstream(m_Temp.Path() / "manifest.xml")
        << "<?xml version=\"1.0\"?>\n<package id=\"videos\"><profile name=\"W\"/>"
           "<Video id=\"opaque\" file=\"intro.webm\"/>"
           "<Video id=\"translucent\" file=\"intro.webm\" mask=\"intro_mask.webm\"/></package>";
    tools::CPackageBuilder builder;
    ASSERT_TRUE(builder.Build(m_Temp.Path() / "manifest.xml", m_Temp.Path() / "videos.pkg"))
        << builder.GetError();
    std::ifstream in(m_Temp.Path() / "videos.pkg", std::ios::binary);
    // Declared before the package object, so the bytes outlive everything that reads them.
    const std::vector<uint8_t> package{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    res::CPackage loaded(*m_Manager.manager, IdString("W"), CPathString());
    ASSERT_EQ(loaded.LoadHeader({package.data(), static_cast<uint32_t>(package.size()), fs::FileDataView}),
              res::ResOk);
    ASSERT_EQ(loaded.Load(false), res::ResOk);

    CVideo* opaque = m_Videos.GetVideo(IdString("opaque"));
    CVideo* translucent = m_Videos.GetVideo(IdString("translucent"));
    ASSERT_TRUE(opaque && translucent);

    // Row 0: the opaque video at three times; row 1: the translucent one over a known background.
    const core::CColor background(40, 90, 160, 255);
    m_Renderer.FillQuad({{{0, 64}, {256, 64}, {256, 144}, {0, 144}}}, background);
    // These times pick colour pictures 0, 3 (130 / 40) and 11 (470 / 40), and mask pictures 0, 1
    // (130 / 80) and 5 (470 / 80), the last of each.
    const uint32_t times[] = {0, 130, 470};
    for (size_t i = 0; i < 3; ++i)
    {
        for (CVideo* video : {opaque, translucent})
        {
            video->Seek(times[i]);
            video->Draw(m_Renderer, static_cast<float>(i * 80), video == opaque ? 0.0f : 80.0f);
            // The surface is written again for the next time: this draw goes to the device first.
            m_Renderer.GetBatcher().Flush();
        }
    }
    m_Renderer.GetBatcher().EndScene();
    const std::vector<uint8_t> frame = m_Graphics.Gl().CaptureBackBuffer();
    ASSERT_EQ(frame.size(), size_t{s_Width} * s_Height * 4);
    test::WritePng("video_strip.png", {s_Width, s_Height, frame, {}});

    // In blue, green, red order, like the captured frame and the reference pictures.
    const uint8_t bg[3] = {static_cast<uint8_t>(background.b), static_cast<uint8_t>(background.g),
                           static_cast<uint8_t>(background.r)};
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(testing::Message() << "at " << times[i] << " ms");
        const std::vector<uint8_t> expectedOpaque = test::ReferenceBgra(colour.pictures[times[i] / 40]);
        const std::vector<uint8_t> expectedTranslucent =
            test::ReferenceBgra(colour.pictures[times[i] / 40], &mask.pictures[times[i] / 80]);
        // The worst difference is gathered first, so a bad picture gives one failure per row of
        // videos instead of up to 64 × 48 × 3.
        int worstOpaque = 0;
        int worstTranslucent = 0;
        for (uint32_t y = 0; y < 48; ++y)
        {
            for (uint32_t x = 0; x < 64; ++x)
            {
                const size_t source = (size_t{y} * 64 + x) * 4;
                // Four bytes per pixel, columns 80 apart. For i = 2, y = 10, x = 5 the index is
                // (10 × 256 + 165) × 4 = 10900; the lower row adds 80 lines.
                const uint8_t* top = &frame[((size_t{y}) * s_Width + i * 80 + x) * 4];
                const uint8_t* bottom = &frame[((size_t{y} + 80) * s_Width + i * 80 + x) * 4];
                const int alpha = expectedTranslucent[source + 3];
                for (int c = 0; c < 3; ++c)
                {
                    worstOpaque = std::max(worstOpaque, std::abs(top[c] - expectedOpaque[source + c]));
                    // Straight alpha over the background: colour 200 at alpha 128 over 160 gives
                    // (200 × 128 + 160 × 127) / 255, about 180.1.
                    const double blended =
                        (expectedTranslucent[source + c] * alpha + bg[c] * (255 - alpha)) / 255.0;
                    worstTranslucent =
                        std::max(worstTranslucent, static_cast<int>(std::abs(bottom[c] - blended) + 0.5));
                }
            }
        }
        // Opaque pictures must match exactly. Blending may be one level off, since the device
        // rounds its result to whole levels.
        EXPECT_EQ(worstOpaque, 0);
        EXPECT_LE(worstTranslucent, 1);
    }
    loaded.Unload(false, false);
}

} // namespace
} // namespace vx::graphics
