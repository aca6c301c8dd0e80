/*
 * Exercises CTexture through small descriptions written as XML text: frame choice by time, frame
 * rectangles and placement, sizes, pixel lookup in the surface copy, and the ownership of surfaces
 * and descriptions. The fixture publishes a graphics factory through g_GraphicsFactory, and its
 * Make helpers put a texture over a fresh surface and keep it until teardown. Textures count
 * references on their surface, and a surface that has lost its last one waits for the factory's
 * Update, which deletes it. Teardown therefore clears the textures first, then updates the
 * factory, and resets the global pointer last.
 */
#include "vx/graphics/Texture.h"

#include "vx/core/TimeSystem.h"
#include "vx/graphics/Surface.h"
#include "vx/graphics/factories/GraphicsFactory.h"
#include "vx/res/AnimImageAssetDescV3.h"
#include "vx/res/AssetRecordView.h"
#include "vx/res/ResourceNames.h"

#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/ResourceManagerScope.h"
#include "support/TestImageDescs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace vx::graphics
{
namespace
{

using test::AnimDesc;
using test::FrameStrip;
using test::ImageDesc;

class TextureTest : public ::testing::Test
{
protected:
    TextureTest() { g_GraphicsFactory = &m_Factory; }
    ~TextureTest() override
    {
        m_Textures.clear();
        m_Factory.Update();
        g_GraphicsFactory = nullptr;
    }

    // A texture over a new surface of the description's picture size; the texture owns the description.
    CTexture& Make(std::unique_ptr<res::CImageAssetDesc> desc)
    {
        // A new surface starts with no references and the texture adds the first, so this function
        // has none to give back.
        auto* surface = new CSurface(desc->GetImageSize().width, desc->GetImageSize().height, 0);
        m_Textures.push_back(std::make_unique<CTexture>(surface, desc.release(), nullptr));
        return *m_Textures.back();
    }
    CTexture& Make(std::unique_ptr<res::CAnimImageAssetDescV3> desc)
    {
        auto* surface = new CSurface(desc->GetImageSize().width, desc->GetImageSize().height, 0);
        // The animation is passed twice, as the plain description and as the animated one. It is
        // released into a variable beforehand because C++ does not fix the order in which
        // arguments are evaluated.
        res::CAnimImageAssetDescV3* anim = desc.release();
        m_Textures.push_back(std::make_unique<CTexture>(surface, anim, anim));
        return *m_Textures.back();
    }
    // Builds an animation on a 96 by 32 picture from frames of 32 by 32 in a strip, one for each
    // delay, so at most three delays fit.
    CTexture& MakeStrip(std::string_view type, std::initializer_list<int> delays)
    {
        return Make(
            AnimDesc("", R"(<image_size width="96" height="32"/>)" + FrameStrip(32, 32, delays, type)));
    }

    // Declaration order is construction order: the time system takes the clock and the factory
    // takes the time system, so neither may move above what it uses.
    test::CManualClock m_Clock;
    core::CTimeSystem m_Time{m_Clock};
    test::CResourceManagerScope m_Resources;
    CGraphicsFactory m_Factory{m_Time};
    // Held by pointer, so a reference returned by Make stays valid when a later Make grows the
    // vector.
    std::vector<std::unique_ptr<CTexture>> m_Textures;
};

TEST_F(TextureTest, FrameIndexFollowsEachSequenceType)
{
    struct Case
    {
        const char* type;
        uint32_t time;
        int32_t item;
    };
    // Delays of 100, 100 and 200 start the items at 0, 100 and 200, and one pass lasts 400. A loop
    // takes the remainder: 450 becomes 50, item 0. Pingpong mirrors the second pass: 450 counts as
    // 800 - 450 = 350, item 2, and 750 as 50, item 0. Once stays on the last item from 400 on. The
    // backward types begin with the mirrored pass, so 50 reads as 350 and gives item 2.
    const Case cases[] = {
        {"loop", 0, 0},
        {"loop", 150, 1},
        {"loop", 399, 2},
        {"loop", 450, 0},
        {"pingpong", 50, 0},
        {"pingpong", 450, 2},
        {"pingpong", 750, 0},
        {"once", 150, 1},
        {"once", 400, 2},
        {"once", 100000, 2},
        {"backward loop", 50, 2},
        {"backward loop", 250, 1},
        {"backward loop", 399, 0},
        {"backward pingpong", 50, 2},
        {"backward pingpong", 450, 0},
    };
    for (const Case& c : cases)
    {
        const CTexture& texture = MakeStrip(c.type, {100, 100, 200});
        EXPECT_EQ(texture.GetFrameIndex(c.time), c.item) << c.type << " at " << c.time;
    }
}

// Two frames without a sequence leave nothing to play, which the caller sees as -1, not as a
// usable item. A still picture behaves like a single item and answers 0.
TEST_F(TextureTest, FrameIndexOfEmptySequenceIsMinusOneAndOfStillTextureZero)
{
    const CTexture& empty =
        Make(AnimDesc("", R"(<image_size width="64" height="32"/>)"
                          R"(<frames width="32" height="32"><frame/><frame x="32"/></frames>)"));
    EXPECT_EQ(empty.GetFrameIndex(50), -1);
    const CTexture& still = Make(ImageDesc("", R"(<image_size width="8" height="8"/>)"));
    EXPECT_EQ(still.GetFrameIndex(50), 0);
}

TEST_F(TextureTest, ZeroTotalDurationAnswersItemZero)
{
    // A validated record whose total was stored as 0.
    auto source =
        AnimDesc("", R"(<image_size width="96" height="32"/>)" + FrameStrip(32, 32, {100, 100}, "loop"));
    source->SetType(res::AssetTypeAnimatedImage3);
    source->Validate(nullptr);
    std::vector<uint8_t> record(res::CAnimImageAssetDescV3::RecordSize);
    source->WriteRecord(record.data());
    // Cleared after the record is written, since writing it again would put the real total back.
    std::memset(&record[4776], 0, 4);
    const misc::CByteView bytes(record.data(), record.size());
    res::SAssetDescHead head;
    ASSERT_TRUE(head.Read(bytes));
    auto stored = res::CAnimImageAssetDescV3::FromRecord(res::CAssetRecordView(bytes, head));
    // Guards the premise: if the record no longer counted as validated, the texture could work out
    // the total afresh and the zero would go untested.
    ASSERT_TRUE(stored && stored->IsAnimationValidated());
    const CTexture& texture = Make(std::make_unique<res::CAnimImageAssetDescV3>(*stored));
    EXPECT_EQ(texture.GetFrameIndex(450), 0);
}

TEST_F(TextureTest, FrameStartTimeAndOutOfRangeItems)
{
    const CTexture& texture = MakeStrip("loop", {100, 100, 200});
    // Item 2 starts after the delays of items 0 and 1, 100 + 100. Items outside 0 to 2 answer 0
    // for the time and the first frame for the rectangle.
    EXPECT_EQ(texture.GetFrameStartTime(2), 200u);
    EXPECT_EQ(texture.GetFrameStartTime(3), 0u);
    EXPECT_EQ(texture.GetFrameStartTime(-1), 0u);
    const auto first = texture.GetFrameRect(0);
    EXPECT_EQ(texture.GetFrameRect(-1), first);
    EXPECT_EQ(texture.GetFrameRect(3), first);
    // Element 0 is the left edge and element 2 the right edge, as fractions of the picture. In a
    // strip frame 1 begins where frame 0 ends, at 32 / 96.
    EXPECT_EQ(texture.GetFrameRect(1)[0], first[2]);
    // An item out of range is placed like an untrimmed frame: no offset and no scaling.
    const CTexture::CPlacement outside = texture.GetFramePlacement(32, 32, -1);
    EXPECT_EQ(outside.m_OffsetX, 0.0f);
    EXPECT_EQ(outside.m_ScaleX, 1.0f);
}

// Without an animation the item number has no effect, so callers may pass one without asking first
// whether the texture is animated.
TEST_F(TextureTest, StillTextureIgnoresTheFrame)
{
    const CTexture& texture = Make(ImageDesc("", R"(<image_size width="8" height="4"/>)"));
    const res::CImageAssetDesc::Rect whole = {0.0f, 0.0f, 1.0f, 1.0f};
    EXPECT_EQ(texture.GetFrameRect(5), whole);
    EXPECT_EQ(texture.GetFrameStartTime(1), 0u);
    EXPECT_EQ(texture.GetFramePlacement(8, 4, 3).m_OffsetX, 0.0f);
}

// The size comes from initial_size for a still picture and from initial_frame_size for an
// animation. The logical size of 16 by 8 and the frames of 32 by 32 differ from these, so a getter
// that read the wrong pair would fail here.
TEST_F(TextureTest, SizeIsTheInitialSizeWhichMayDifferFromTheLogicalSize)
{
    const CTexture& image =
        Make(ImageDesc("", R"(<image_size width="64" height="32"/><logical_size width="16" height="8"/>)"
                           R"(<initial_size width="32" height="16"/>)"));
    EXPECT_EQ(image.GetWidth(), 32);
    EXPECT_EQ(image.GetHeight(), 16);
    const CTexture& anim = Make(
        AnimDesc("", R"(<image_size width="96" height="32"/><initial_frame_size width="40" height="20"/>)" +
                         FrameStrip(32, 32, {100, 100, 200}, "loop")));
    EXPECT_EQ(anim.GetWidth(), 40);
    EXPECT_EQ(anim.GetHeight(), 20);
}

TEST_F(TextureTest, SizeWithoutDescriptionAssertsAndAnswersZero)
{
    // Must exist before the getters run. Each getter logs its own assertion and then still returns
    // 0, hence two messages for two calls.
    test::CLogCapture log;
    const CTexture texture;
    EXPECT_EQ(texture.GetWidth(), 0);
    EXPECT_EQ(texture.GetHeight(), 0);
    EXPECT_EQ(log.CountContaining("m_Data"), 2u);
    EXPECT_EQ(log.CountContaining("graphics/texture"), 2u);
}

// Pixel (x, y) of a surface copy holds x in its blue byte and y in its green byte.
void FillCoordinates(CSurface& surface)
{
    // A new surface has no pixel copy, so it is allocated before writing. Pixels take four bytes
    // and rows follow each other without padding. Coordinates fit into a byte because the widest
    // picture here is 128.
    surface.AllocatePixels();
    for (uint32_t y = 0; y < surface.GetHeight(); ++y)
    {
        for (uint32_t x = 0; x < surface.GetWidth(); ++x)
        {
            uint8_t* pixel = surface.GetPixels() + (y * surface.GetWidth() + x) * 4;
            pixel[0] = static_cast<uint8_t>(x);
            pixel[1] = static_cast<uint8_t>(y);
        }
    }
}

TEST_F(TextureTest, PixelAddressMapsLogicalPointsOntoTheSurfaceCopy)
{
    struct Probe
    {
        uint32_t x, y;
        int32_t item;
        int expectedX, expectedY; // -1: null
    };
    struct Case
    {
        const char* name;
        std::string children;
        bool animated;
        std::vector<Probe> probes;
    };
    // Points are given in the initial size, scaled to the logical size and then moved to the
    // picture's place. Atlas: 15 + 64 = 79. Doubled: 31 * 16 / 32 = 15, plus 8 is 23. Trimmed:
    // frame 0 fills x 8 to 23 and y 4 to 19 of its 32 by 32 box, so x 23 maps to 15, while x 7, x
    // 24 and y 20 hit the cut border and give null.
    const Case cases[] = {
        {"whole picture",
         R"(<image_size width="20" height="10"/>)",
         false,
         {{0, 0, -1, 0, 0}, {19, 9, 0, 19, 9}, {20, 0, 0, -1, -1}, {0, 10, 0, -1, -1}}},
        {"atlas rectangle",
         R"(<image_size width="128" height="64"/><logical_size width="16" height="16"/><logical_pos x="64" y="32"/>)",
         false,
         {{0, 0, 0, 64, 32}, {15, 15, 0, 79, 47}, {16, 0, 0, -1, -1}, {0, 16, 0, -1, -1}}},
        {"initial size twice the logical size",
         R"(<image_size width="64" height="64"/><logical_size width="16" height="16"/><logical_pos x="8" y="4"/>)"
         R"(<initial_size width="32" height="32"/>)",
         false,
         {{0, 0, 0, 8, 4}, {31, 31, 0, 23, 19}, {32, 0, 0, -1, -1}}},
        {"trimmed frames",
         R"(<image_size width="64" height="32"/><frames width="32" height="32">)"
         R"(<frame x="0" y="0" width="16" height="16" draw_x="8" draw_y="4"/>)"
         R"(<frame x="32" y="0" width="32" height="32"/></frames>)"
         R"(<sequence type="loop"><frame number="0" delay="10"/><frame number="1" delay="10"/></sequence>)",
         true,
         {{8, 4, 0, 0, 0},
          {23, 19, 0, 15, 15},
          {7, 4, 0, -1, -1},
          {24, 4, 0, -1, -1},
          {8, 20, 0, -1, -1},
          {31, 31, 1, 63, 31},
          {0, 0, 1, 32, 0}}},
    };
    for (const Case& c : cases)
    {
        const CTexture& texture =
            c.animated ? Make(AnimDesc("", c.children)) : Make(ImageDesc("", c.children));
        FillCoordinates(*texture.m_Surface);
        for (const Probe& p : c.probes)
        {
            const uint8_t* pixel = texture.GetPixelAddress(p.x, p.y, p.item);
            if (p.expectedX < 0)
            {
                EXPECT_EQ(pixel, nullptr) << c.name << " (" << p.x << ", " << p.y << ")";
                continue;
            }
            ASSERT_NE(pixel, nullptr) << c.name << " (" << p.x << ", " << p.y << ")";
            EXPECT_EQ(pixel[0], p.expectedX) << c.name << " (" << p.x << ", " << p.y << ")";
            EXPECT_EQ(pixel[1], p.expectedY) << c.name << " (" << p.x << ", " << p.y << ")";
        }
    }
}

// The lookup answers from the surface's pixel copy alone, so without AllocatePixels even a point
// inside the picture gives null.
TEST_F(TextureTest, PixelAddressNeedsAPixelCopy)
{
    const CTexture& texture = Make(ImageDesc("", R"(<image_size width="4" height="4"/>)"));
    EXPECT_EQ(texture.GetPixelAddress(0, 0, 0), nullptr);
}

TEST_F(TextureTest, AssignmentSharesOrCopiesDescriptions)
{
    auto* surface = new CSurface(32, 32, 0);
    auto shared = ImageDesc("", R"(<image_size width="32" height="32"/>)");
    shared->Validate(nullptr);
    // The unique_ptr keeps ownership, so the textures must not delete this description. Being both
    // validated and not owned is what lets them share the pointer.
    shared->SetOwned(false);
    auto* still = ImageDesc("", R"(<image_size width="32" height="32"/>)").release();
    auto* anim =
        AnimDesc("", R"(<image_size width="96" height="32"/>)" + FrameStrip(32, 32, {10, 20}, "loop"))
            .release();

    struct Case
    {
        const char* name;
        CTexture source;
        bool sameDescription;
        bool animated;
    };
    Case cases[] = {
        {"shared package description", CTexture(surface, shared.get(), nullptr), true, false},
        {"owned still copy", CTexture(surface, still, nullptr), false, false},
        {"owned animation copy", CTexture(surface, anim, anim), false, true},
        {"no description", CTexture(surface, nullptr, nullptr), false, false},
    };
    for (Case& c : cases)
    {
        CTexture target;
        target = c.source;
        EXPECT_EQ(target.m_Surface, surface) << c.name;
        EXPECT_EQ(target.m_Data == c.source.m_Data, c.sameDescription) << c.name;
        EXPECT_EQ(target.IsAnimated(), c.animated) << c.name;
        // Holds for the source made without a description too: its texture has one all the same,
        // with the surface's width of 32.
        ASSERT_NE(target.m_Data, nullptr) << c.name;
        EXPECT_TRUE(target.m_Data->IsValidated()) << c.name;
        // A copy belongs to the target, which has to free it; a shared description stays with its
        // owner.
        EXPECT_EQ(target.m_Data->IsOwned(), !c.sameDescription) << c.name;
        EXPECT_EQ(target.GetWidth(), 32) << c.name;
        // Four sources and this round's target. The target gives its reference back at the end of
        // the round, so the count does not grow.
        EXPECT_EQ(surface->GetRefCount(), 5) << c.name;
    }
    // Released by hand so that the count can be read as 0 while the surface still exists;
    // teardown's Update deletes it.
    for (Case& c : cases)
    {
        c.source.Release();
    }
    EXPECT_EQ(surface->GetRefCount(), 0);
    shared->SetOwned(true);
}

// Validating changes a description, so a texture may not do it to one that belongs to somebody
// else and validates a private copy. Comparing the written records catches a change in the stored
// fields.
TEST_F(TextureTest, UnvalidatedSharedDescriptionIsCopiedAndLeftUntouched)
{
    auto shared = ImageDesc("", R"(<image_size width="16" height="8"/>)");
    shared->SetOwned(false);
    std::vector<uint8_t> before(res::CImageAssetDesc::RecordSize);
    shared->WriteRecord(before.data());

    const CTexture texture(new CSurface(16, 8, 0), shared.get(), nullptr);
    EXPECT_NE(texture.m_Data, shared.get());
    EXPECT_TRUE(texture.m_Data->IsValidated());
    EXPECT_EQ(texture.GetWidth(), 16);
    std::vector<uint8_t> after(res::CImageAssetDesc::RecordSize);
    shared->WriteRecord(after.data());
    EXPECT_EQ(before, after);
    shared->SetOwned(true);
}

TEST_F(TextureTest, ReleaseQueuesTheSurfaceWithItsLastReference)
{
    auto* surface = new CSurface(8, 8, 0);
    {
        const CTexture first(surface, nullptr, nullptr);
        // Copying a texture adds a reference to the same surface and does not duplicate it.
        const CTexture second(first);
        EXPECT_EQ(surface->GetRefCount(), 2);
    }
    // The count can still be read here because the last release only queued the surface.
    EXPECT_EQ(surface->GetRefCount(), 0);
    m_Factory.Update(); // deletes it; ASan reports a leak otherwise
}

} // namespace
} // namespace vx::graphics
