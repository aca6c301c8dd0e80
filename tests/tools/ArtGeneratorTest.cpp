/*
 * Runs the art generator's subcommands in process through RunArtCommand, with outputs in a
 * temporary directory, then reads the files back and checks them. Pictures are decoded with libpng
 * and judged by size, by whether the file has alpha and by a few telling pixels, so the drawing
 * may change in detail without breaking a test. Where repeatability or difference matters, whole
 * files or pixel buffers are compared. The expected exit codes are 0 for success, 1 for bad input
 * data or an unwritable path and 2 for a wrong command line.
 */
#include "vxartgen/ArtCommand.h"
#include "vxartgen/AwardArt.h"
#include "vxartgen/Bird.h"
#include "vxartgen/BonusArt.h"
#include "vxartgen/BranchArt.h"
#include "vxartgen/Canvas.h"
#include "vxartgen/ComicsArt.h"
#include "vxartgen/ControlArt.h"
#include "vxartgen/Cursors.h"
#include "vxartgen/FarmArt.h"
#include "vxartgen/Glow.h"
#include "vxartgen/GuiArt.h"
#include "vxartgen/LoadingArt.h"
#include "vxartgen/PngFile.h"
#include "vxartgen/RouletteArt.h"
#include "vxartgen/SampleVideo.h"
#include "vxartgen/SceneArt.h"
#include "vxartgen/ShopArt.h"
#include "vxartgen/Star.h"
#include "vxartgen/WidgetArt.h"
#include "vxartgen/Windmill.h"

#include "support/TempDir.h"

#include "vx/graphics/WebMStream.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <tuple>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

namespace
{

namespace fsys = std::filesystem;
using namespace vx::tools::art;

// A decoded PNG as straight RGBA, with whether the file carried alpha.
struct SPicture
{
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    std::vector<uint8_t> rgba;

