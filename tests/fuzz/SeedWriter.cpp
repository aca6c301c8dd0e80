// Writes the fuzz targets' seeds with the writers the tests use: fuzz_seed_writer <root> fills
// <root>/<target>/ (tests/fuzz/seeds). Small on purpose: the fuzzer grows its own corpus from them.
#include "game/FakeGameApplication.h"
#include "support/AlphaMaskFixtures.h"
#include "support/CallLog.h"
#include "support/FactoryTestSupport.h"
#include "support/ImageWriters.h"
#include "support/LevelSources.h"
#include "support/ManualClock.h"
#include "support/OggWriter.h"
#include "support/PvrWriter.h"
#include "support/ReplayWriter.h"
#include "support/TempDir.h"
#include "support/TestFont.h"
#include "support/TestVideo.h"

#include "Game/LevelSavableState.h"
#include "profiles/Profile.h"
#include "profiles/ProfileManager.h"
#include "profiles/UserSettings.h"
#include "qe/LevelData.h"
#include "gamestate/statebase/CrcProtectedState.h"
#include "vx/anim/ClipsXml.h"
#include "vx/core/TimeSystem.h"
#include "vx/graphics/FontBlock.h"
#include "vx/graphics/ParticleXml.h"
#include "vx/misc/XmlWriter.h"
#include "vx/res/PackedStringTable.h"
#include "vx/res/StringTable.h"
#include "vx/res/StringsContainer.h"
#include "vxpack/PackWriter.h"
#include "vxpkg/PackageBuilder.h"

