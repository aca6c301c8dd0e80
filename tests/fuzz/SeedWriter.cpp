// Writes the fuzz targets' seeds with the writers the tests use: fuzz_seed_writer <root> fills
// <root>/<target>/ (tests/fuzz/seeds). Small on purpose: the fuzzer grows its own corpus from them.
#include "support/AlphaMaskFixtures.h"
#include "support/FactoryTestSupport.h"
#include "support/ImageWriters.h"
#include "support/PvrWriter.h"
#include "support/ReplayWriter.h"
#include "support/TempDir.h"
#include "support/TestFont.h"
#include "support/TestVideo.h"

#include "vx/graphics/FontBlock.h"
#include "vx/misc/XmlWriter.h"
#include "vx/res/PackedStringTable.h"
#include "vx/res/StringTable.h"
#include "vx/res/StringsContainer.h"
#include "vxpack/PackWriter.h"
#include "vxpkg/PackageBuilder.h"

#include <gif_lib.h>
#include <openjpeg.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

using namespace vx;
using test::Bytes;
namespace stdfs = std::filesystem;

class CSeeds
{
public:
    explicit CSeeds(stdfs::path root) : m_Root(std::move(root)) {}

    void Add(const std::string& target, const std::string& name, const Bytes& bytes)
    {
        const stdfs::path folder = m_Root / target;
        stdfs::create_directories(folder);
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        ++m_Count;
    }
    void Add(const std::string& target, const std::string& name, const std::string& text)
    {
        Add(target, name, Bytes(text.begin(), text.end()));
    }

    int Count() const { return m_Count; }

private:
    stdfs::path m_Root;
    int m_Count = 0;
};

Bytes ReadFile(const stdfs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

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
        misc::CXmlWriter::CElement settings(root, "settings");
        settings.WriteAttribute("debug", "3");
        settings.WriteAttribute("version", "4000000000");
        settings.WriteAttribute("ratio", "-1.5e3");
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
    root.Close();
    return Text(writer);
}

std::string StringsXml(const char* hello, const char* welcome)
{
    return test::XmlText(std::string("<Strings>\n  <string id=\"1\">") + hello +
                         "</string>\n  <string id=\"9001\">" + welcome +
                         "</string>\n  <string id=\"-1\">none</string>\n</Strings>\n");
}

Bytes PackedTable(const std::string& xml)
{
    res::CStringTable table;
    res::ParseStringTable(table, xml.data(), xml.size(), false);
    return res::WritePackedStringTable(table);
}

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
        for (uint8_t& index : picture.m_Rows)
            index %= 4;
        picture.m_Palette = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
        picture.m_Transparency = {0, 255, 128, 255};
    }
    return test::WritePng(picture);
}

void WriteImageSeeds(CSeeds& seeds)
{
    seeds.Add("png", "rgba.png", Png(4, 3, PNG_COLOR_TYPE_RGBA));
    seeds.Add("png", "palette_interlaced.png", Png(5, 5, PNG_COLOR_TYPE_PALETTE, true));

    test::SJpegPicture jpeg;
    jpeg.m_Width = 8;
    jpeg.m_Height = 8;
    jpeg.m_Pixels = test::MakePattern(8, 8, 3);
    seeds.Add("jpeg", "rgb.jpg", test::WriteJpeg(jpeg));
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
    bmp.m_Rows = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    seeds.Add("bmp", "bgr24.bmp", test::WriteBmp(bmp));
    bmp.m_BitsPerPixel = 8;
    bmp.m_Height = -2;
    bmp.m_Palette = {0, 0, 0, 0, 255, 255, 255, 0};
    bmp.m_Rows = {0, 1, 0, 0, 1, 0, 0, 0};
    seeds.Add("bmp", "palette_top_down.bmp", test::WriteBmp(bmp));
    bmp.m_BitsPerPixel = 32;
    bmp.m_Height = 1;
    bmp.m_HeaderSize = 108;
    bmp.m_Compression = 3; // bit fields
    bmp.m_Palette.clear();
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
    seeds.Add("pvr", "rgb565.pvr", test::WritePvr(19, 4, 2, Bytes(pixels.begin(), pixels.begin() + 16)));
    seeds.Add("pvr_lzo", "bgra8.pvrlzo", test::PackLzo(bgra));
}