    // Rows are stored top to bottom with four bytes a pixel, alpha last: in a picture 4 wide,
    // (1,2) reads byte (2 * 4 + 1) * 4 + 3 = 39. Nothing checks the range, so a size check that
    // ends the test, ASSERT rather than EXPECT, belongs before reading pixels.
    uint8_t Alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
    uint8_t Red(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Uses libpng's simplified reading calls. On failure it returns an empty picture of width and
// height 0, so a missing or broken file shows up as a wrong size in the calling test.
SPicture Decode(const fsys::path& path)
{
    // libpng requires the structure to be zeroed and its version set before the first call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    SPicture picture;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return picture;
    // Must be read before the next line: until then the format describes the file, afterwards the
    // layout requested for the output.
    picture.hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // Asking for RGBA lets the tests read every picture alike; a file without alpha is delivered
    // with alpha 255.
    image.format = PNG_FORMAT_RGBA;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    // The buffer size is computed from the format, so it has to follow the change to RGBA.
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    // Drops the size and the partly filled buffer together, so a damaged file can not pass a size
    // check.
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr))
        picture = SPicture();
    return picture;
}

// A file that can not be opened gives an empty vector, and two of those compare equal. The tests
// therefore assert that the command succeeded before they compare files.
std::vector<char> ReadBytes(const fsys::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ArtGeneratorTest : public testing::Test
{
protected:
    // Each call overwrites the same file, so a test uses one table at a time. The name matters:
    // the expected error messages contain "test.frames".
    fsys::path WriteTable(const std::string& text)
    {
        const fsys::path path = m_Temp.Path() / "test.frames";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the command opens the file.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // "gui" with one picture file a name, in the command's order.
    std::vector<std::string> GuiArgs()
    {
        std::vector<std::string> args = {"gui"};
        for (const char* name :
             {"panel", "tooltip", "wheat", "grid", "list", "combo", "tab", "edit", "caret", "frame", "animals",
              "map", "round", "button", "combo_button", "tab_button", "scroll_back", "scroll_thumb", "check_box",
              "check_mark", "check_box_gray", "check_mark_gray", "slider_track", "slider_thumb", "progress_frame",
              "progress_fill", "scroll_up", "scroll_down",
              // The level screen's bonuses.
              "bonus_car", "bonus_ground", "bonus_bear", "bonus_meet", "bonus_house", "bonus_animal",
              "bonus_highlight"})
            args.push_back(Out(std::string(name) + ".png"));
        return args;
    }

    // The suffix goes into both output names, so two runs can write side by side from one table.
    std::vector<std::string> WindmillArgs(const fsys::path& table, const std::string& suffix = "")
    {
        return {"windmill", table.string(), Out("windmill" + suffix + ".png"),
                Out("windmill" + suffix + ".xml")};
    }

    std::string Out(const std::string& name) const { return (m_Temp.Path() / name).string(); }

    vx::test::CTempDir m_Temp;
    // Receives the message of the latest command and is printed when an exit code is not the
    // expected one.
    std::string m_Error;
};

TEST_F(ArtGeneratorTest, TwoRunsGiveByteIdenticalFiles)
{
    // Three frames with unequal delays, so the windmill's XML has differing values to reproduce.
    const fsys::path table = WriteTable("0 90\n30 90\n60 120\n");
    for (const char* run : {"1", "2"})
    {
        for (const auto& args :
             {std::vector<std::string>{"background", Out(std::string("bg") + run + ".png")},
              std::vector<std::string>{"cursors", Out(std::string("cur") + run + ".png")},
              WindmillArgs(table, run)})
            ASSERT_EQ(RunArtCommand(args, m_Error), 0) << m_Error;
    }
    for (const char* name : {"bg", "cur", "windmill"})
    {
        // For the windmill the loop compares the XML; its strip is compared separately below.
        const std::string ext = std::string(name) == "windmill" ? ".xml" : ".png";
        EXPECT_EQ(ReadBytes(Out(name + std::string("1") + ext)),
                  ReadBytes(Out(name + std::string("2") + ext)))
            << name;
    }
    EXPECT_EQ(ReadBytes(Out("windmill1.png")), ReadBytes(Out("windmill2.png")));
    // The opaque background is stored without alpha, the rest with it.
    EXPECT_FALSE(Decode(Out("bg1.png")).hasAlpha);
    EXPECT_TRUE(Decode(Out("cur1.png")).hasAlpha);
}

// Cairo keeps colours multiplied by alpha, so white at alpha 128 lies in memory as 128, 128, 128,
// 128. PNG wants straight colours, so the writer has to divide: 128 * 255 / 128 = 255. Without
// that step the white would be read back as gray.
TEST_F(ArtGeneratorTest, HalfTransparentWhiteIsStoredWithStraightAlpha)
{
    const CCanvas canvas(2, 1, false);
    cairo_rectangle(canvas.Context(), 0, 0, 1, 1);
    // 128 / 255.0 is the fraction that lands on exactly 128 in eight bits; 0.5 would lie between
    // 127 and 128.
    cairo_set_source_rgba(canvas.Context(), 1, 1, 1, 128 / 255.0);
    cairo_fill(canvas.Context());
    ASSERT_EQ(WritePng(canvas.Surface(), Out("half.png")), "");
    const SPicture picture = Decode(Out("half.png"));
    ASSERT_EQ(picture.width, 2);
    EXPECT_EQ(std::vector<uint8_t>(picture.rgba.begin(), picture.rgba.begin() + 4),
              (std::vector<uint8_t>{255, 255, 255, 128}));
    // The second pixel was not drawn on. With alpha 0 there is nothing to divide by, and it must
    // come out as four zeros.
    EXPECT_EQ(std::vector<uint8_t>(picture.rgba.begin() + 4, picture.rgba.end()),
              (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST_F(ArtGeneratorTest, BadCommandLinesAndFrameTablesExitNonZeroNamingTheLine)
{
    struct SCase
    {
        std::string table;
        std::string message;
    };
    std::string tooMany;
    for (int i = 0; i < 65; ++i)
        tooMany += "0 10\n";
    const SCase cases[] = {
        {"0 90\nturn 90\n", "test.frames:2: expected '<angle> <delay>', found 'turn 90'"},
        {"# poses\n\n0 0\n", "test.frames:3: the delay must be at least 1 ms"},
        {"0 90 7\n", "test.frames:1: expected"},
        {"# nothing\n", "test.frames: no frames"},
        {tooMany, "test.frames:65: more than 64 frames"},
    };
    for (const SCase& test : cases)
    {
        EXPECT_EQ(RunArtCommand(WindmillArgs(WriteTable(test.table)), m_Error), 1) << test.table;
        // Looks for a part of the message, as the directory of the temporary file may stand before
        // the name.
        EXPECT_NE(m_Error.find(test.message), std::string::npos) << m_Error;
    }
    // From here on the command line itself is tested: an unknown subcommand and a missing output
    // path give 2, while a well-formed call whose directory does not exist gives 1.
    EXPECT_EQ(RunArtCommand({"paint", Out("x.png")}, m_Error), 2);
    EXPECT_NE(m_Error.find("unknown subcommand 'paint'"), std::string::npos) << m_Error;
    EXPECT_EQ(RunArtCommand({"cursors"}, m_Error), 2);
    EXPECT_NE(m_Error.find("usage"), std::string::npos);
    EXPECT_EQ(RunArtCommand({"cursors", (m_Temp.Path() / "no/such/dir.png").string()}, m_Error), 1);
    EXPECT_NE(m_Error.find("can not write"), std::string::npos) << m_Error;
}

TEST_F(ArtGeneratorTest, EveryWindmillFrameKeepsATransparentMargin)
{
    // Uses the frame table whose path the build passes in as a macro, not one written by the test.
    // It has to fill a strip of four columns and two rows.
    ASSERT_EQ(RunArtCommand(WindmillArgs(VXARTGEN_WINDMILL_FRAMES), m_Error), 0) << m_Error;
    const SPicture strip = Decode(Out("windmill.png"));
    ASSERT_EQ(strip.width, 4 * WindmillFrameSize);
    ASSERT_EQ(strip.height, 2 * WindmillFrameSize);
    int drawn = 0;
    for (int y = 0; y < strip.height; ++y)
    {
        for (int x = 0; x < strip.width; ++x)
        {
            // Position inside the frame's own cell. The smallest distance to the four cell edges
            // decides whether a pixel is margin: in a cell of 100, cx = 98 is 100 - 1 - 98 = 1
            // pixel from the right edge.
            const int cx = x % WindmillFrameSize, cy = y % WindmillFrameSize;
            const bool margin =
                std::min({cx, cy, WindmillFrameSize - 1 - cx, WindmillFrameSize - 1 - cy}) < WindmillMargin;
            if (margin)
            {
                EXPECT_EQ(strip.Alpha(x, y), 0) << x << ", " << y;
            }
            // Adds 1 for each pixel that is not fully clear.
            drawn += strip.Alpha(x, y) != 0;
        }
        // Ends the test after the first row with a failure, so a wrong margin does not print a
        // message for each pixel of the strip.
        if (HasFailure())
            return;
    }
    // An empty strip would pass the margin check, so at least an eighth of the area must be drawn.
    EXPECT_GT(drawn, strip.width * strip.height / 8);
}

TEST_F(ArtGeneratorTest, TheBirdFillsItsStripAndTheGlowFadesToItsRim)
{
    ASSERT_EQ(RunArtCommand({"bird", VXARTGEN_BIRD_FRAMES, Out("bird.png"), Out("bird.xml")}, m_Error), 0) << m_Error;
    const SPicture strip = Decode(Out("bird.png"));
    EXPECT_EQ(strip.width, 4 * BirdFrameSize);
    EXPECT_EQ(strip.height, 2 * BirdFrameSize);
    // For the XML it is enough here that something was written.
    EXPECT_NE(ReadBytes(Out("bird.xml")).size(), 0u);
    EXPECT_EQ(strip.Alpha(0, 0), 0);
    EXPECT_NE(strip.Alpha(62, 72), 0); // the body of the first frame

    // The glow is tested along its horizontal middle line: nearly opaque at the centre, at most 2
    // at the left rim, and weaker 90 pixels from the centre than 40 pixels from it. The small
    // tolerances leave room for rounding in the gradient.
    ASSERT_EQ(RunArtCommand({"glow", Out("glow.png")}, m_Error), 0) << m_Error;
    const SPicture glow = Decode(Out("glow.png"));
    ASSERT_EQ(glow.width, GlowSize);
    EXPECT_GE(glow.Alpha(GlowSize / 2, GlowSize / 2), 250);
    EXPECT_LE(glow.Alpha(0, GlowSize / 2), 2);
    EXPECT_EQ(glow.Alpha(0, 0), 0);
    EXPECT_GT(glow.Alpha(GlowSize / 2 + 40, GlowSize / 2), glow.Alpha(GlowSize / 2 + 90, GlowSize / 2));
}

TEST_F(ArtGeneratorTest, CursorsAreCentredOnTheirHotSpots)
{
    // The atlas is a grid of two by two cells. The numbers below take a cell to be 96 pixels with
    // the hot spot at its (48,48), so they have to change together with CursorCell.
    ASSERT_EQ(RunArtCommand({"cursors", Out("cursors.png")}, m_Error), 0) << m_Error;
    const SPicture atlas = Decode(Out("cursors.png"));
    ASSERT_EQ(atlas.width, 2 * CursorCell);
    ASSERT_EQ(atlas.height, 2 * CursorCell);
    // The pointer's tip is the hot spot: opaque, with nothing more than 3 px above or left of it.
    EXPECT_EQ(atlas.Alpha(48, 48), 255);
    // Walks the top-left cell, which holds the pointer. Columns and rows 45 to 47 may be drawn, as
    // 48 - 3 = 45; anything before them must be clear.
    for (int y = 0; y < CursorCell; ++y)
    {
        for (int x = 0; x < CursorCell; ++x)
        {
            if (x < 45 || y < 45)
            {
                ASSERT_EQ(atlas.Alpha(x, y), 0) << x << ", " << y;
            }
        }
    }
    // Every other cursor covers its hot spot.
    for (const auto& [x, y] : {std::pair{96 + 48, 48}, std::pair{48, 96 + 48}, std::pair{96 + 48, 96 + 48}})
        EXPECT_EQ(atlas.Alpha(x, y), 255) << x << ", " << y;
}

} // namespace

namespace
{

TEST_F(ArtGeneratorTest, TheFarmyardPicturesHaveTheirSizesAndTheirCutOuts)
{
    // The order is the one in which the scene command takes its output paths; swapping two names
    // would put one picture into the other's file.
    const std::vector<std::string> names = {"door", "knob", "key", "mask", "closeup"};
    std::vector<std::string> args = {"scene"};
    for (const std::string& name : names)
        args.push_back(Out(name + ".png"));
    ASSERT_EQ(RunArtCommand(args, m_Error), 0) << m_Error;
    const SPicture door = Decode(Out("door.png"));
    ASSERT_EQ(door.width, DoorWidth);
    ASSERT_EQ(door.height, DoorHeight);
    EXPECT_EQ(door.Alpha(2, 2), 0);                // outside the arch
    EXPECT_EQ(door.Alpha(DoorWidth / 2, 92), 0);   // the window pane
    EXPECT_EQ(door.Alpha(DoorWidth / 2, 300), 255); // the planks
    EXPECT_EQ(Decode(Out("knob.png")).width, KnobSize);
    EXPECT_EQ(Decode(Out("key.png")).height, KeyHeight);
    // The mask must be a disc of the published radius: opaque at its centre and already clear 2
    // pixels beyond its edge, which leaves room for smoothing.
    const SPicture mask = Decode(Out("mask.png"));
    ASSERT_EQ(mask.width, MaskSize);
    EXPECT_EQ(mask.Alpha(int(MaskCentre), int(MaskCentre)), 255);
    EXPECT_EQ(mask.Alpha(int(MaskCentre + MaskRadius + 2), int(MaskCentre)), 0);
    const SPicture closeup = Decode(Out("closeup.png"));
    EXPECT_EQ(closeup.width, CloseupWidth);
    EXPECT_FALSE(closeup.hasAlpha);
}

// Each farm picture at its size: the meadow opaque, the others clear at their top-left corner and drawn in
// their middle.
TEST_F(ArtGeneratorTest, TheFarmPicturesHaveTheirSizesAndClearCorners)
{
    // Paths are built from the generator's own list, so order and count follow it, and a new farm
    // picture is tested without a change here.
    std::vector<std::string> args = {"farm"};
    for (const SFarmPicture& picture : FarmPictures())
        args.push_back(Out(std::string(picture.name) + ".png"));
    ASSERT_EQ(RunArtCommand(args, m_Error), 0) << m_Error;
    // One path short must be refused as a wrong command line.
    args.pop_back();
    EXPECT_EQ(RunArtCommand(args, m_Error), 2);
    for (const SFarmPicture& picture : FarmPictures())
    {
        const SPicture drawn = Decode(Out(std::string(picture.name) + ".png"));
        ASSERT_EQ(drawn.width, picture.width) << picture.name;
        ASSERT_EQ(drawn.height, picture.height) << picture.name;
        EXPECT_EQ(drawn.hasAlpha, !picture.opaque) << picture.name;
        // An opaque picture covers its corners too, so the checks for clear pixels do not apply to
        // it.
        if (picture.opaque)
            continue;
        EXPECT_EQ(drawn.Alpha(1, 1), 0) << picture.name;
        EXPECT_GT(drawn.Alpha(picture.width / 2, picture.height / 2), 0) << picture.name;
    }
}

// The star's centre must be fully opaque, while the point 2 pixels in from the top-left corner
// lies outside its shape.
TEST_F(ArtGeneratorTest, TheStarIsOpaqueAtItsHeartAndClearAtItsCorners)
{
    ASSERT_EQ(RunArtCommand({"star", Out("star.png")}, m_Error), 0) << m_Error;
    const SPicture star = Decode(Out("star.png"));
    ASSERT_EQ(star.width, StarSize);
    EXPECT_EQ(star.Alpha(StarSize / 2, StarSize / 2), 255);
    EXPECT_EQ(star.Alpha(2, 2), 0);
}

TEST_F(ArtGeneratorTest, TheWidgetPicturesHaveTheirSizesAndTheirClearParts)
{
    ASSERT_EQ(RunArtCommand(GuiArgs(), m_Error), 0) << m_Error;

    // The frame's middle third shows what it frames.
    const SPicture frame = Decode(Out("frame.png"));
    ASSERT_EQ(frame.width, GuiFrameSize);
    EXPECT_EQ(frame.Alpha(GuiFrameSize / 2, GuiFrameSize / 2), 0);
    // Four pixels below the top edge, halfway across, lies on the border itself.
    EXPECT_EQ(frame.Alpha(GuiFrameSize / 2, 4), 255);
    const SPicture animals = Decode(Out("animals.png"));
    ASSERT_EQ(animals.width, GuiAnimalSize * GuiAnimalCount);
    ASSERT_EQ(animals.height, GuiAnimalSize);
    // The animals stand side by side in square cells. Cell i starts at GuiAnimalSize * i, so its
    // middle and its top-left corner are found by adding to that.
    for (int i = 0; i < GuiAnimalCount; ++i)
    {
        EXPECT_EQ(animals.Alpha(GuiAnimalSize * i + GuiAnimalSize / 2, GuiAnimalSize / 2), 255) << i;
        EXPECT_EQ(animals.Alpha(GuiAnimalSize * i + 1, 1), 0) << i;
    }
    const SPicture map = Decode(Out("map.png"));
    EXPECT_EQ(map.width, GuiFarmMapWidth);
    EXPECT_EQ(map.height, GuiFarmMapHeight);
    // The map fills its whole rectangle and is therefore stored without alpha.
    EXPECT_FALSE(map.hasAlpha);
    const SPicture round = Decode(Out("round.png"));
    ASSERT_EQ(round.width, GuiRoundMaskSize);
    EXPECT_EQ(round.Alpha(GuiRoundMaskSize / 2, GuiRoundMaskSize / 2), 255);
    EXPECT_EQ(round.Alpha(2, 2), 0);
    // Four looks side by side, each opaque at its middle and clear at its rounded corners.
    const SPicture button = Decode(Out("button.png"));
    ASSERT_EQ(button.width, GuiButtonFrame * GuiButtonFrames);
    ASSERT_EQ(button.height, GuiButtonFrame);
    for (int i = 0; i < GuiButtonFrames; ++i)
    {
        // Corner pixels are taken at each look's own left edge, so a button that spilled into the
        // next cell would be noticed.
        EXPECT_EQ(button.Alpha(GuiButtonFrame * i + GuiButtonFrame / 2, GuiButtonFrame / 2), 255) << i;
        EXPECT_EQ(button.Alpha(GuiButtonFrame * i, 0), 0) << i;
    }

    // Each button strip holds four looks, opaque in the middle and clear at the rounded top corners.
    struct
    {
        // Width and height are those of a single look; the strip is GuiButtonFrames times as wide.
        const char* name;
        int width;
        int height;
    } const strips[] = {{"combo_button", GuiComboButtonSize, GuiComboButtonSize},
                        {"tab_button", GuiTabButtonWidth, GuiTabButtonHeight},
                        {"scroll_thumb", GuiScrollThumbWidth, GuiScrollThumbHeight}};
    for (const auto& strip : strips)
    {
        SCOPED_TRACE(strip.name);
        const SPicture picture = Decode(Out(std::string(strip.name) + ".png"));
        ASSERT_EQ(picture.width, strip.width * GuiButtonFrames);
        ASSERT_EQ(picture.height, strip.height);
        for (int look = 0; look < GuiButtonFrames; ++look)
        {
            EXPECT_EQ(picture.Alpha(strip.width * look + strip.width / 2, strip.height / 2), 255) << look;
            EXPECT_EQ(picture.Alpha(strip.width * look, 0), 0) << look;
        }
    }
    // A tab is open below, where it meets its panel: its bottom corners are drawn.
    const SPicture tab = Decode(Out("tab_button.png"));
    EXPECT_EQ(tab.Alpha(3, GuiTabButtonHeight - 1), 255);
    const SPicture groove = Decode(Out("scroll_back.png"));
    EXPECT_EQ(groove.width, GuiScrollBackWidth);
    // The groove is narrower than its picture: drawn in the middle, clear one pixel in from the
    // left side at the same height.
    EXPECT_EQ(groove.Alpha(GuiScrollBackWidth / 2, GuiScrollBackHeight / 2), 255);
    EXPECT_EQ(groove.Alpha(1, GuiScrollBackHeight / 2), 0);
}

TEST_F(ArtGeneratorTest, TheLoadingCloudAndTheLogoFillTheirMiddlesAndLeaveTheirCornersClear)
{
    ASSERT_EQ(RunArtCommand({"loading", Out("cloud.png"), Out("logo.png")}, m_Error), 0) << m_Error;
    const struct
    {
        const char* m_File;
        int m_Width, m_Height;
    } cases[] = {
        {"cloud.png", LoadingCloudWidth, LoadingCloudHeight},
        {"logo.png", LogoWidth, LogoHeight},
    };
    for (const auto& c : cases)
    {
        const SPicture picture = Decode(Out(c.m_File));
        ASSERT_EQ(picture.width, c.m_Width) << c.m_File;
        ASSERT_EQ(picture.height, c.m_Height) << c.m_File;
        // Sampled at two thirds of the height rather than at the centre, and with a limit of 200
        // instead of 255, so a slightly translucent drawing is accepted.
        EXPECT_GT(picture.Alpha(c.m_Width / 2, c.m_Height * 2 / 3), 200) << c.m_File;
        EXPECT_EQ(picture.Alpha(1, 1), 0) << c.m_File;
        EXPECT_EQ(picture.Alpha(c.m_Width - 2, c.m_Height - 2), 0) << c.m_File;
    }
}

// The branch logo is a 16:9 picture whose round badge is opaque in the middle; around it the picture is clear,
// so the black the game fills behind it shows.
TEST_F(ArtGeneratorTest, TheBranchLogoIsARoundBadgeOnAClearPicture)
{
    ASSERT_EQ(RunArtCommand({"branch", Out("branch.png")}, m_Error), 0) << m_Error;
    const SPicture picture = Decode(Out("branch.png"));
    ASSERT_EQ(picture.width, BranchLogoWidth);
    ASSERT_EQ(picture.height, BranchLogoHeight);
    EXPECT_EQ(picture.Alpha(BranchLogoWidth / 2, BranchLogoHeight / 2), 255);
    // Besides two opposite corners, the middles of the top and left edges are tested. A badge that
    // filled the picture's height or width would pass at the corners but fail there.
    for (const auto& [x, y] : {std::pair{1, 1}, std::pair{BranchLogoWidth - 2, BranchLogoHeight - 2},
                               std::pair{BranchLogoWidth / 2, 2}, std::pair{2, BranchLogoHeight / 2}})
        EXPECT_EQ(picture.Alpha(x, y), 0) << x << ", " << y;
}

// The six bonus badges are round: opaque at the middle, clear in the corners; the highlight glows along its
// middle and fades out at its top edge.
TEST_F(ArtGeneratorTest, TheBonusBadgesAreRoundAndTheHighlightGlowsInItsMiddle)
{
    // The bonus pictures are the last seven outputs of the gui command, so the whole set has to be
    // generated to get them.
    ASSERT_EQ(RunArtCommand(GuiArgs(), m_Error), 0) << m_Error;
    for (const char* name : {"bonus_car", "bonus_ground", "bonus_bear", "bonus_meet", "bonus_house", "bonus_animal"})
    {
        const SPicture badge = Decode(Out(std::string(name) + ".png"));
        ASSERT_EQ(badge.width, BonusPictureSize) << name;
        ASSERT_EQ(badge.height, BonusPictureSize) << name;
        EXPECT_EQ(badge.Alpha(BonusPictureSize / 2, BonusPictureSize / 2), 255) << name;
        EXPECT_EQ(badge.Alpha(2, 2), 0) << name;
    }
    const SPicture glow = Decode(Out("bonus_highlight.png"));
    ASSERT_EQ(glow.width, BonusHighlightWidth);
    ASSERT_EQ(glow.height, BonusHighlightHeight);
    // The glow is translucent, so its alpha is held between bounds: over 100 in the middle, under
    // 20 at the top edge.
    EXPECT_GT(glow.Alpha(BonusHighlightWidth / 2, BonusHighlightHeight / 2), 100);
    EXPECT_LT(glow.Alpha(BonusHighlightWidth / 2, 0), 20);
}

// The roulette's prizes and blank are round or star-shaped pictures of their size: opaque at their middle,
// clear in the corners.
TEST_F(ArtGeneratorTest, TheRoulettePicturesAreOpaqueInTheirMiddlesAndClearInTheirCorners)
{
    ASSERT_EQ(RunArtCommand({"roulette", Out("stars.png"), Out("token.png"), Out("blank.png")}, m_Error), 0)
        << m_Error;
    for (const char* name : {"stars.png", "token.png", "blank.png"})
    {
        const SPicture picture = Decode(Out(name));
        ASSERT_EQ(picture.width, RoulettePictureSize) << name;
        ASSERT_EQ(picture.height, RoulettePictureSize) << name;
        // The sample lies a little below the centre, at three fifths of the height: for a picture
        // of 100 pixels that is (50,60).
        EXPECT_EQ(picture.Alpha(RoulettePictureSize / 2, RoulettePictureSize * 3 / 5), 255) << name;
        EXPECT_EQ(picture.Alpha(2, 2), 0) << name;
        EXPECT_EQ(picture.Alpha(RoulettePictureSize - 3, RoulettePictureSize - 3), 0) << name;
    }
}

// The fifteen medals are opaque at their middles and clear in their bottom corners, no two neighbours on a page
// alike; the full progress plate is gold where the empty one is wood.
TEST_F(ArtGeneratorTest, TheAwardMedalsDifferAndTheFullPlateIsGold)
{
    // The command takes one path for each medal in order of number, then the empty progress plate
    // and then the full one.
    std::vector<std::string> args = {"awards"};
    for (int number = 1; number <= AwardCount; ++number)
        args.push_back(Out("award_" + std::to_string(number) + ".png"));
    args.push_back(Out("back.png"));
    args.push_back(Out("full.png"));
    ASSERT_EQ(RunArtCommand(args, m_Error), 0) << m_Error;
    std::vector<std::vector<uint8_t>> medals;
    for (int number = 1; number <= AwardCount; ++number)
    {
        // args[0] is the subcommand, so medal number n is found at args[n] without an offset.
        const SPicture medal = Decode(args[static_cast<size_t>(number)]);
        ASSERT_EQ(medal.width, AwardPictureSize) << number;
        ASSERT_EQ(medal.height, AwardPictureSize) << number;
        EXPECT_EQ(medal.Alpha(AwardPictureSize / 2, AwardPictureSize * 3 / 5), 255) << number;
        // Only a bottom corner is required to be clear; nothing is asserted about the top ones.
        EXPECT_EQ(medal.Alpha(2, AwardPictureSize - 3), 0) << number;
        medals.push_back(medal.rgba);
    }
    // Compares whole pixel buffers of neighbours. medals starts at 0 and the awards at 1, so index
    // i is award i + 1 in the message.
    for (size_t i = 1; i < medals.size(); ++i)
        EXPECT_NE(medals[i], medals[i - 1]) << "award " << i + 1;
    const SPicture back = Decode(Out("back.png"));
    const SPicture full = Decode(Out("full.png"));
    ASSERT_EQ(back.width, AwardProgressWidth);
    ASSERT_EQ(full.height, AwardProgressHeight);
    // Gold has much more red than the wood: above 200 against below 150 at the same middle pixel,
    // with a gap between the limits so that shading does not blur the result.
    EXPECT_GT(full.Red(AwardProgressWidth / 2, AwardProgressHeight / 2), 200);
    EXPECT_LT(back.Red(AwardProgressWidth / 2, AwardProgressHeight / 2), 150);
}

// The welcome dialog's controls: each picture's size, a point that must be opaque and one that must be
// clear.
TEST_F(ArtGeneratorTest, TheDialogControlPicturesHaveTheirSizesAndTheirClearParts)
{
    // One row a picture. The opaque point must have alpha 255 and the clear one alpha 0; for the
    // strips with several looks both points lie in the first look.
    struct SCase
    {
        const char* name;
        int width, height;
        int opaqueX, opaqueY;
        int clearX, clearY;
    };
    const SCase cases[] = {
        // The box's outline, clear outside its rounded corner.
        {"check_box", GuiCheckBoxSize, GuiCheckBoxSize, GuiCheckBoxSize / 2, 4, 0, 0},
        // The tick's corner, clear at the top left.
        {"check_mark", GuiCheckMarkSize, GuiCheckMarkSize, GuiCheckMarkSize * 13 / 32, GuiCheckMarkSize * 25 / 32, 1, 1},
        {"slider_track", GuiSliderTrackWidth, GuiSliderTrackHeight, GuiSliderTrackWidth / 2, GuiSliderTrackHeight / 2, 0, 0},
        {"slider_thumb", GuiSliderThumbWidth, GuiSliderThumbHeight, GuiSliderThumbWidth / 2, GuiSliderThumbHeight / 2, 0, 0},
        {"progress_frame", GuiProgressSize, GuiProgressSize, GuiProgressSize / 2, GuiProgressSize / 2, 0, 0},
        // The fill lies inside the frame's width.
        {"progress_fill", GuiProgressSize, GuiProgressSize, GuiProgressSize / 2, GuiProgressSize / 2,
         GuiProgressInset - 1, GuiProgressSize / 2},
        {"scroll_up", GuiScrollButtonSize * GuiButtonFrames, GuiScrollButtonSize, 2, GuiScrollButtonSize / 2, 0, 0},
        {"scroll_down", GuiScrollButtonSize * GuiButtonFrames, GuiScrollButtonSize, 2, GuiScrollButtonSize / 2, 0,
         0},
    };
    ASSERT_EQ(RunArtCommand(GuiArgs(), m_Error), 0) << m_Error;

    for (const SCase& c : cases)
    {
        const SPicture picture = Decode(Out(std::string(c.name) + ".png"));
        ASSERT_EQ(picture.width, c.width) << c.name;
        ASSERT_EQ(picture.height, c.height) << c.name;
        EXPECT_EQ(picture.Alpha(c.opaqueX, c.opaqueY), 255) << c.name;
        EXPECT_EQ(picture.Alpha(c.clearX, c.clearY), 0) << c.name;
    }
    // The gray pair is the same shapes, fainter.
    for (const auto& [normal, gray, x, y] :
         {std::tuple{"check_box", "check_box_gray", GuiCheckBoxSize / 2, 4},
          std::tuple{"check_mark", "check_mark_gray", GuiCheckMarkSize * 13 / 32, GuiCheckMarkSize * 25 / 32}})
    {
        // Compared at a point where the normal picture was just found to have alpha 255. 255 / 2
        // is 127, so the gray one must have an alpha from 1 to 126: visible, but less than half as
        // strong.
        const uint8_t faint = Decode(Out(std::string(gray) + ".png")).Alpha(x, y);
        EXPECT_GT(faint, 0) << gray;
        EXPECT_LT(faint, Decode(Out(std::string(normal) + ".png")).Alpha(x, y) / 2) << gray;
    }
    // The end buttons' cream arrows point away from the groove: each is wide where the other is narrow.
    const SPicture up = Decode(Out("scroll_up.png"));
    const SPicture down = Decode(Out("scroll_down.png"));
    // A column an eighth of the button right of its centre, inside the first look. With a button
    // of 24 pixels it is x = 15, tested at y = 8 and y = 16. At the upper point the down arrow is
    // wide enough to cover it with cream, which has more red, while the up arrow is still narrow;
    // at the lower point it is the other way round.
    const int side = GuiScrollButtonSize * 5 / 8;
    const int upper = GuiScrollButtonSize / 3;
    const int lower = GuiScrollButtonSize * 2 / 3;
    EXPECT_GT(down.Red(side, upper), up.Red(side, upper));
    EXPECT_GT(up.Red(side, lower), down.Red(side, lower));
}

TEST_F(ArtGeneratorTest, TheSampleVideoIsTwoSecondsOfVp8AndTheSameOnEveryRun)
{
    ASSERT_EQ(RunArtCommand({"video", Out("a.webm")}, m_Error), 0) << m_Error;
    // A second run into another file must match byte for byte, so nothing in the video may depend
    // on the time or on the run.
    ASSERT_EQ(RunArtCommand({"video", Out("b.webm")}, m_Error), 0) << m_Error;
    const std::vector<char> bytes = ReadBytes(Out("a.webm"));
    EXPECT_EQ(ReadBytes(Out("b.webm")), bytes);
    // The container is opened with the engine's own WebM reader, which shows that the game can
    // parse it. Codec, size and duration are checked from its headers; no frame is decoded here.
    vx::graphics::CWebMStream stream;
    ASSERT_TRUE(stream.Open(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    EXPECT_EQ(stream.GetCodecId(), "V_VP8");
    EXPECT_EQ(stream.GetWidth(), SampleVideoWidth);
    EXPECT_EQ(stream.GetHeight(), SampleVideoHeight);
    // The duration is in milliseconds: the number of frames times the length of one.
    EXPECT_EQ(stream.GetDuration(), SampleVideoFrames * SampleVideoFrameMs);
}

// Each shop picture takes its kind and size from its file name: a level picture and its big twin, the
// arrow, lock and tick, and anything else (a level past 10 too) as a plain tile.
TEST_F(ArtGeneratorTest, ShopPicturesTakeTheirKindAndSizeFromTheirNames)
{
    // The suffix "_big" alone does not enlarge a picture: "shop_mill_02_big" gets the big size,
    // while "shop_token_big" names no level and stays a normal tile. The arrow and the tick are
    // half size, the lock is not.
    const struct
    {
        const char* m_Name;
        int m_Size;
    } cases[] = {
        {"shop_mill_01", ShopPictureSize},    {"shop_mill_02", ShopPictureSize},
        {"shop_mill_02_big", ShopBigPictureSize}, {"shop_cat_02", ShopPictureSize},
        {"shop_mill_11", ShopPictureSize},    {"shop_token_big", ShopPictureSize},
        {"shop_arrow", ShopPictureSize / 2},  {"shop_lock", ShopPictureSize},
        {"shop_success", ShopPictureSize / 2},
    };
    // Unlike the other commands, shop accepts a varying number of paths, since each file name says
    // what to draw.
    std::vector<std::string> args = {"shop"};
    for (const auto& c : cases)
        args.push_back(Out(std::string(c.m_Name) + ".png"));
    ASSERT_EQ(RunArtCommand(args, m_Error), 0) << m_Error;
    for (const auto& c : cases)
    {
        const SPicture picture = Decode(Out(std::string(c.m_Name) + ".png"));
        EXPECT_EQ(picture.width, c.m_Size) << c.m_Name;
        EXPECT_EQ(picture.height, c.m_Size) << c.m_Name;
        EXPECT_TRUE(picture.hasAlpha) << c.m_Name;
        EXPECT_EQ(picture.Alpha(0, 0), 0) << c.m_Name;
    }
    // The level shows, and so does the item.
    EXPECT_NE(ReadBytes(Out("shop_mill_01.png")), ReadBytes(Out("shop_mill_02.png")));
    // Both are level 2, so only the item can make the files differ.
    EXPECT_NE(ReadBytes(Out("shop_mill_02.png")), ReadBytes(Out("shop_cat_02.png")));
    // Without a path there is nothing to draw, which counts as a wrong command line; a path in a
    // missing directory is a write error.
    EXPECT_EQ(RunArtCommand({"shop"}, m_Error), 2);
    EXPECT_EQ(RunArtCommand({"shop", (m_Temp.Path() / "no/such/dir.png").string()}, m_Error), 1);
}

// The comic's page and panels are opaque; each panel sits in a dark ink frame round a lighter picture, and
// no two panels are alike.
TEST_F(ArtGeneratorTest, TheComicPanelsAreFramedInInkAndDiffer)
{
    std::vector<std::string> args = {"comics"};
    // The paths follow the generator's list, but the checks below open the page and the panels by
    // fixed names, so those names must stay in the list.
    for (const SFarmPicture& picture : ComicsPictures())
        args.push_back(Out(std::string(picture.name) + ".png"));
    ASSERT_EQ(RunArtCommand(args, m_Error), 0) << m_Error;
    const SPicture page = Decode(Out("comics_page.png"));
    ASSERT_EQ(page.width, 683);
    ASSERT_EQ(page.height, 384);
    EXPECT_EQ(page.Alpha(340, 190), 255);
    std::vector<std::vector<uint8_t>> panels;
    for (const char* name : {"comics_panel_1.png", "comics_panel_2.png", "comics_panel_3.png"})
    {
        const SPicture panel = Decode(Out(name));
        ASSERT_EQ(panel.width, ComicsPanelWidth) << name;
        ASSERT_EQ(panel.height, ComicsPanelHeight) << name;
        // Three points on the frame, each 3 pixels in from an edge: the top-left corner, the
        // middle of the right side and the middle of the bottom. They must be opaque and dark,
        // with red below 60.
        for (const auto& [x, y] : {std::pair{3, 3}, std::pair{ComicsPanelWidth - 4, ComicsPanelHeight / 2},
                                   std::pair{ComicsPanelWidth / 2, ComicsPanelHeight - 4}})
        {
            EXPECT_EQ(panel.Alpha(x, y), 255) << name;
            EXPECT_LT(panel.Red(x, y), 60) << name << " at " << x << ", " << y;
        }
        // Forty pixels down, halfway across, the point is past the ink and in the picture. Its red
        // must exceed 100, so a panel filled with ink alone would fail.
        EXPECT_GT(panel.Red(ComicsPanelWidth / 2, 40), 100) << name << ": the sky inside the frame";
        panels.push_back(panel.rgba);
    }
    EXPECT_NE(panels[0], panels[1]);
    EXPECT_NE(panels[1], panels[2]);
}

} // namespace
