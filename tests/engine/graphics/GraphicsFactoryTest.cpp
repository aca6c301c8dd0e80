/*
 * Packs small pictures into resource packages, loads them through the resource manager and checks
 * what the graphics factory makes of them: textures, shared surfaces, uploads, log lines and
 * result codes. One fixture runs on a recording device, so its tests can count WriteLevel calls
 * and compare the uploaded bytes; the other draws on a headless device and reads the back buffer.
 * Surfaces upload lazily: loading a package writes no pixels, and a test has to call GetD3DTexture
 * before it looks at an upload. Expected bytes mostly derive from one 4 x 2 picture, kept in RGBA
 * for writing files and in BGRA for comparing uploads.
 */
#include "vx/graphics/factories/GraphicsFactory.h"

#include "support/FactoryTestSupport.h"
#include "support/ImageWriters.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/PvrWriter.h"
#include "support/ResTestSupport.h"
#include "support/TestGraphics.h"
#include "support/TestImageDescs.h"
#include "support/TestRendering.h"
#include "vx/core/TimeSystem.h"
#include "vx/graphics/Renderer.h"
#include "vx/graphics/Surface.h"
#include "vx/graphics/Texture.h"
#include "vx/graphics/factories/AlphamasksFactory.h"
#include "vx/imagelib/ImageLib.h"
#include "vx/misc/ThreadPool.h"
#include "vx/res/AssetRecordView.h"
#include "vx/res/Package.h"
#include "vx/res/ResourceNames.h"
#include "vxpkg/PackageBuilder.h"
#include "vxpkg/PackageWriter.h"

#include <gtest/gtest.h>
#include <openjpeg.h>

#include <fstream>
#include <png.h>