void WriteResourceSeeds(CSeeds& seeds)
{
    const std::string english = StringsXml("Hello", "Welcome to the meadow!");
    const std::string german = StringsXml("Hallo", "Willkommen auf der Wiese! \xC3\xA4\xC3\xB6\xC3\xBC");
    seeds.Add("string_table", "en.xml", english);
    seeds.Add("string_table", "de.xml", german);
    seeds.Add("packed_string_table", "en.bin", PackedTable(english));
    seeds.Add("strings_container", "en_de.bin",
              res::CStringsContainer::Write(
                  {{IdString("en"), PackedTable(english)}, {IdString("de"), PackedTable(german)}}));

    seeds.Add("font_block", "test_font.fnt",
              graphics::BuildFontBlock(test::TestFontGeometry(), test::TestFontSurfaceSize,
                                       test::TestFontSurfaceSize));

    seeds.Add(
        "alpha_bindump", "masks.bin",
        test::WriteBindump(
            {test::MakeMask("ring", 5, 4, [](uint32_t x, uint32_t y) { return uint8_t((x + y) % 3 == 0); }),
             test::MakeMask("solid", 2, 2, [](uint32_t, uint32_t) { return uint8_t(1); })}));

    test::CReplayWriter replay;
    replay.Pointer(0, 2, 0, {10, 20}).Pointer(16, 0, 0, {10, 20}, 2).Pointer(32, 4, -3, {11, 21});
    replay.Key(48, 5, 10012, 0x1C0001).Key(50, 7, 'a', 0).Key(64, 6, 10012, 0xC01C0001);
    seeds.Add("replay", "replay", replay.Bytes());
    seeds.Add("replay", "replay_cut",
              test::CReplayWriter().Pointer(0, 2, 0, {1, 2}).AnnounceCount(9).CutTo(20).Bytes());

    seeds.Add("utf8", "text.txt",
              std::string("Gr\xC3\xBC\xC3\x9F"
                          "e \xE2\x82\xAC 1 \xF0\x9D\x84\x9E"));
    static constexpr char s_Malformed[] = "a\xC3(\xE2\x82\xED\xA0\x80\xF4\x90\x80\x80\xFF\0z";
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
    seeds.Add("settings", "game.xml", settings);
    seeds.Add("xml_reader", "game.xml", settings);
    seeds.Add(
        "xml_reader", "text_and_comments.xml",
        test::XmlText("<a x='1' y=\"&lt;&amp;&#65;&#x42;\">\n<!-- note -->\n<b>t&gt;ext</b><c/>\n</a>\n"));
}

// A package of one small asset of most kinds, built from a manifest like the game's.
Bytes AssetsPackage(const stdfs::path& folder)
{
    const auto write = [&](const std::string& name, const std::string& text)
    {
        stdfs::create_directories((folder / name).parent_path());
        std::ofstream(folder / name, std::ios::binary) << text;
    };
    const Bytes sheet = Png(8, 4, PNG_COLOR_TYPE_RGBA);
    write("images/sheet.png", std::string(sheet.begin(), sheet.end()));
    write("images/walk.xml", "<?xml version=\"1.0\"?>\n<AnimationData><frames width=\"4\" height=\"4\">"
                             "<frame x=\"0\"/><frame x=\"4\"/></frames><sequence type=\"loop\">"
                             "<frame delay=\"5\"/><frame delay=\"5\"/></sequence></AnimationData>");
    test::SPngPicture glyphPicture; // the test font's sheet, one flat grey that packs small
    glyphPicture.m_Width = glyphPicture.m_Height = test::TestFontSurfaceSize;
    glyphPicture.m_ColorType = PNG_COLOR_TYPE_GRAY;
    glyphPicture.m_Rows.assign(size_t{test::TestFontSurfaceSize} * test::TestFontSurfaceSize, 200);
    const Bytes glyphs = test::WritePng(glyphPicture);
    write("fonts/glyphs.png", std::string(glyphs.begin(), glyphs.end()));
    write("fonts/test_geometry.xml", test::TestFontGeometry());
    write("strings/strings#en.xml", StringsXml("Hello", "Welcome"));
    write("strings/strings#de.xml", StringsXml("Hallo", "Willkommen"));
    write("masks.xml", test::XmlText("<Alphamasks><res id=\"sheet\"/><res id=\"corner\"/></Alphamasks>"));
    write("config.txt", "plain file");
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
    if (!builder.Build(folder / "manifest.xml", folder / "fuzz.pkg"))
    {
        std::fprintf(stderr, "fuzz_package: %s\n", builder.GetError().c_str());
        return {};
    }
    return ReadFile(folder / "fuzz.pkg");
}

void WritePackSeeds(CSeeds& seeds, const stdfs::path& source)
{
    const test::CTempDir temp;
    tools::CPackageBuilder builder;
    if (builder.Build(source / "tests/fixtures/res/basic/manifest.xml", temp.Path() / "basic.pkg"))
        seeds.Add("package", "basic.pkg", ReadFile(temp.Path() / "basic.pkg"));
    seeds.Add("package", "assets.pkg", AssetsPackage(temp.Path() / "assets"));

    tools::CPackWriter pack;
    if (pack.Build(source / "tests/data/packsrc", temp.Path() / "game.pack"))
        seeds.Add("game_pack", "packsrc.pack", ReadFile(temp.Path() / "game.pack"));
}

} // namespace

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
    WritePackSeeds(seeds, root.parent_path().parent_path().parent_path());
    std::printf("%d seeds written to %s\n", seeds.Count(), root.c_str());
    return 0;
}