#include <gif_lib.h>
#include <openjpeg.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace
{

using namespace vx;
using test::Bytes;
namespace stdfs = std::filesystem;

// Writes a seed to <root>/<target>/<name> as soon as it is added, and counts the adds for the line
// main prints at the end. Names must differ within a target, or the later seed replaces the
// earlier one.
class CSeeds
{
public:
    explicit CSeeds(stdfs::path root) : m_Root(std::move(root)) {}

    // The folder is made on demand and an existing one is kept, so seeds of an earlier run stay in
    // place unless a new one has the same name.
    void Add(const std::string& target, const std::string& name, const Bytes& bytes)
    {
        const stdfs::path folder = m_Root / target;
        stdfs::create_directories(folder);
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        ++m_Count;
    }
    // Goes through the byte overload with the string's full length, so zero bytes inside the text
    // survive. The joined inputs and the malformed UTF-8 seed depend on that.
    void Add(const std::string& target, const std::string& name, const std::string& text)
    {
        Add(target, name, Bytes(text.begin(), text.end()));
    }

    int Count() const { return m_Count; }

private:
    stdfs::path m_Root;
    int m_Count = 0;
};

// Reads in binary mode, so the bytes come back as they are on disk. A file that cannot be opened
// gives an empty result and no error.
Bytes ReadFile(const stdfs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The writer hands out its document in chunks, which are appended in their order to make one text.
std::string Text(const misc::CXmlWriter& writer)
{
    std::string text;
    for (const std::span<const char> chunk : writer.GetChunks())
        text.append(chunk.data(), chunk.size());
    return text;
}

// A settings file as the engine writes one: named objects, numbers, colours, vectors and escapes.
std::string SettingsDocument()
{
    misc::CXmlWriter writer;
    misc::CXmlWriter::CElement root(writer, "game");
    {
        // The inner block ends this element's lifetime before its sibling is opened on the same
        // root.
        misc::CXmlWriter::CElement settings(root, "settings");
        settings.WriteAttribute("debug", "3");
        // 4000000000 fits an unsigned 32-bit number but not a signed one, which ends at
        // 2147483647.
        settings.WriteAttribute("version", "4000000000");
        settings.WriteAttribute("ratio", "-1.5e3");
        // Four parts in four notations: with a hash sign, hexadecimal, with a leading zero, and
        // plain decimal.
        settings.WriteAttribute("color", "#255 0x10 020 30");
        settings.WriteAttribute("pos", "12 -7");
        settings.WriteAttribute("title", "Farm & \"Mill\" <1>");
    }
    {
        misc::CXmlWriter::CElement named(root, "named_object");
        named.WriteAttribute("name", "barn");
        misc::CXmlWriter::CElement door(named, "door");
        door.WriteAttribute("open", "true");
    }
    // The root is still in scope here, so it is closed by hand before the text is taken; its
    // children ended with their blocks.
    root.Close();
    return Text(writer);
}

// Both texts go between the tags as they are, so a caller must pass valid XML text. The ids 1,
// 9001 and -1 are the same in every document, which lets the languages match entry by entry.
std::string StringsXml(const char* hello, const char* welcome)
{
    return test::XmlText(std::string("<Strings>\n  <string id=\"1\">") + hello +
                         "</string>\n  <string id=\"9001\">" + welcome +
                         "</string>\n  <string id=\"-1\">none</string>\n</Strings>\n");
}

// Packs what the parser made of the XML, so the packed seeds and the XML seeds start from the same
// documents.
Bytes PackedTable(const std::string& xml)
{
    res::CStringTable table;
    res::ParseStringTable(table, xml.data(), xml.size(), false);
    return res::WritePackedStringTable(table);
}

// The channels asked of the pattern follow the colour type: four for RGBA, three for RGB and one
// for anything else, so a palette picture gets one index byte a pixel.
Bytes Png(uint32_t width, uint32_t height, int colorType, bool interlaced = false)
{
    test::SPngPicture picture;
    picture.m_Width = width;
    picture.m_Height = height;
    picture.m_ColorType = colorType;
    picture.m_Interlaced = interlaced;
    const int channels = colorType == PNG_COLOR_TYPE_RGBA ? 4 : colorType == PNG_COLOR_TYPE_RGB ? 3 : 1;
    picture.m_Rows = test::MakePattern(width, height, channels);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
    {
        // The palette below has four entries, so the pattern's bytes are brought into 0 to 3: a
        // byte of 7 becomes index 3. Without this most indexes could point past the palette.
        for (uint8_t& index : picture.m_Rows)
            index %= 4;
        picture.m_Palette = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
        // One alpha value for each palette entry in turn: black is clear, red opaque, green about
        // half covered and blue opaque.
        picture.m_Transparency = {0, 255, 128, 255};
    }
    return test::WritePng(picture);
}

// The picture structs are changed and written again from seed to seed, so a later picture keeps
// each field that is not set anew. Moving or inserting a seed can therefore change the ones after
// it.
void WriteImageSeeds(CSeeds& seeds)
{
    seeds.Add("png", "rgba.png", Png(4, 3, PNG_COLOR_TYPE_RGBA));
    seeds.Add("png", "palette_interlaced.png", Png(5, 5, PNG_COLOR_TYPE_PALETTE, true));

    test::SJpegPicture jpeg;
    jpeg.m_Width = 8;
    jpeg.m_Height = 8;
    jpeg.m_Pixels = test::MakePattern(8, 8, 3);
    seeds.Add("jpeg", "rgb.jpg", test::WriteJpeg(jpeg));
    // One component needs 8 * 8 * 1 = 64 bytes where RGB needed 192, so the pixels are made anew
    // along with the component count.
    jpeg.m_Components = 1;
    jpeg.m_Pixels = test::MakePattern(8, 8, 1);
    seeds.Add("jpeg", "gray.jpg", test::WriteJpeg(jpeg));

    test::SGifPicture gif;
    gif.m_Width = 3;
    gif.m_Height = 2;
    gif.m_GlobalMap = {0, 0, 0, 255, 255, 255};
    test::SGifFrame frame;
    frame.m_Width = 3;
    frame.m_Height = 2;
    frame.m_Pixels = {0, 1, 0, 1, 0, 1};
    frame.m_Control = test::SGifControl{1, 10, 0};
    gif.m_Frames = {frame};
    // The list already has its own copy of the first frame, so the same variable serves for the
    // second. That one starts at column 1 and is two pixels wide, which just fits the picture's
    // width of 3. Its pixels pick entry 1 of its local map, the colour 40, 50, 60, instead of the
    // global white.
    frame.m_Left = 1;
    frame.m_Width = 2;
    frame.m_Height = 1;
    frame.m_Pixels = {1, 1};
    frame.m_LocalMap = {10, 20, 30, 40, 50, 60};
    gif.m_Frames.push_back(frame);
    seeds.Add("gif", "two_frames.gif", test::WriteGif(gif));

    test::SBmpPicture bmp;
    bmp.m_Width = 2;
    bmp.m_Height = 2;
    // A BMP row is padded to a multiple of four bytes: two pixels of three bytes make 6, and two
    // zeros bring the row to 8.
    bmp.m_Rows = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    seeds.Add("bmp", "bgr24.bmp", test::WriteBmp(bmp));
    bmp.m_BitsPerPixel = 8;
    // A negative height is how BMP marks rows stored from the top down. There are still two rows,
    // here of two index bytes and two bytes of padding.
    bmp.m_Height = -2;
    bmp.m_Palette = {0, 0, 0, 0, 255, 255, 255, 0};
    bmp.m_Rows = {0, 1, 0, 0, 1, 0, 0, 0};
    seeds.Add("bmp", "palette_top_down.bmp", test::WriteBmp(bmp));
    bmp.m_BitsPerPixel = 32;
    bmp.m_Height = 1;
    bmp.m_HeaderSize = 108;
    bmp.m_Compression = 3; // bit fields
    // The struct still carries the palette of the 8-bit picture, which the 32-bit one must not
    // take over.
    bmp.m_Palette.clear();
    // The masks stand for red, green, blue and alpha. The first pixel's bytes 1, 2, 3, 4 read as
    // the little-endian number 0x04030201, so red is 3, green 2, blue 1 and alpha 4.
    bmp.m_Masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    bmp.m_Rows = {1, 2, 3, 4, 5, 6, 7, 8};
    seeds.Add("bmp", "bitfields.bmp", test::WriteBmp(bmp));

    test::SJ2kPicture j2k;
    j2k.m_Width = j2k.m_Height = 2;
    j2k.m_ColorSpace = OPJ_CLRSPC_GRAY;
    j2k.m_Components = {{2, 2, 1, 1, 8, false, {0, 85, 170, 255}}};
    seeds.Add("jpeg2000", "gray.j2k", test::WriteJ2k(j2k));
    j2k.m_Jp2 = true;
    j2k.m_ColorSpace = OPJ_CLRSPC_SRGB;
    // Three planes of 2 x 2 samples, one for each colour, where the gray picture had a single
    // plane.
    j2k.m_Components = {{2, 2, 1, 1, 8, false, {0, 1, 2, 3}},
                        {2, 2, 1, 1, 8, false, {4, 5, 6, 7}},
                        {2, 2, 1, 1, 8, false, {8, 9, 10, 11}}};
    seeds.Add("jpeg2000", "rgb.jp2", test::WriteJ2k(j2k));
}

void WritePvrSeeds(CSeeds& seeds)
{
    // BGRA8 (5), RGBA8 (18) and RGB565 (19) tops of 4 x 2.
    const Bytes pixels = test::MakePattern(4, 2, 4);
    const Bytes bgra = test::WritePvr(5, 4, 2, pixels);
    seeds.Add("pvr", "bgra8.pvr", bgra);
    seeds.Add("pvr", "rgba8.pvr", test::WritePvr(18, 4, 2, pixels));
    // RGB565 takes two bytes a pixel, so 4 x 2 pixels need 16 of the pattern's 32 bytes.
    seeds.Add("pvr", "rgb565.pvr", test::WritePvr(19, 4, 2, Bytes(pixels.begin(), pixels.begin() + 16)));
    // Packs the very container of the first seed, so both targets start from the same picture.
    seeds.Add("pvr_lzo", "bgra8.pvrlzo", test::PackLzo(bgra));
}

void WriteResourceSeeds(CSeeds& seeds)
{
    const std::string english = StringsXml("Hello", "Welcome to the meadow!");
    // The escapes are the UTF-8 forms of the three German umlauts, two bytes each, so the German
    // table has text beyond ASCII where the English one has none.
    const std::string german = StringsXml("Hallo", "Willkommen auf der Wiese! \xC3\xA4\xC3\xB6\xC3\xBC");
    seeds.Add("string_table", "en.xml", english);
    seeds.Add("string_table", "de.xml", german);
    seeds.Add("packed_string_table", "en.bin", PackedTable(english));
    // Holds both packed tables under their language ids; the English one is made from the same
    // text as the seed above.
    seeds.Add("strings_container", "en_de.bin",
              res::CStringsContainer::Write(
                  {{IdString("en"), PackedTable(english)}, {IdString("de"), PackedTable(german)}}));

    seeds.Add("font_block", "test_font.fnt",
              graphics::BuildFontBlock(test::TestFontGeometry(), test::TestFontSurfaceSize,
                                       test::TestFontSurfaceSize));

    // The first mask sets the pixels whose x + y is a multiple of 3, which gives diagonal stripes:
    // columns 0 and 3 in row 0, column 2 in row 1. The second mask is set throughout.
    seeds.Add(
        "alpha_bindump", "masks.bin",
        test::WriteBindump(
            {test::MakeMask("ring", 5, 4, [](uint32_t x, uint32_t y) { return uint8_t((x + y) % 3 == 0); }),
             test::MakeMask("solid", 2, 2, [](uint32_t, uint32_t) { return uint8_t(1); })}));

    test::CReplayWriter replay;
    replay.Pointer(0, 2, 0, {10, 20}).Pointer(16, 0, 0, {10, 20}, 2).Pointer(32, 4, -3, {11, 21});
    replay.Key(48, 5, 10012, 0x1C0001).Key(50, 7, 'a', 0).Key(64, 6, 10012, 0xC01C0001);
    seeds.Add("replay", "replay", replay.Bytes());
    // One pointer event is written while a count of nine is announced, and the bytes are cut at
    // 20, so a reader that goes by the count runs out of input.
    seeds.Add("replay", "replay_cut",
              test::CReplayWriter().Pointer(0, 2, 0, {1, 2}).AnnounceCount(9).CutTo(20).Bytes());

    // Holds characters of one, two, three and four UTF-8 bytes. The literal is split before the
    // "e" because a hex escape takes in every hex digit after it, and "\x9Fe" would be read as one
    // oversized value.
    seeds.Add("utf8", "text.txt",
              std::string("Gr\xC3\xBC\xC3\x9F"
                          "e \xE2\x82\xAC 1 \xF0\x9D\x84\x9E"));
    // In turn: a lead byte without its continuation, a three-byte form cut after two, a surrogate,
    // a code point above U+10FFFF, a byte that UTF-8 never uses, and a zero in the middle of the
    // text.
    static constexpr char s_Malformed[] = "a\xC3(\xE2\x82\xED\xA0\x80\xF4\x90\x80\x80\xFF\0z";
    // The length is given because a plain C string would end at the inner zero. sizeof also counts
    // the literal's closing zero, which is taken off.
    seeds.Add("utf8", "malformed.txt", std::string(s_Malformed, sizeof(s_Malformed) - 1));
}

void WriteVideoSeeds(CSeeds& seeds)
{
    test::SClipShape shape;
    shape.width = 16;
    shape.height = 16;
    shape.frames = 4;
    shape.keyEvery = 2;
    seeds.Add("webm", "clip.webm", test::MakeTestClip(shape, 160.0).bytes);
    // Encodes the same clip shape again but lays it out with block groups and an audio track in
    // front, so that the video is not the first track. Width and height repeat the shape's and
    // have to be changed together with it.
    tools::art::SWebmLayout layout;
    layout.width = 16;
    layout.height = 16;
    layout.leadingAudioTrack = true;
    layout.blockGroups = true;
    layout.defaultDuration = 40000000;
    seeds.Add("webm", "groups_and_audio.webm", tools::art::WriteWebm(layout, test::EncodeClip(shape)));
}

void WriteXmlSeeds(CSeeds& seeds)
{
    const std::string settings = SettingsDocument();
    // One document feeds both the settings target and the plain XML reader.
    seeds.Add("settings", "game.xml", settings);
    seeds.Add("xml_reader", "game.xml", settings);
    // Covers what the settings document leaves out: single quotes, a comment, mixed text and an
    // empty element. The value of y decodes to <&AB, through two named and two numeric references.
    seeds.Add(
        "xml_reader", "text_and_comments.xml",
        test::XmlText("<a x='1' y=\"&lt;&amp;&#65;&#x42;\">\n<!-- note -->\n<b>t&gt;ext</b><c/>\n</a>\n"));
}

// A package of one small asset of most kinds, built from a manifest like the game's.
Bytes AssetsPackage(const stdfs::path& folder)
{
    // The parent folders are made first, since an ofstream does not create them and most of these
    // names lie in a subfolder.
    const auto write = [&](const std::string& name, const std::string& text)
    {
        stdfs::create_directories((folder / name).parent_path());
        std::ofstream(folder / name, std::ios::binary) << text;
    };
    const Bytes sheet = Png(8, 4, PNG_COLOR_TYPE_RGBA);
    write("images/sheet.png", std::string(sheet.begin(), sheet.end()));
    // The two frames of 4 x 4 at x 0 and x 4 cover the 8 x 4 sheet exactly; a smaller sheet would
    // leave the second one outside.
    write("images/walk.xml", "<?xml version=\"1.0\"?>\n<AnimationData><frames width=\"4\" height=\"4\">"
                             "<frame x=\"0\"/><frame x=\"4\"/></frames><sequence type=\"loop\">"
                             "<frame delay=\"5\"/><frame delay=\"5\"/></sequence></AnimationData>");
    test::SPngPicture glyphPicture; // the test font's sheet, one flat grey that packs small
    glyphPicture.m_Width = glyphPicture.m_Height = test::TestFontSurfaceSize;
    glyphPicture.m_ColorType = PNG_COLOR_TYPE_GRAY;
    // Gray needs one byte a pixel. One factor is widened first, so that the product is worked out
    // as size_t.
    glyphPicture.m_Rows.assign(size_t{test::TestFontSurfaceSize} * test::TestFontSurfaceSize, 200);
    const Bytes glyphs = test::WritePng(glyphPicture);
    write("fonts/glyphs.png", std::string(glyphs.begin(), glyphs.end()));
    write("fonts/test_geometry.xml", test::TestFontGeometry());
    write("strings/strings#en.xml", StringsXml("Hello", "Welcome"));
    write("strings/strings#de.xml", StringsXml("Hallo", "Willkommen"));
    write("masks.xml", test::XmlText("<Alphamasks><res id=\"sheet\"/><res id=\"corner\"/></Alphamasks>"));
    write("config.txt", "plain file");
    // The ids tie the assets together: "corner" and "walk" refer to "sheet", "font" to "glyphs",
    // and masks.xml above names "sheet" and "corner". An id has to be renamed in all of these
    // places at once. "corner" is the right half of the 8 x 4 sheet, 4 x 4 from x 4.
    write("manifest.xml",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<package id=\"fuzz_package\">\n"
          "  <profile name=\"Windows\"/>\n"
          "  <Strings_2 id=\"strings\" file=\"_b_strings\"><string file=\"strings/strings#en.xml\"/>"
          "<string file=\"strings/strings#de.xml\"/></Strings_2>\n"
          "  <Atlas id=\"sheet\" file=\"images/sheet.png\"/>\n"
          "  <Image id=\"corner\" atlas=\"sheet\"><logical_pos x=\"4\" y=\"0\"/>"
          "<logical_size width=\"4\" height=\"4\"/></Image>\n"
          "  <AnimatedImage_3 id=\"walk\" file=\"images/walk.xml\" image=\"sheet\"/>\n"
          "  <Image id=\"glyphs\" file=\"fonts/glyphs.png\"/>\n"
          "  <Font_3 id=\"font\" file=\"_b_fonts/test_geometry.xml\" image_asset_id=\"glyphs\"/>\n"
          "  <Alphamasks id=\"masks\" file=\"masks.xml\"/>\n"
          "  <File id=\"config\" file=\"config.txt\"/>\n"
          "</package>\n");
    tools::CPackageBuilder builder;
    // The manifest must be written last or at least before this call, together with the files it
    // names. A failed build prints the builder's error and gives empty bytes.
    if (!builder.Build(folder / "manifest.xml", folder / "fuzz.pkg"))
    {
        std::fprintf(stderr, "fuzz_package: %s\n", builder.GetError().c_str());
        return {};
    }
    return ReadFile(folder / "fuzz.pkg");
}

void WritePackSeeds(CSeeds& seeds, const stdfs::path& source)
{
    // The builders write to files, so their results go through a temporary folder and are read
    // back as bytes. The fixture package and the game pack add a seed just when their build
    // succeeds.
    const test::CTempDir temp;
    tools::CPackageBuilder builder;
    if (builder.Build(source / "tests/fixtures/res/basic/manifest.xml", temp.Path() / "basic.pkg"))
        seeds.Add("package", "basic.pkg", ReadFile(temp.Path() / "basic.pkg"));
    seeds.Add("package", "assets.pkg", AssetsPackage(temp.Path() / "assets"));

    tools::CPackWriter pack;
    if (pack.Build(source / "tests/data/packsrc", temp.Path() / "game.pack"))
        seeds.Add("game_pack", "packsrc.pack", ReadFile(temp.Path() / "game.pack"));
}

// The input of a target that reads several files: their texts joined by zero bytes.
std::string Joined(const std::vector<std::string>& files)
{
    std::string input;
    for (size_t i = 0; i < files.size(); ++i)
    {
        // The zero goes in front of every file but the first, so N files have N - 1 zeros and "a",
        // "b" becomes a, zero, b. SplitAtZeros undoes this when asked for at least N parts. A zero
        // after the last file would read as one more, empty file.
        if (i > 0)
            input += '\0';
        input += files[i];
    }
    return input;
}

// As with ReadFile, a file that cannot be opened gives an empty string.
std::string ReadText(const stdfs::path& path)
{
    const Bytes bytes = ReadFile(path);
    return {bytes.begin(), bytes.end()};
}

// Works on its own copy of the text. The search goes on behind the text just put in, so a
// replacement that contains the search text is not replaced again. The search text must not be
// empty: it would match at every position and the loop would not end.
std::string Replaced(std::string text, std::string_view from, std::string_view to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The clips of the game's data, as XML and as the blocks they compile to.
void WriteClipSeeds(CSeeds& seeds, const stdfs::path& source)
{
    for (const char* name : {"main_package/clips/farm_sign.xml", "main_package/clips/butterfly.xml",
                             "main_package/clips/meadow.xml", "main_package/clips/crop_pollen.xml",
                             "anim_samples/clips/star_spin.xml"})
    {
        const std::string xml = ReadText(source / "data" / name);
        // The stem drops folders and extension, so "main_package/clips/meadow.xml" gives "meadow".
        // The listed clips must therefore differ in their file names, even across packages.
        const std::string base = stdfs::path(name).stem().string();
        seeds.Add("clip", base + ".xml", xml);
        std::unique_ptr<std::byte[]> block;
        // The XML was added above whatever the parser says; the compiled block follows just when
        // parsing succeeds.
        if (anim::ParseClipsXml(xml.data(), xml.size(), block))
        {
            const auto* bytes = reinterpret_cast<const uint8_t*>(block.get());
            // The parser returns the block without a length. The block's first four bytes hold it,
            // and they are read through a view of eight bytes to find where the seed ends.
            seeds.Add("clip", base + ".block", Bytes(bytes, bytes + misc::CByteView(bytes, 8).U32(0)));
        }
    }
}

// The game's particle templates as XML and as prebuilt records.
void WriteParticleSeeds(CSeeds& seeds, const stdfs::path& source)
{
    for (const char* name : {"pollen", "sign_sparkle"})
    {
        const std::string xml =
            ReadText(source / "data/main_package/particles" / (std::string(name) + ".xml"));
        seeds.Add("particles", std::string(name) + ".xml", xml);
        graphics::CParticleEmitterDesc emitter;
        if (graphics::ParseParticleXml(xml.data(), xml.size(), IdString(name), emitter))
        {
            // Write is given a bare pointer, so the buffer must have the full record size
            // beforehand.
            Bytes record(graphics::CParticleEmitterDesc::RecordSize);
            emitter.Write(record.data());
            seeds.Add("particles", std::string(name) + ".record", record);
        }
    }
}

// The game's GUI: one seed per group of its windows, each with the whole templates file.
void WriteGuiSeeds(CSeeds& seeds, const stdfs::path& source)
{
    const std::string gui = ReadText(source / "data/main_package/gui/gui.xml");
    const std::string templates = ReadText(source / "data/main_package/gui/templates.xml");
    // The groups are cut out by text search, not by parsing. The indent of two spaces and the line
    // end belong to the marks, so a group laid out differently in gui.xml would be passed over.
    static constexpr std::string_view s_Open = "  <gui_group id=\"", s_Close = "  </gui_group>\n";
    for (size_t begin = gui.find(s_Open); begin != std::string::npos; begin = gui.find(s_Open, begin + 1))
    {
        // The nearest closing mark after the opening ends the group. If there is none, the rest of
        // the file is left alone.
        const size_t end = gui.find(s_Close, begin);
        if (end == std::string::npos)
            break;
        // The id runs from the end of the opening mark to the next quote: a line with id="shop"
        // would give shop and the seed shop.gui.
        const size_t idEnd = gui.find('"', begin + s_Open.size());
        const std::string id = gui.substr(begin + s_Open.size(), idEnd - begin - s_Open.size());
        // The length takes in the closing mark, and the group gets a <GUI> root of its own to be a
        // whole document again. The templates follow as the second file of the input.
        seeds.Add(
            "gui", id + ".gui",
            Joined({test::XmlText("<GUI>\n" + gui.substr(begin, end + s_Close.size() - begin) + "</GUI>\n"),
                    templates}));
    }
}

// The sample level as the level target's files (its scenes renamed "a" and "b"), its prebuilt dump, and its
// script as the script target's inputs: the scene file and the dump's script section.
void WriteLevelSeeds(CSeeds& seeds, const stdfs::path& source)
{
    const stdfs::path sample = source / "data/levels/sample";
    // The quotes are part of the search, so just whole quoted names change and a longer name that
    // begins with "SampleScene" stays. All three files go through this, which keeps the level's
    // references and its scenes in agreement.
    const auto renamed = [](const std::string& text)
    { return Replaced(Replaced(text, "\"SampleScene\"", "\"a\""), "\"SampleCloseup\"", "\"b\""); };
    seeds.Add("level", "sample.xml",
              Joined({renamed(ReadText(sample / "level.xml")), renamed(ReadText(sample / "SampleScene.xml")),
                      renamed(ReadText(sample / "SampleCloseup.xml"))}));
    seeds.Add("script", "SampleScene.xml", ReadText(sample / "SampleScene.xml"));

    // Writes the files unrenamed under the path that Load is given below, so the dump keeps the
    // original scene names, unlike the joined seed.
    const test::CLevelSources sources;
    for (const char* name : {"level.xml", "SampleScene.xml", "SampleCloseup.xml"})
        sources.Write(std::string("levels/sample/") + name, ReadText(sample / name));
    test::CManualClock clock;
    core::CTimeSystem time(clock);
    qe::CLevelData data(sources.Providers(), time);
    // If the level does not load, the XML seeds above stand and the two prebuilt ones are left
    // out.
    if (!data.Load(CPathString(u"levels/sample/level.xml")))
        return;
    seeds.Add("level", "sample.dump", data.GetPrebuiltDump());
    // This is a view, so its bytes are copied into the seed while the level data is still alive.
    const misc::CByteView script = data.GetScriptSection();
    seeds.Add("script", "sample.script", Bytes(script.Data(), script.Data() + script.Size()));
}

// Tones in both layouts, the shapes no encoder makes, and pages damaged behind their headers, signed again
// so that they reach the decoder.
void WriteOggSeeds(CSeeds& seeds)
{
    const test::COggWriter mono(1, 22050);
    const Bytes tone = mono.Tone(0.4);
    seeds.Add("ogg", "mono.ogg", tone);
    seeds.Add("ogg", "stereo.ogg", test::COggWriter(2, 44100).Tone(0.25));
    // A Vorbis stream opens with three header packets, and each gets a seed in which it is the
    // damaged one.
    for (int header = 0; header < 3; ++header)
        seeds.Add("ogg", "damaged_header" + std::to_string(header) + ".ogg", mono.DamagedHeader(0.2, header));
    seeds.Add("ogg", "chained.ogg", test::COggWriter::Chain(mono.Tone(0.2), mono.Tone(0.2, 2)));
    seeds.Add("ogg", "foreign_first.ogg", test::COggWriter::WithForeignStreamFirst(mono.Tone(0.2), 7));
    // AppendJunk changes the bytes it is given, so it gets a stream of its own and the tone stays
    // whole for the page edits below.
    Bytes junk = mono.Tone(0.2);
    test::COggWriter::AppendJunk(junk, 300);
    seeds.Add("ogg", "junk_after.ogg", junk);

    // In an Ogg page header the granule position follows the four-byte mark, the version and the
    // flags, which puts it at byte 6.
    constexpr size_t GranuleOffset = 6;
    // Stores the eight bytes lowest first, as Ogg does. The value is made unsigned before the
    // shift, so -1 becomes eight bytes of 0xFF.
    const auto granule = [](Bytes& page, int64_t value)
    {
        for (int i = 0; i < 8; ++i)
            page[GranuleOffset + i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
    };
    // Bytes in the middle of a page's body flipped: the setup header (page 1) or audio (page 2).
    for (const size_t damaged : {size_t{1}, size_t{2}})
    {
        seeds.Add("ogg", "resigned_page" + std::to_string(damaged) + ".ogg",
                  test::COggWriter::EditPages(tone,
                                              [damaged](size_t index, Bytes& page)
                                              {
                                                  if (index != damaged)
                                                      return;
                                                  // Flips eight bytes from the middle on: in a page of
                                                  // 100 bytes, those at 50 to 57. XOR with a value
                                                  // other than zero is sure to change each of them.
                                                  for (size_t at = page.size() / 2; at < page.size() / 2 + 8;
                                                       ++at)
                                                      page[at] ^= 0x5A;
                                              }));
    }
    seeds.Add("ogg", "resigned_granules.ogg",
              test::COggWriter::EditPages(tone,
                                          [&](size_t index, Bytes& page)
                                          {
                                              // Pages 0 and 1 hold the headers and stay as they
                                              // are. On page 2 the position becomes -1, Ogg's sign
                                              // that no packet ends there. Later pages claim
                                              // sample 2^40, far beyond the 8820 samples of 0.4
                                              // seconds at 22050 Hz.
                                              if (index == 2)
                                                  granule(page, -1);
                                              else if (index > 2)
                                                  granule(page, int64_t{1} << 40);
                                          }));
}

// A profile folder as the game writes it: one profile's "profile.json", the game's "saves/settings.xml"
// naming it current, and the player's "settings.xml".
void WriteProfileSeeds(CSeeds& seeds)
{
    const test::CTempDir temp;
    // The settings apply their volumes and cursors through it.
    test::CCallLog calls;
    // Not named again, but it has to outlive the settings in the block below. The call log comes
    // first because the application is prepared with it.
    const game::test::CFakeGameApplication app(game::test::PrepareFakeApplication(calls));
    const stdfs::path userData = temp.Path() / "user";
    const CPathString userFolder(userData.u16string());
    {
        game::CProfileManager manager(userFolder);
        game::CProfile profile(userFolder, game::CProfile::Name(u"Fuzzy"), game::CUid("fuzz0001"));
        // The profile must be on disk before LoadProfiles, so that the manager can find it and
        // make it the current one.
        profile.SaveTo(manager.MakeProfileFolderPath(profile.GetUid()));
        manager.LoadProfiles();
        if (manager.GetProfileCount() > 0)
            manager.SetCurrentProfile(manager.GetProfile(0));
        manager.RecordFullscreen(true);
        game::CUserSettings settings(userFolder);
        settings.SetAll(40, 90, true);
        settings.Save();
        // Saved last, so that the file takes in both the current profile and the fullscreen choice
        // recorded above.
        manager.SaveSettings();
    }
    // The three files are joined in a fixed order. The folder name repeats the uid given to the
    // profile, so the two must change together.
    seeds.Add("profile", "fuzz0001.folder",
              Joined({ReadText(userData / "saves/fuzz0001.prf/profile.json"),
                      ReadText(userData / "saves/settings.xml"), ReadText(userData / "settings.xml")}));
}

} // namespace

// Level saves as the level view writes them: one in play with its goals, bonuses, houses of one id, a
// product that lies and one that expired while the level was away, and one of another version.
void WriteLevelSaveSeeds(CSeeds& seeds)
{
    // Fills a save with common values, lets the optional edit change them, and signs the result. A
    // seed that needs something special thus states just what differs.
    const auto write = [&](const std::string& name, int version,
                           const std::function<void(game::CLevelSavableState&)>& edit = {})
    {
        gamestate::CCrcProtectedState<game::CLevelSavableState> file("level_state");
        // Must be a reference: a copy would take the values below and leave the signed file empty
        // of them.
        game::CLevelSavableState& state = file.GetBaseState();
        state.m_SaveVersion = version;
        state.m_LevelTime = 42;
        // Agrees with the whole seconds above: 42100 ms are 42 seconds and a tenth.
        state.m_LevelTimeMs = 42100;
        state.m_LevelCoins = 180;
        state.m_LevelIsCareful = true;
        game::CBonusesLevelState& bonus = state.m_LevelBonuses.Add();
        bonus.m_BonusId = 5;
        bonus.m_BonusCount = 3000;
        // The indexes leave a gap between 1 and 5, so a goal's place in the list is not its index.
        for (const int index : {0, 1, 5})
        {
            game::CGoalsLevelState& goal = state.m_LevelGoals.Add();
            goal.m_GoalIndex = index;
            goal.m_GoalValue = 120;
        }
        // Two houses share one id and differ by level, the higher one first.
        for (const int level : {3, 1})
        {
            game::CHouseState& house = state.m_LevelHouses.Add();
            house.m_HouseId = vx::IdString("mill");
            house.m_HouseLevel = level;
        }
        // The one number sets both the flag and the time: 0 gives a product without a warning,
        // 100000 one whose warning is long over.
        for (const int warned : {0, 100000})
        {
            game::CProductState& product = state.m_LevelProducts.Add();
            product.m_ProductId = vx::IdString("egg");
            product.m_ProductWarning = warned != 0;
            product.m_ProductWarningTime = warned;
        }
        game::CPetsLevelState& pet = state.m_LevelPets.Add();
        pet.m_PetType = 0;
        game::CEnemyState& enemy = state.m_LevelEnemies.Add();
        enemy.m_EnemyState = 1;
        // An empty function tests as false, and calling it would throw. The edit has to come
        // before signing, or its changes would miss the seed.
        if (edit)
            edit(state);
        seeds.Add("level_save", name, file.SignedText());
    };
    write("in_play.json", game::SAVE_VERSION);
    // Holds the same state as the save before it, so the version is all that differs.
    write("other_version.json", 20140101);
    // The truck and the airplane away, the airplane with an order of two goods, one beyond its boxes.
    write("transport_away.json", game::SAVE_VERSION,
          [](game::CLevelSavableState& state)
          {
              state.m_LevelCar.m_CarUpgrade = 2;
              state.m_LevelCar.m_CarState = 2;
              state.m_LevelCar.m_CarRacing = true;
              state.m_LevelCar.m_CarCost = 75;
              state.m_LevelCar.m_CarProgressMax = 14000;
              // The truck has done 9000 of 14000 and the airplane 6000 of 16000, so both are saved
              // in the middle of a trip.
              state.m_LevelCar.m_CarProgressValue = 9000;
              state.m_LevelPlane.m_PlaneLevel = 2;
              state.m_LevelPlane.m_PlaneState = 3;
              state.m_LevelPlane.m_IsPlaneFlying = true;
              state.m_LevelPlane.m_PlaneProgressMax = 16000;
              state.m_LevelPlane.m_PlaneProgressValue = 6000;
              for (const int count : {3, 500})
              {
                  game::CSaleItemState& item = state.m_LevelPlane.m_PlaneItems.Add();
                  item.m_SaleItemType = 1;
                  item.m_SaleItemCount = count;
                  item.m_SaleItemBoxCapacity = 4;
              }
          });
}

// Level saves with the products and the depot in every saved form: products lying, blinking, falling and
// falling while blinking, one blinking past its end and one of no finite position; a depot of a level out of
// range whose goods repeat a type, come out of type order and hold an empty count.
void WriteProductSaveSeeds(CSeeds& seeds)
{
    gamestate::CCrcProtectedState<game::CLevelSavableState> file("level_state");
    game::CLevelSavableState& state = file.GetBaseState();
    state.m_SaveVersion = game::SAVE_VERSION;
    state.m_LevelTime = 12;
    state.m_LevelTimeMs = 12500;
    const struct
    {
        bool m_Falling;
        bool m_Warning;
        int m_Blinked;
        float m_X;
    } products[] = {{false, false, 0, 600}, {false, true, 200, 700}, {false, true, 900000, 800},
                    {true, false, 0, 900}, {true, true, 100, 1000}, {false, false, 0, NAN}};
    for (const auto& product : products)
    {
        // Falling products go to a list of their own: of the six rows, the fourth and fifth land
        // there and the other four among the lying products.
        game::CProductState& record =
            (product.m_Falling ? state.m_LevelFlyingProducts : state.m_LevelProducts).Add();
        record.m_ProductId = vx::IdString("egg");
        record.m_ProductCenterPos.m_X = product.m_X;
        // A falling product starts at height 300 and ends at 900, where the others lie. Its end
        // has the same x, so the fifth row falls from (1000, 300) straight down to (1000, 900).
        record.m_ProductCenterPos.m_Y = product.m_Falling ? 300.0f : 900.0f;
        record.m_ProductZ = 920.0f;
        record.m_ProductWarning = product.m_Warning;
        record.m_ProductWarningTime = product.m_Blinked;
        record.m_ParachuteDrop = product.m_Falling;
        record.m_ProductFlyEndPos.m_X = product.m_Falling ? product.m_X : 0.0f;
        record.m_ProductFlyEndPos.m_Y = product.m_Falling ? 900.0f : 0.0f;
    }
    state.m_LevelDepot.m_DepotUpgrade = 7;
    // Pairs of type and count: type 2 comes with 3 and later with 5, type 1 with 4 and later with
    // 0. A reader that adds up by type gets 8 and 4.
    for (const auto& [type, count] : {std::pair{2, 3}, std::pair{1, 4}, std::pair{2, 5}, std::pair{1, 0}})
    {
        game::CDepotItemState& item = state.m_LevelDepot.m_DepotItems.Add();
        item.m_DepotItemSize = 1.0f;
        item.m_DepotItemImage = vx::IdString("depot_egg");
        item.m_DepotSaleItem.m_SaleItemType = type;
        item.m_DepotSaleItem.m_SaleItemCount = count;
    }
    seeds.Add("level_save", "products_and_depot.json", file.SignedText());
}

// A level save with its houses at work: ordered, producing, releasing, wrecked, blocked, backstage and one
// beyond the last level.
void WriteHouseSaveSeeds(CSeeds& seeds)
{
    gamestate::CCrcProtectedState<game::CLevelSavableState> file("level_state");
    game::CLevelSavableState& state = file.GetBaseState();
    state.m_SaveVersion = game::SAVE_VERSION;
    state.m_LevelTimeMs = 45000;
    state.m_LevelCoins = 500;
    struct SHouse
    {
        // The rows below are filled by position, so the order of these fields must not change
        // without them.
        int level, state, order, progress, heat, release;
        bool backstage;
    };
    // The second row, for instance, is a house of level 2 in state 5 with order 1, progress 700
    // and heat 12. The last one has level 9, an order of 40000, and progress and heat below zero.
    const SHouse houses[] = {
        {1, 4, 2, 0, 3, 0, false},   {2, 5, 1, 700, 12, 0, false}, {1, 6, 0, 0, 0, 3, false},
        {0, 8, 0, 0, 0, 0, true},    {1, 9, 0, 0, 0, 0, false},    {9, 5, 40000, -5, -1, 0, false},
    };
    for (const SHouse& h : houses)
    {
        game::CHouseState& house = state.m_LevelHouses.Add();
        // All six houses share this id, so a reader can tell them apart by their place and their
        // values alone.
        house.m_HouseId = vx::IdString("mill");
        house.m_HouseLevel = h.level;
        house.m_HouseState = h.state;
        house.m_HouseLastOrder = h.order;
        house.m_HouseProgress = h.progress;
        house.m_HouseHeatValue = h.heat;
        // The one heat number of a row fills both the value and the clicks.
        house.m_HouseHeatClicks = h.heat;
        house.m_HouseLastRelease = h.release;
        house.m_HouseBackstage = h.backstage;
    }
    seeds.Add("level_save", "houses_at_work.json", file.SignedText());
}

// A level save of the meadow and the well: tiles with and without food, one off the meadow, and a well out
// of range.
void WriteMeadowSaveSeeds(CSeeds& seeds)
{
    gamestate::CCrcProtectedState<game::CLevelSavableState> meadow("level_state");
    game::CLevelSavableState& state = meadow.GetBaseState();
    state.m_SaveVersion = game::SAVE_VERSION;
    state.m_LevelTimeMs = 9000;
    state.m_LevelCoins = 40;
    // Pairs of food amount and x, all at the same height. The amounts include zero and one below
    // it, and the tile at x -50 is the one off the meadow.
    for (const auto& [amount, x] : std::vector<std::pair<int, float>>{{28, 600}, {0, 630}, {-3, 640}, {7, -50}, {11, 660}})
    {
        game::CFoodState& tile = state.m_LevelAreaProduce.m_AreaItems.Add();
        tile.m_FoodVal = amount;
        tile.m_FoodCenterPos.m_X = x;
        tile.m_FoodCenterPos.m_Y = 1000.0f;
    }
    state.m_LevelWell.m_WellUpgrade = 9;
    state.m_LevelWell.m_WellVolume = 250.0f;
    state.m_LevelWell.m_WellAutostate = 5;
    seeds.Add("level_save", "meadow_and_well.json", meadow.SignedText());
}

// Runs the writers one after another on one CSeeds. Those that are given the source tree read its
// data files; the others make their seeds from values in the code. A wrong number of arguments
// ends with 2 before anything is written.
int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: fuzz_seed_writer <tests/fuzz/seeds>\n");
        return 2;
    }
    // The seed folder's grandparent is the source tree, whose fixtures feed the package and pack seeds.
    const stdfs::path root = stdfs::absolute(argv[1]);
    CSeeds seeds(root);
    WriteImageSeeds(seeds);
    WritePvrSeeds(seeds);
    WriteResourceSeeds(seeds);
    WriteVideoSeeds(seeds);
    WriteXmlSeeds(seeds);
    // Three steps up: /w/tests/fuzz/seeds gives /w/tests/fuzz, /w/tests and then /w. The argument
    // must come without a slash at its end, as the first step would remove just that slash.
    const stdfs::path source = root.parent_path().parent_path().parent_path();
    WritePackSeeds(seeds, source);
    WriteClipSeeds(seeds, source);
    WriteParticleSeeds(seeds, source);
    WriteGuiSeeds(seeds, source);
    WriteLevelSeeds(seeds, source);
    WriteOggSeeds(seeds);
    WriteProfileSeeds(seeds);
    WriteLevelSaveSeeds(seeds);
    WriteProductSaveSeeds(seeds);
    WriteHouseSaveSeeds(seeds);
    WriteMeadowSaveSeeds(seeds);
    std::printf("%d seeds written to %s\n", seeds.Count(), root.c_str());
    return 0;
}