namespace vx::graphics
{
namespace
{

using Bytes = std::vector<uint8_t>;

// A 4 x 2 RGBA picture with distinct pixels, and the BGRA bytes it decodes to.
Bytes PictureRgba()
{
    Bytes rgba;
    // Pixel 3 is {30, 31, 32, 203}. The largest colour byte is 72 and alpha runs from 200 to 207,
    // so nothing wraps, and alpha is neither 0 nor 255: a decoder that drops or forces it is
    // noticed.
    for (uint8_t i = 0; i < 8; ++i)
        rgba.insert(rgba.end(),
                    {uint8_t(10 * i), uint8_t(10 * i + 1), uint8_t(10 * i + 2), uint8_t(200 + i)});
    return rgba;
}

Bytes PictureBgra()
{
    Bytes bgra = PictureRgba();
    // Exchanges red and blue within a pixel and leaves green and alpha in place: {10, 11, 12, 201}
    // becomes {12, 11, 10, 201}.
    for (size_t i = 0; i < bgra.size(); i += 4)
        std::swap(bgra[i], bgra[i + 2]);
    return bgra;
}

// The rows go in as RGBA, so an upload equals PictureBgra only if the channels were reordered on
// the way.
Bytes PicturePng()
{
    test::SPngPicture picture;
    picture.m_Width = 4;
    picture.m_Height = 2;
    picture.m_ColorType = PNG_COLOR_TYPE_RGBA;
    picture.m_Rows = PictureRgba();
    return test::WritePng(picture);
}

// 4 x 2 RGBA with alpha 0 in every third pixel.
Bytes AtlasRgba()
{
    Bytes rgba = PictureRgba();
    // Hits pixels 0, 3 and 6, that is alpha bytes 3, 15 and 27. Both halves of the picture thus
    // hold transparent and opaque pixels, which the hit tests on the right half need.
    for (size_t i = 0; i < 8; i += 3)
        rgba[i * 4 + 3] = 0;
    return rgba;
}

// vxpkg builds "images" from one picture of every kind: an atlas with an image over it, JPEG, GIF, BMP,
// JPEG 2000, an LZO PVR, and alpha masks of the atlas, its image and the GIF.
Bytes BuildEveryKindPackage(const std::filesystem::path& dir)
{
    const auto write = [&](const char* name, const Bytes& bytes)
    {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete on disk before the builder reads it.
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    const Bytes rgba = AtlasRgba();
    test::SPngPicture png;
    png.m_Width = 4;
    png.m_Height = 2;
    png.m_ColorType = PNG_COLOR_TYPE_RGBA;
    png.m_Rows = rgba;
    write("atlas.png", test::WritePng(png));
    test::SJpegPicture jpeg;
    jpeg.m_Width = jpeg.m_Height = 8;
    jpeg.m_Pixels = test::MakePattern(8, 8, 3);
    write("photo.jpg", test::WriteJpeg(jpeg));
    test::SGifPicture gif;
    gif.m_Width = 2;
    gif.m_Height = 1;
    // Two RGB entries: index 0 is black, index 1 white. The frame's two pixels use one each, and
    // the hit tests later expect the first transparent and the second opaque.
    gif.m_GlobalMap = {0, 0, 0, 255, 255, 255};
    test::SGifFrame frame;
    frame.m_Width = 2;
    frame.m_Height = 1;
    frame.m_Pixels = {0, 1};
    frame.m_Control = test::SGifControl{1, 0, 0};
    gif.m_Frames = {frame};
    write("icon.gif", test::WriteGif(gif));
    test::SBmpPicture bmp;
    bmp.m_Width = 1;
    bmp.m_Height = 1;
    // This decodes to 1, 2, 3 with alpha 255, as the drawing test checks; the trailing 0 does not
    // become the alpha.
    bmp.m_Rows = {1, 2, 3, 0};
    write("tile.bmp", test::WriteBmp(bmp));
    test::SJ2kPicture j2k;
    j2k.m_Width = j2k.m_Height = 2;
    j2k.m_ColorSpace = OPJ_CLRSPC_GRAY;
    // One component with four samples in row order: 85 lies at x 1, y 0 and 170 at x 0, y 1.
    // Decoding repeats a sample in blue, green and red.
    j2k.m_Components = {{2, 2, 1, 1, 8, false, {0, 85, 170, 255}}};
    write("scan.j2k", test::WriteJ2k(j2k));
    // 32 zero bytes are 4 x 2 pixels of four bytes, so the alpha is zero too and the drawn texture
    // leaves the background visible.
    write("tex.pvrlzo", test::PackLzo(test::WritePvr(5, 4, 2, Bytes(32))));
    // The ids refer to images declared in the manifest below. The photo is not listed, and its hit
    // test later answers AlphaHitNone.
    const std::string list =
        test::XmlText(R"(<Alphamasks><res id="right"/><res id="icon"/><res id="atlas"/></Alphamasks>)");
    write("masks.xml", Bytes(list.begin(), list.end()));

    // The atlas stands before the image over it, because the factory refuses an image whose atlas
    // it does not know yet. "right" is 2 x 2 at x 2, the right half of the 4 x 2 atlas.
    std::ofstream(dir / "manifest.xml")
        << R"(<?xml version="1.0"?><package id="images"><profile name="Windows"/>)"
           R"(<Atlas id="atlas" file="atlas.png"/>)"
           R"(<Image id="right" atlas="atlas"><logical_size width="2" height="2"/><logical_pos x="2" y="0"/></Image>)"
           R"(<Image id="photo" file="photo.jpg"/><Image id="icon" file="icon.gif"/><Image id="tile" file="tile.bmp"/>)"
           R"(<Image id="scan" file="scan.j2k"/><Image id="tex" file="tex.pvrlzo"/>)"
           R"(<Alphamasks id="masks" file="masks.xml"/></package>)";
    tools::CPackageBuilder builder;
    // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value. After
    // a failed build the function still returns whatever it can read from images.pkg, possibly
    // nothing.
    EXPECT_TRUE(builder.Build(dir / "manifest.xml", dir / "images.pkg")) << builder.GetError();
    std::ifstream in(dir / "images.pkg", std::ios::binary);
    return Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Installs its own factory as the global one for the length of a test and gives it a recording
// device. Tests bring assets in either through Load, as a whole package, or through Offer, which
// hands over one record and returns the factory's answer.
class graphics_factoryTest : public test::CResTest
{
protected:
    // Assigned in the constructor body, when m_Factory is already built, so the global does not
    // point to an unfinished object.
    graphics_factoryTest() { g_GraphicsFactory = &m_Factory; }
    ~graphics_factoryTest() override
    {
        // Textures are released and the release is carried through by Update while the global
        // still names the factory. Clearing the pointer first would leave code that runs during
        // the release without it.
        m_Factory.ReleaseAll();
        m_Factory.Update();
        g_GraphicsFactory = nullptr;
    }

    // An asset whose record is an image descriptor of the given attributes and children.
    static tools::SPackageAsset Asset(const IdString& type, const char* id, const std::string& attributes,
                                      const std::string& children, Bytes block = {})
    {
        // Types other than image and atlas get an animation descriptor, so this helper suits
        // image, atlas and animated image types.
        std::unique_ptr<res::CImageAssetDesc> desc =
            type == res::AssetTypeImage || type == res::AssetTypeAtlas ? test::ImageDesc(attributes, children)
                                                                       : test::AnimDesc(attributes, children);
        desc->SetId(IdString(id));
        desc->SetType(type);
        desc->SetPackageId(IdString("pkg"));
        tools::SPackageAsset asset;
        // WriteRecord receives a bare pointer and no length, so the buffer must have the
        // descriptor's size beforehand. Id, type and package are set earlier because they belong
        // to what is written.
        asset.record.resize(desc->GetDescSize());
        desc->WriteRecord(asset.record.data());
        // Without bytes the asset has no block 0. That is the normal state of an image that takes
        // its pixels from an atlas.
        if (!block.empty())
            asset.blocks[0] = std::move(block);
        return asset;
    }

    // Registers and loads one package of the assets; every asset reaches the factory.
    void Load(std::vector<tools::SPackageAsset> assets)
    {
        IdString id;
        // The package name "pkg" matches the package id that Asset writes into the records. A
        // failing ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_EQ(Manager().RegisterPackage(m_Env.MapReadOnly(tools::CPackageWriter::Write(
                                                test::MakePackage("pkg", std::move(assets)))),
                                            id),
                  res::ResOk);
        // The package registered last is at the back of the list, so this loads the one from the
        // call above even if a test loads several.
        ASSERT_EQ(Manager().GetPackages().back()->Load(false), res::ResOk);
    }

