/*
 * Checks how a cursor manager divides the pointer between the shell's system cursor and an image
 * it draws itself. Choosing a kind or switching custom cursors on takes effect at the next
 * ApplyCursor, which sets the shell's cursor and its visibility; Draw then emits a quad if a
 * software cursor is in force. The first tests read the shell's state back from a bare fake host.
 * The later ones load a pointer image before the host exists and read the quad from a recording
 * renderer. With custom cursors on, clearing the host's m_Showing makes ApplyCursor leave the
 * shell alone.
 */
#include "support/FakeInputHost.h"
#include "support/ImageWriters.h"
#include "support/TestImageDescs.h"
#include "support/TestRendering.h"

#include "platform/shell/Win32Messages.h"
#include "vx/gui/CursorManager.h"
#include "vx/misc/ByteView.h"
#include "vx/res/AssetData.h"
#include "vx/res/AssetDescHead.h"
#include "vx/res/AssetRecordView.h"
#include "vx/res/ResourceNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace vx::test
{
namespace
{

using gui::CCursorManager;

TEST(cursorManager, DefaultKindsCarryTheirImagesAndSystemCursors)
{
    CFakeInputHost host;
    const CCursorManager& cursors = host.m_Cursors;
    EXPECT_TRUE(cursors.IsLoaded());
    EXPECT_EQ(cursors.GetCurrentCursor(), CCursorManager::CursorPointer);
    struct CRow
    {
        int32_t m_Id;
        const char* m_Image;
        uint32_t m_SystemCursor;
    };
    const CRow rows[] = {{100, "gui_cursors_pointer", 32512},
                         {101, "gui_cursors_hand", 32649},
                         {102, "gui_cursors_text", 32513},
                         {103, "gui_cursors_hourglass", 32514}};
    // The slots are compared by index, so the order of the default kinds is part of what is
    // checked, not just their presence.
    for (size_t i = 0; i < std::size(rows); ++i)
    {
        const CCursorManager::CSlot& slot = cursors.GetSlots()[i];
        EXPECT_EQ(slot.m_Id, rows[i].m_Id);
        EXPECT_STREQ(slot.m_ImageName.CStr(), rows[i].m_Image);
        EXPECT_STREQ(slot.m_BadgeName.CStr(), "");
        EXPECT_EQ(slot.m_Description.m_SystemCursor, rows[i].m_SystemCursor);
        EXPECT_TRUE(slot.m_Description.m_Name.IsEmpty());
        EXPECT_TRUE(slot.m_Loaded);
    }
    // The slot after the four defaults carries the id -1, which matches none of the kinds.
    EXPECT_EQ(cursors.GetSlots()[4].m_Id, -1);
}

// Custom cursors fall back to the system cursor for a kind whose image is missing.
TEST(cursorManager, KindWithoutItsImageShowsItsSystemCursorWhateverTheSetting)
{
    for (const bool custom : {false, true})
    {
        CFakeInputHost host;
        // The system cursor is hidden first, so finding it shown below proves that ApplyCursor
        // brought it back.
        host.m_Shell.ShowCursor(false);
        host.m_Cursors.SetCustomCursors(custom);
        host.m_Cursors.SetCurrentCursor(CCursorManager::CursorHand);
        host.m_Cursors.ApplyCursor();
        EXPECT_EQ(host.m_Shell.GetCursorDescription().m_SystemCursor, platform::win32::IDC_HAND) << custom;
        EXPECT_TRUE(host.m_Shell.IsCursorShown()) << custom;
    }
}

TEST(cursorManager, KindWithoutASlotChangesNothing)
{
    CFakeInputHost host;
    host.m_Cursors.SetCurrentCursor(CCursorManager::CursorText);
    host.m_Cursors.ApplyCursor();
    // 555 is outside the default ids 100 to 103. The second apply must leave the I-beam of the
    // first one in place rather than fall back to the arrow.
    host.m_Cursors.SetCurrentCursor(555);
    host.m_Cursors.ApplyCursor();
    EXPECT_EQ(host.m_Shell.GetCursorDescription().m_SystemCursor, platform::win32::IDC_IBEAM);
}

TEST(cursorManager, CustomCursorsLeaveTheCursorAloneWhileTheApplicationIsNotShowing)
{
    CFakeInputHost host;
    host.m_Cursors.SetCustomCursors(true);
    host.m_Cursors.SetCurrentCursor(CCursorManager::CursorHand);
    // The hand is chosen before the application stops showing, so the arrow expected below means
    // the pending choice never reached the shell. The empty call list also rules out a hide
    // followed by a show.
    host.m_Showing = false;
    host.m_Cursors.ApplyCursor();
    EXPECT_EQ(host.m_Shell.GetCursorDescription().m_SystemCursor, platform::win32::IDC_ARROW);
    EXPECT_TRUE(host.m_Shell.m_ShowCursorCalls.empty());
}

TEST(cursorManager, MovesFallBackToThePointerExceptFromTheHourglass)
{
    CFakeInputHost host;
    CCursorManager& cursors = host.m_Cursors;
    cursors.SetCurrentCursor(CCursorManager::CursorHand);
    // A move resets the hand to the pointer, so a kind other than the hourglass has to be chosen
    // again after each move. The position is stored in both cases, even when the hourglass keeps
    // its kind.
    cursors.OnMouseMove({3, 4});
    EXPECT_EQ(cursors.GetCurrentCursor(), CCursorManager::CursorPointer);
    EXPECT_EQ(cursors.GetPointer(), (core::CPoint{3, 4}));
    cursors.SetCurrentCursor(CCursorManager::CursorHourglass);
    cursors.OnMouseMove({5, 6});
    EXPECT_EQ(cursors.GetCurrentCursor(), CCursorManager::CursorHourglass);
    EXPECT_EQ(cursors.GetPointer(), (core::CPoint{5, 6}));
}

// The pixels a drawn quad covers.
struct CBounds
{
    float m_Left, m_Top, m_Right, m_Bottom;
    // Exact float comparison works here because the expected edges are whole pixels once Draw has
    // added the half pixel back.
    bool operator==(const CBounds&) const = default;
};

// Lets the test framework print readable corners when two bounds differ; it finds the operator
// through the namespace of CBounds.
std::ostream& operator<<(std::ostream& out, const CBounds& b)
{
    return out << "(" << b.m_Left << "," << b.m_Top << ")-(" << b.m_Right << "," << b.m_Bottom << ")";
}

using Bounds = std::vector<CBounds>;

// The pointer kind's image (16 x 8) in the graphics factory, a recording device, and the cursor manager of a
// fake host created after the image arrived.
class cursorDrawing : public ::testing::Test
{
protected:
    cursorDrawing()
    {
        OfferImage("gui_cursors_pointer", 16, 8);
        m_Host = std::make_unique<CFakeInputHost>();
        // A non-zero origin keeps screen and client coordinates apart, so a skipped conversion
        // would show up in the drawn quad. PointAt adds the same 300 and 200, and the two places
        // must change together.
        Shell().m_WindowOrigin = {300, 200};
        Cursors().SetCustomCursors(true);
    }
    ~cursorDrawing() override
    {
        // Members are destroyed after this body has run, so the host is reset by hand to be gone
        // before the factory releases its resources.
        m_Host.reset();
        m_Rendering.Factory().ReleaseAll();
    }

    // Takes an image the whole way into the factory: the pixels become a PNG, the description
    // becomes a binary record, and both are handed over as a new resource. The fatal assertions
    // need a void function, which a constructor is not; a failure leaves this helper but not the
    // constructor that called it.
    void OfferImage(const char* id, uint32_t width, uint32_t height)
    {
        test::SPngPicture picture;
        picture.m_Width = width;
        picture.m_Height = height;
        // Three bytes a pixel, so 16 x 8 takes 384 bytes. The cast comes first to keep the product
        // out of 32-bit arithmetic.
        picture.m_Rows.assign(size_t(width) * height * 3, 0x80);
        m_Png = test::WritePng(picture);

        std::unique_ptr<res::CImageAssetDesc> desc = test::ImageDesc(R"(file="cursor.png")", "");
        desc->SetId(IdString(id));
        desc->SetType(res::AssetTypeImage);
        desc->SetPackageId(IdString("main_package"));
        // WriteRecord gets a bare pointer, so the buffer must already have the full size.
        m_Record.resize(desc->GetDescSize());
        desc->WriteRecord(m_Record.data());
        res::SAssetDescHead head;
        const misc::CByteView bytes(m_Record.data(), m_Record.size());
        ASSERT_TRUE(head.Read(bytes));
        auto data = std::make_unique<res::CAssetData>();
        data->blockCount = 1;
        // The block points into m_Png instead of owning a copy, which is why the PNG bytes are
        // kept in a member and not in a local.
        data->blocks[0] = {m_Png.data(), uint32_t(m_Png.size()), fs::FileDataView};
        ASSERT_EQ(m_Rendering.Factory().OnNewResource(res::CAssetRecordView(bytes, head), std::move(data)),
                  res::ResOk);
    }

    // Puts the system cursor at a client point.
    void PointAt(int x, int y) { Shell().m_CursorPos = {x + 300, y + 200}; }

    // The software cursor or badge drawn now: one quad or nothing.
    Bounds Draw()
    {
        Cursors().Draw(m_Rendering.Renderer());
        const std::vector<graphics::CVertex> v = m_Rendering.Drawn();
        // This return also protects the lines below, which would dereference end iterators on an
        // empty list.
        if (v.empty())
            return {};
        const auto [left, right] =
            std::minmax_element(v.begin(), v.end(), [](auto& a, auto& b) { return a.x < b.x; });
        const auto [top, bottom] =
            std::minmax_element(v.begin(), v.end(), [](auto& a, auto& b) { return a.y < b.y; });
        // Vertices arrive shifted by half a pixel, so 91.5 becomes the pixel edge 92.
        return {{left->x + 0.5f, top->y + 0.5f, right->x + 0.5f, bottom->y + 0.5f}};
    }

    CFakeSystemIntegration& Shell() { return m_Host->m_Shell; }
    CCursorManager& Cursors() { return m_Host->m_Cursors; }

    CTestRendering m_Rendering{platform::gfx::Backend::Recording, 256, 144};
    std::vector<uint8_t> m_Png;
    std::vector<uint8_t> m_Record;
    // Held by pointer so that the constructor can load the image before the host is created.
    std::unique_ptr<CFakeInputHost> m_Host;
};

TEST_F(cursorDrawing, SoftwareCursorHidesTheSystemCursorAndIsCentredOnIt)
{
    PointAt(100, 50);
    Cursors().ApplyCursor();
    EXPECT_FALSE(Shell().IsCursorShown());
    // Half of 16 x 8 on either side of (100, 50): 100 - 8 = 92 and 50 - 4 = 46, up to 108 and 54.
    EXPECT_EQ(Draw(), (Bounds{{92, 46, 108, 54}}));
}

TEST_F(cursorDrawing, SwitchingCustomCursorsOnShowsTheImageAfterTheNextApply)
{
    Cursors().SetCustomCursors(false);
    Cursors().ApplyCursor();
    PointAt(100, 50);
    Cursors().SetCustomCursors(true);
    // The last apply ran with custom cursors off, so the switch alone draws nothing yet.
    EXPECT_TRUE(Draw().empty());
    Cursors().ApplyCursor();
    EXPECT_EQ(Draw().size(), 1u);
}

TEST_F(cursorDrawing, WindowedBarsShowNoCursorAndFullScreenKeepsItOnTheEdge)
{
    m_Rendering.Renderer().SetSourceSize(128, 144); // bars of 64 pixels left and right
    Cursors().ApplyCursor();
    // The picture covers x from 64 to 192 of the 256 pixels, so 20 lies in the left bar and 100
    // inside the picture.
    PointAt(20, 50);
    EXPECT_TRUE(Draw().empty());
    PointAt(100, 50);
    EXPECT_EQ(Draw(), (Bounds{{92, 46, 108, 54}}));

    m_Rendering.Renderer().m_IsFullscreen = true;
    PointAt(20, 50);
    const Bounds edge = Draw();
    ASSERT_EQ(edge.size(), 1u);
    // The cursor's centre is held at the picture's edge, 64, instead of the pointer's 20, so half
    // the image still reaches into the bar. The height is not affected: 50 - 4 = 46.
    EXPECT_EQ(edge[0].m_Right, 64 + 8);
    EXPECT_EQ(edge[0].m_Top, 46);
}

TEST_F(cursorDrawing, NothingChangesWhileTheApplicationIsNotShowing)
{
    m_Host->m_Showing = false;
    PointAt(100, 50);
    Cursors().ApplyCursor();
    EXPECT_TRUE(Shell().IsCursorShown());
    EXPECT_TRUE(Draw().empty());
}

TEST_F(cursorDrawing, KindWithoutItsImageDropsTheSoftwareCursorForTheSystemOne)
{
    PointAt(100, 50);
    Cursors().ApplyCursor();
    // The fixture loads the pointer's image alone, so the text kind has none. The first apply hid
    // the system cursor, and the second has to show it again as well as change its shape.
    Cursors().SetCurrentCursor(CCursorManager::CursorText);
    Cursors().ApplyCursor();
    EXPECT_TRUE(Shell().IsCursorShown());
    EXPECT_EQ(Shell().GetCursorDescription().m_SystemCursor, platform::win32::IDC_IBEAM);
    EXPECT_TRUE(Draw().empty());
}

TEST_F(cursorDrawing, WithCustomCursorsOffTheDefaultKindsDrawNoBadge)
{
    // The fixture's constructor switched custom cursors on, so this test has to switch them off
    // before it applies the hand.
    Cursors().SetCustomCursors(false);
    Cursors().SetCurrentCursor(CCursorManager::CursorHand);
    Cursors().ApplyCursor();
    EXPECT_EQ(Shell().GetCursorDescription().m_SystemCursor, platform::win32::IDC_HAND);
    EXPECT_TRUE(Draw().empty());
}

} // namespace
} // namespace vx::test