    // Offers one record directly, as a package would.
    res::Result Offer(const tools::SPackageAsset& asset, uint32_t blocks)
    {
        res::SAssetDescHead head;
        const misc::CByteView bytes(asset.record.data(), asset.record.size());
        EXPECT_TRUE(head.Read(bytes));
        auto data = std::make_unique<res::CAssetData>();
        // The count comes from the caller and may be 0 although the asset carries bytes, which is
        // how a missing block is tested. A nonzero count requires block 0 to be set, because it is
        // dereferenced below.
        data->blockCount = blocks;
        if (blocks)
            data->blocks[0] = {asset.blocks[0]->data(), uint32_t(asset.blocks[0]->size()), fs::FileDataView};
        return m_Factory.OnNewResource(res::CAssetRecordView(bytes, head), std::move(data));
    }

    // Gives the bytes of the latest WriteLevel, or an empty vector if there was none, so that a
    // missing upload fails the comparison instead of reading past the records.
    Bytes LastUpload() const
    {
        const auto uploads = m_Graphics.Recording().RecordsOf("WriteLevel");
        return uploads.empty() ? Bytes() : uploads.back().bytes;
    }
    // A running count that starts again at ClearRecords, so tests without a clear compare totals:
    // 1 after the first upload, 2 after the second.
    size_t UploadCount() const { return m_Graphics.Recording().CountOf("WriteLevel"); }

    test::CTestGraphics m_Graphics{platform::gfx::Backend::Recording, 256, 144, 2048};
    test::CManualClock m_Clock;
    core::CTimeSystem m_Time{m_Clock};
    mt::CThreadPool m_Pool{2}; // outlives the factory; started by the tests that decode ahead
    // Members are destroyed in reverse order, so as the last one the factory goes before the pool,
    // the time system, the clock and the device.
    CGraphicsFactory m_Factory{m_Time};
};

// One creation and one whole-level write of the decoded pixels, which read back unchanged: no zeroed level
// is uploaded first and no locked copy after.
TEST_F(graphics_factoryTest, AnImageIsDecodedFromItsPackageOnFirstUse)
{
    Load({Asset(res::AssetTypeImage, "img", R"(file="pic.png")", R"(<image_size width="4" height="2"/>)",
                PicturePng())});
    CTexture* texture = m_Factory.GetTexture(IdString("img"));
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(texture->m_Surface, nullptr);
    // Loading has created the texture and its surface, yet no pixels were written.
    EXPECT_EQ(UploadCount(), 0u);
    // Drops what loading recorded, so the list below holds just the calls made by the first
    // GetD3DTexture.
    m_Graphics.Recording().ClearRecords();
    platform::gfx::Texture* level = texture->m_Surface->GetD3DTexture();
    ASSERT_NE(level, nullptr);
    std::vector<std::string> calls;
    for (const auto& record : m_Graphics.Recording().Records())
        calls.push_back(record.call);
    EXPECT_EQ(calls, (std::vector<std::string>{"CreateTexture", "WriteLevel"}));
    EXPECT_EQ(LastUpload(), PictureBgra());
    Bytes readBack(PictureBgra().size());
    ASSERT_EQ(level->ReadLevelBgra8(0, readBack), platform::gfx::Ok);
    EXPECT_EQ(readBack, PictureBgra());
}

// A first use between the marks only queues the decode; the next one uploads what the pool decoded, and
// a picture that failed there is read again, which reports it.
TEST_F(graphics_factoryTest, PicturesDecodedAheadUploadAtTheirFirstUseAfterwards)
{
    Bytes damaged = PicturePng();
    // Half a PNG still loads as an asset, because the record already states the size; the damage
    // shows when the pixels are decoded.
    damaged.resize(damaged.size() / 2);
    Load({Asset(res::AssetTypeImage, "img", R"(file="pic.png")", R"(<image_size width="4" height="2"/>)",
                PicturePng()),
          Asset(res::AssetTypeImage, "bad", R"(file="bad.png")", R"(<image_size width="4" height="2"/>)",
                damaged)});
    CSurface* picture = m_Factory.GetTexture(IdString("img"))->m_Surface;
    CSurface* broken = m_Factory.GetTexture(IdString("bad"))->m_Surface;
    // The pool has to run before the first mark, since the factory hands its decodes to it.
    ASSERT_TRUE(m_Pool.Start());
    m_Graphics.Recording().ClearRecords();

    m_Factory.BeginDecodingAhead(m_Pool);
    // Between the marks the surface answers null and not a blank texture, so a caller must cope
    // with a picture that is not there yet.
    EXPECT_EQ(picture->GetD3DTexture(), nullptr);
    EXPECT_EQ(broken->GetD3DTexture(), nullptr);
    m_Factory.EndDecodingAhead();
    // Closing the marks does not touch the device either: uploads wait for the next use of a
    // surface.
    EXPECT_TRUE(m_Graphics.Recording().Records().empty());

    ASSERT_NE(picture->GetD3DTexture(), nullptr);
    EXPECT_EQ(UploadCount(), 1u);
    EXPECT_EQ(LastUpload(), PictureBgra());
    // Capturing starts right before the second use, so the single error counted comes from reading
    // the picture again and not from the pool's attempt.
    test::CLogCapture log;
    broken->GetD3DTexture();
    EXPECT_EQ(log.Count(res::ResLog, misc::LogError, "Cannot load surface data with imagelib: \"bad\""), 1u);
    // Still 1: the damaged picture reports its error and uploads nothing.
    EXPECT_EQ(UploadCount(), 1u);
}

TEST_F(graphics_factoryTest, AnIncompleteRecordIsCompletedInACopy)
{
    // The record lies in a read-only mapping: completing it in place would crash.
    Load({Asset(res::AssetTypeImage, "img", R"(file="pic.png")", "", PicturePng())});
    const CTexture* texture = m_Factory.GetTexture(IdString("img"));
    ASSERT_NE(texture, nullptr);
    // The record names neither size nor format, so 4 x 2 and BGRA8 can only have come from the PNG
    // itself.
    EXPECT_EQ(texture->m_Data->GetImageSize(), res::CXmlSize(4, 2));
    EXPECT_EQ(texture->m_Data->GetInternalFormat(), CSurface::FormatBgra8);
    EXPECT_EQ(texture->m_Surface->GetWidth(), 4u);
}

TEST_F(graphics_factoryTest, ImagesOverAnAtlasShareItsSurfaceAndItsUpload)
{
    // Offered before the atlas is loaded, which is the point of the case: after Load the same
    // lookup would succeed. Assets therefore have to arrive with the atlas first.
    const tools::SPackageAsset early =
        Asset(res::AssetTypeImage, "early", R"(atlas="atlas")", R"(<logical_size width="2" height="2"/>)");
    EXPECT_EQ(Offer(early, 0), res::ResNotFound);

    Load({Asset(res::AssetTypeAtlas, "atlas", R"(file="pic.png")", R"(<image_size width="4" height="2"/>)",
                PicturePng()),
          Asset(res::AssetTypeImage, "left", R"(atlas="atlas")", R"(<logical_size width="2" height="2"/>)"),
          Asset(res::AssetTypeImage, "right", R"(atlas="atlas")",
                R"(<logical_size width="2" height="2"/><logical_pos x="2" y="0"/>)")});
    CTexture* left = m_Factory.GetTexture(IdString("left"));
    CTexture* right = m_Factory.GetTexture(IdString("right"));
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(left->m_Surface, right->m_Surface);
    EXPECT_EQ(left->m_Surface, m_Factory.GetTexture(IdString("atlas"))->m_Surface);
    left->m_Surface->GetD3DTexture();
    // The second call finds the shared surface already uploaded, so the count stays at 1.
    right->m_Surface->GetD3DTexture();
    EXPECT_EQ(UploadCount(), 1u);

    // The atlas goes; the surface lives on for the images over it and still knows where its pixels are.
    ASSERT_EQ(m_Factory.ReleaseResource(IdString("atlas")), res::ResOk);
    m_Factory.Update();
    // Drops the device texture, so the next use must decode and upload once more. The count of 2
    // proves that the pixels were fetched again without the atlas.
    left->m_Surface->ReleaseDeviceObjects();
    ASSERT_NE(right->m_Surface->GetD3DTexture(), nullptr);
    EXPECT_EQ(UploadCount(), 2u);
    EXPECT_EQ(LastUpload(), PictureBgra());
}

TEST_F(graphics_factoryTest, AnAnimationOverAnImageSharesItsSurface)
{
    // Two 2 x 2 frames at x 0 and x 2 cover the 4 x 2 picture side by side.
    const std::string xml = test::XmlText(
        R"(<AnimationData><image_size width="4" height="2"/><frames width="2" height="2"><frame x="0" y="0"/>)"
        R"(<frame x="2" y="0"/></frames><sequence type="loop"><frame number="0" delay="10"/>)"
        R"(<frame number="1" delay="10"/></sequence></AnimationData>)");
    // The animation's block holds the XML and no pixels; those come from "img", which is packed
    // ahead of it.
    Load({Asset(res::AssetTypeImage, "img", R"(file="pic.png")", R"(<image_size width="4" height="2"/>)",
                PicturePng()),
          Asset(res::AssetTypeAnimatedImage3, "anim", R"(image="img")", "", Bytes(xml.begin(), xml.end()))});
    const CTexture* image = m_Factory.GetTexture(IdString("img"));
    const CTexture* animation = m_Factory.GetTexture(IdString("anim"));
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(animation->IsAnimated());
    EXPECT_EQ(animation->m_Surface, image->m_Surface);
    EXPECT_EQ(animation->m_Animation->GetFrames().count, 2u);

    // Animation data that does not parse refuses the asset.
    const tools::SPackageAsset broken =
        Asset(res::AssetTypeAnimatedImage3, "broken", R"(image="img")", "", Bytes{'<', 'x'});
    EXPECT_EQ(Offer(broken, 1), res::ResRefused);
    // A refused asset must not leave a half-built entry under its id.
    EXPECT_FALSE(m_Factory.HasResource(IdString("broken")));
}

TEST_F(graphics_factoryTest, PvrFileNamesGoToTheContainerReader)
{
    // An RGBA8 container of 4 x 2, compressed: it arrives as BGRA8.
    const Bytes packed = test::PackLzo(test::WritePvr(18, 4, 2, PictureRgba()));

    // The mixed case of the extension is deliberate input: the container reader must be picked
    // regardless of case. The record leaves out size and format, which the container supplies.
    Load({Asset(res::AssetTypeImage, "pvr", R"(file="pic.PvrLzo")", "", packed)});
    CTexture* texture = m_Factory.GetTexture(IdString("pvr"));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->m_Data->GetInternalFormat(), 2u);
    ASSERT_NE(texture->m_Surface->GetD3DTexture(), nullptr);
    EXPECT_EQ(LastUpload(), PictureBgra());
}

TEST_F(graphics_factoryTest, ASmallerPictureFillsItsCornerAndTheRestStaysZero)
{
    // The record asks for 5 x 3 while the file holds 4 x 2. The surface takes its size from the
    // record.
    Load({Asset(res::AssetTypeImage, "img", R"(file="pic.png" internal_format="BGRA8")",
                R"(<image_size width="5" height="3"/>)", PicturePng())});
    CSurface* surface = m_Factory.GetTexture(IdString("img"))->m_Surface;
    ASSERT_EQ(surface->GetWidth(), 5u);
    ASSERT_NE(surface->GetD3DTexture(), nullptr);
    Bytes expected(5 * 3 * 4, 0);
    const Bytes picture = PictureBgra();
    // A source row has 4 * 4 = 16 bytes, a surface row 5 * 4 = 20. Row 1 goes from byte 16 to byte
    // 20, so bytes 16 to 19 and the last row, 40 to 59, remain zero.
    for (int y = 0; y < 2; ++y)
        std::copy(picture.begin() + y * 16, picture.begin() + y * 16 + 16, expected.begin() + y * 20);
    EXPECT_EQ(LastUpload(), expected);
    // The mismatch is reported once but does not refuse the image.
    EXPECT_EQ(m_Log.Count("res", 2, "Image \"img\" decodes to 4 x 2 for a surface of 5 x 3"), 1u);
}

TEST_F(graphics_factoryTest, RefusedAssetsAddNoTexture)
{
    // Gives the duplicate case an id to collide with, and the final count of 1 its one texture.
    Load({Asset(res::AssetTypeImage, "img", R"(file="pic.png")", R"(<image_size width="4" height="2"/>)",
                PicturePng())});
    struct SCase
    {
        const char* m_Name;
        tools::SPackageAsset m_Asset;
        // The block count told to the factory, which may differ from what the asset holds.
        uint32_t m_Blocks;
        res::Result m_Result;
        // An empty text means that no message is checked for the case.
        const char* m_Log;
    };
    // The two unreadable files come without image_size in their records, and they fail while their
    // image info is read, before a texture is added. The atlas case passes real PNG bytes but a
    // count of 0, so the refusal rests on the count.
    const SCase cases[] = {
        {"duplicate", Asset(res::AssetTypeImage, "img", R"(file="pic.png")", "", PicturePng()), 1,
         res::ResAlreadyPresent, ""},
        {"atlas without block", Asset(res::AssetTypeAtlas, "atlas", R"(file="pic.png")", "", PicturePng()), 0,
         res::ResNotFound, "CGraphicsFactory::OnNewResource called with invalid asset: atlas"},
        {"undecodable", Asset(res::AssetTypeImage, "bad", R"(file="bad.png")", "", Bytes{1, 2, 3}), 1,
         res::ResNotFound, "Cannot get image info with imagelib: \"bad\""},
        {"damaged container", Asset(res::AssetTypeImage, "badpvr", R"(file="bad.pvr")", "", Bytes(60, 0)), 1,
         res::ResNotFound, "Cannot get image info with pvrimagecontainer: \"badpvr\""},
    };
    for (const SCase& c : cases)
    {
        // Clears earlier messages, so the expected count of 1 belongs to this case alone.
        m_Log.Clear();
        EXPECT_EQ(Offer(c.m_Asset, c.m_Blocks), c.m_Result) << c.m_Name;
        if (*c.m_Log)
        {
            EXPECT_EQ(m_Log.Count("res", 3, c.m_Log), 1u) << c.m_Name;
        }
    }
    EXPECT_EQ(m_Factory.GetTextures().size(), 1u);
    EXPECT_TRUE(m_Factory.HasResource(IdString("img")));
    EXPECT_FALSE(m_Factory.HasResource(IdString("bad")));
}

TEST_F(graphics_factoryTest, DescriptorsAndDependenciesFollowTheType)
{
    EXPECT_NE(m_Factory.CreateAssetDesc(IdString("a"), IdString("p"), res::AssetTypeAtlas), nullptr);
    const auto animated =
        m_Factory.CreateAssetDesc(IdString("a"), IdString("p"), res::AssetTypeAnimatedImage2);
    ASSERT_NE(animated, nullptr);
    // The older animation type is asked for, but the descriptor carries AnimatedImage3. Callers
    // must read the type from the descriptor and not assume the one they passed.
    EXPECT_EQ(animated->GetType(), res::AssetTypeAnimatedImage3);
    // A type that this factory does not serve gives null and no descriptor of a default kind.
    EXPECT_EQ(m_Factory.CreateAssetDesc(IdString("a"), IdString("p"), res::AssetTypeFile), nullptr);

    Load({Asset(res::AssetTypeAtlas, "atlas", R"(file="pic.png")", R"(<image_size width="4" height="2"/>)",
                PicturePng()),
          Asset(res::AssetTypeImage, "left", R"(atlas="atlas")", R"(<logical_size width="2" height="2"/>)")});
    std::vector<IdString> dependencies;
    // An image over an atlas depends on that atlas, the same relation that makes the load order
    // matter.
    EXPECT_EQ(m_Factory.CollectDependencies(dependencies, IdString("left")), res::ResOk);
    ASSERT_EQ(dependencies.size(), 1u);
    EXPECT_EQ(dependencies[0], IdString("atlas"));
    EXPECT_EQ(m_Factory.CollectDependencies(dependencies, IdString()), res::ResNotLoaded);
    EXPECT_EQ(m_Factory.ReleaseResource(IdString("nothing")), res::ResNotFound);
}

TEST_F(graphics_factoryTest, APackageOfEveryImageKindUploadsAndAnswersHitTests)
{
    const Bytes package = BuildEveryKindPackage(m_Temp.Path());
    // The source pixels of atlas.png, so hit tests are compared with what was packed and not with
    // another decode.
    const Bytes rgba = AtlasRgba();
    // Built before the package loads, so it exists when the masks asset arrives.
    CAlphamasksFactory masks;
    IdString packageId;
    ASSERT_EQ(Manager().RegisterPackage(m_Env.MapReadOnly(package), packageId), res::ResOk);
    ASSERT_EQ(Manager().GetPackages().back()->Load(false), res::ResOk);

    // "right" must directly follow "atlas". It shares that surface and uploads nothing, so at its
    // turn the last upload is still the atlas's 4 * 2 * 4 = 32 bytes; after "photo" it would be
    // 256 bytes and the size check would fail.
    for (const char* id : {"atlas", "right", "photo", "icon", "tile", "scan", "tex"})
    {
        CTexture* texture = m_Factory.GetTexture(IdString(id));
        ASSERT_NE(texture, nullptr) << id;
        ASSERT_NE(texture->m_Surface->GetD3DTexture(), nullptr) << id;
        EXPECT_EQ(LastUpload().size(),
                  size_t(texture->m_Surface->GetWidth()) * texture->m_Surface->GetHeight() * 4)
            << id;
    }
    // This container keeps internal format 1, whereas the RGBA8 container of the earlier test
    // reports 2.
    EXPECT_EQ(m_Factory.GetTexture(IdString("tex"))->m_Data->GetInternalFormat(), 1u);
    m_Factory.GetTexture(IdString("scan"))->m_Surface->GetD3DTexture();

    // Hit tests answer the decoded alpha: the atlas, its right half, the GIF's transparent index 0.
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t x = 0; x < 4; ++x)
        {
            // At x 3, y 0 this reads byte 15, which AtlasRgba cleared, so the pixel is
            // transparent.
            const bool opaque = rgba[(y * 4 + x) * 4 + 3] != 0;
            EXPECT_EQ(masks.HitTest(IdString("atlas"), x, y),
                      opaque ? res::AlphaHitOpaque : res::AlphaHitTransparent);
            if (x >= 2)
            {
                // The texture overload takes coordinates within the image: atlas column 3 is
                // column 1 of "right", whose logical position adds the 2 back.
                EXPECT_EQ(masks.HitTest(m_Factory.GetTexture(IdString("right")), x - 2, y),
                          opaque ? res::AlphaHitOpaque : res::AlphaHitTransparent);
            }
        }
    EXPECT_EQ(masks.HitTest(IdString("icon"), 0, 0), res::AlphaHitTransparent);
    EXPECT_EQ(masks.HitTest(IdString("icon"), 1, 0), res::AlphaHitOpaque);
    EXPECT_EQ(masks.HitTest(IdString("photo"), 0, 0), res::AlphaHitNone);
}

// The same package drawn on headless OpenGL: each image reaches the back buffer with its decoded pixels.
class graphics_factoryDeviceTest : public test::CResTest
{
protected:
    // The package's textures go while the factory is still installed, so their surfaces are deleted.
    ~graphics_factoryDeviceTest() override
    {
        m_Rendering.Factory().ReleaseAll();
        m_Rendering.Factory().Update();
    }

    // The back buffer is 64 x 16; the size check and the pixel lookup below depend on these
    // numbers.
    test::CTestRendering m_Rendering{platform::gfx::Backend::Headless, 64, 16};
};

TEST_F(graphics_factoryDeviceTest, EveryPackedImageDrawsItsPixels)
{
    ASSERT_TRUE(m_Rendering.Graphics().HasDevice());
    IdString packageId;
    ASSERT_EQ(Manager().RegisterPackage(m_Env.MapReadOnly(BuildEveryKindPackage(m_Temp.Path())), packageId),
              res::ResOk);
    ASSERT_EQ(Manager().GetPackages().back()->Load(false), res::ResOk);

    struct SDraw
    {
        const char* m_Id;
        float m_X;
    };
    // Drawn at their own widths of 1, 2, 8 and 4, the images cover columns 0, 4 to 5, 8 to 15 and
    // 20 to 23. They do not overlap, and column 60 stays background.
    const SDraw draws[] = {{"tile", 0}, {"scan", 4}, {"photo", 8}, {"tex", 20}};
    for (const SDraw& draw : draws)
    {
        const CTexture* texture = m_Rendering.Factory().GetTexture(IdString(draw.m_Id));
        ASSERT_NE(texture, nullptr) << draw.m_Id;
        m_Rendering.Renderer().DrawTexture(
            texture, {draw.m_X, 0, float(texture->GetWidth()), float(texture->GetHeight())}, 0,
            core::CColor());
    }
    // Draws are batched, so the scene has to end before the capture or the quads might not be in
    // the back buffer.
    m_Rendering.Renderer().GetBatcher().EndScene();
    const Bytes frame = m_Rendering.Graphics().Gl().CaptureBackBuffer();
    // An ASSERT, because the lookups below index into the frame without checking its size.
    ASSERT_EQ(frame.size(), 64u * 16 * 4);
    // Rows are 64 pixels of four bytes, so pixel (8, 1) starts at byte (64 + 8) * 4 = 288.
    const auto pixel = [&](uint32_t x, uint32_t y)
    { return Bytes(&frame[(y * 64 + x) * 4], &frame[(y * 64 + x) * 4 + 4]); };

    EXPECT_EQ(pixel(0, 0), (Bytes{1, 2, 3, 255}));
    const uint8_t gray[4] = {0, 85, 170, 255};
    // Walks the 2 x 2 picture in row order: i = 2 is pixel (4, 1) with gray 170.
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(pixel(4 + i % 2, i / 2), (Bytes{gray[i], gray[i], gray[i], 255})) << i;

    // JPEG is lossy, so the drawn pixels are compared with a fresh decode of the same file and not
    // with the pattern that was written.
    imagelib::CDecodedImage photo;
    std::ifstream in(m_Temp.Path() / "photo.jpg", std::ios::binary);
    const Bytes jpeg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_TRUE(
        imagelib::DecodeImage(u"photo.jpg", photo, {jpeg.data(), uint32_t(jpeg.size()), fs::FileDataView}));
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 8; ++x)
            EXPECT_EQ(pixel(8 + x, y),
                      Bytes(photo.GetPixels() + (y * 8 + x) * 4, photo.GetPixels() + (y * 8 + x) * 4 + 4))
                << x << "," << y;
    // The container's zero pixels are transparent: the background shows, as where nothing was drawn.
    EXPECT_EQ(pixel(20, 0), pixel(60, 15));
}

} // namespace
} // namespace vx::graphics
