/*
 * Checks the reading of PVR texture containers: pixel type mapping, LZO unpacking, header queries
 * and preparation for upload. Most tests build a small container, optionally pack it, and change
 * single header or trailer bytes to see it refused. Header queries accept more than uploads do, so
 * several tests run both on the same bytes. The sizes in the cases follow from the pixel format
 * and block layout.
 */
#include "vx/graphics/PvrContainer.h"
#include "support/HeapWatch.h"
#include "support/PvrWriter.h"
#include "support/TempDir.h"
#include "vx/misc/LittleEndian.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace vx::graphics
{
namespace
{

using Bytes = std::vector<uint8_t>;

// A container of the given type whose data (dataSize bytes after the header) counts up from 0.
Bytes MakePvr(uint32_t type, uint32_t width, uint32_t height, uint32_t dataSize)
{
    Bytes data(dataSize);
    // The bytes run 1, 8, 15 and so on modulo 256, so neighbours differ and a copy shifted by a
    // few bytes is noticed.
    for (uint32_t i = 0; i < dataSize; ++i)
        data[i] = uint8_t(i * 7 + 1);
    return test::WritePvr(0x8000 | type, width, height, data); // flags above the low byte are ignored
}

// Each pair is a container pixel type and its engine format. Two types can share a format, as 2
// and 19 both give 5, and 0 is the answer for a type that is not supported.
TEST(pvrContainer, PixelTypesMapToEngineFormats)
{
    const std::pair<uint32_t, uint32_t> table[] = {{0, 3},   {1, 6},   {2, 5},   {5, 1},   {16, 4},
                                                   {17, 7},  {18, 2},  {19, 5},  {24, 9},  {25, 8},
                                                   {32, 11}, {34, 13}, {36, 15}, {54, 10}, {64, 16}};
    for (const auto& [type, format] : table)
        EXPECT_EQ(MapPvrPixelType(type), format) << type;
    for (const uint32_t refused : {3u, 4u, 6u, 20u, 33u, 35u, 255u})
        EXPECT_EQ(MapPvrPixelType(refused), 0u) << refused;
}

// A block takes 8 bytes and covers 4 × 4 pixels, or 8 × 4 with two bits per pixel. 16 × 4 at four
// bits is 4 by 1 blocks, raised to 4 by 2, so 64 bytes. 8 × 8 at two bits is 1 by 2 blocks, raised
// to 2 by 2, so 32 bytes.
TEST(pvrContainer, PvrtcTopLevelSizeHasAMinimumOfTwoBlocksEachWay)
{
    struct SCase
    {
        uint32_t m_Width, m_Height;
        bool m_TwoBits;
        uint32_t m_Size;
    };
    const SCase cases[] = {
        {16, 4, false, 2 * 4 * 8},  {4, 4, false, 2 * 2 * 8}, {64, 64, false, 16 * 16 * 8},
        {64, 64, true, 16 * 8 * 8}, {8, 8, true, 2 * 2 * 8},  {32, 16, true, 4 * 4 * 8},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(GetPvrtcTopLevelSize(c.m_Width, c.m_Height, c.m_TwoBits), c.m_Size)
            << c.m_Width << "x" << c.m_Height;
}

// The top level takes 512 × 511 = 261,632 bytes. With the 52-byte header, 460 or 461 bytes remain,
// which the mipmap chain has room for, so both sizes are valid containers.
TEST(pvrContainer, SmallContainersUnpackIntoTheStaticBuffer)
{
    // A8 pictures of 512 × 511 whose data fills exactly 262,144 and 262,145 bytes with the header.
    for (const uint32_t size : {kPvrStaticUnpackSize, kPvrStaticUnpackSize + 1})
    {
        const Bytes original = MakePvr(64, 512, 511, size - kPvrHeaderSize);
        SPvrUnpacked unpacked;
        ASSERT_TRUE(UnpackLzo(test::PackLzo(original), unpacked)) << size;
        // The limit itself still fits the static buffer and leaves m_Owned null; one byte more
        // gets an allocation.
        EXPECT_EQ(unpacked.m_Owned != nullptr, size > kPvrStaticUnpackSize) << size;
        if (unpacked.m_Owned)
        {
            EXPECT_EQ(unpacked.m_Data.data(), unpacked.m_Owned.get());
        }
        // Compared inside the loop, before another unpack can reuse the static buffer.
        EXPECT_TRUE(
            std::equal(original.begin(), original.end(), unpacked.m_Data.begin(), unpacked.m_Data.end()));
    }
}

// Each case spoils one thing. The packed form ends in a little-endian 32-bit unpacked size, here
// 52 + 256 = 308. The truncated stream loses its first ten bytes, so that trailer stays intact.
TEST(pvrContainer, DamagedLzoDataIsRefused)
{
    const Bytes packed = test::PackLzo(MakePvr(5, 8, 8, 256));
    Bytes understated = packed;
    misc::WriteLeU32(understated.data() + understated.size() - 4, 100);
    Bytes overstated = packed;
    // States 312 bytes, four more than the stream yields.
    misc::WriteLeU32(overstated.data() + overstated.size() - 4, 52 + 256 + 4);
    Bytes huge = packed;
    misc::WriteLeU32(huge.data() + huge.size() - 4, kPvrMaxUnpackSize + 1);
    Bytes corrupt = packed;
    corrupt[0] = 0xFF;
    corrupt[1] = 0xFF;
    // An 8 × 8 picture cannot have 400 bytes of ARGB 8888 levels.
    Bytes beyondChain = MakePvr(5, 8, 8, 400);

    // The last case unpacks properly and fails on its header: the levels of an 8 × 8 picture take
    // at most 256 + 64 + 16 + 4 = 340 bytes, under the 400 it states.
    const std::pair<const char*, Bytes> cases[] = {
        {"shorter than the trailer", Bytes(packed.begin(), packed.begin() + 7)},
        {"truncated stream", Bytes(packed.begin() + 10, packed.end())},
        {"stated size too small", understated},
        {"stated size beyond the stream's end", overstated},
        {"stated size too large", huge},
        {"corrupt stream", corrupt},
        {"not a container", test::PackLzo(Bytes(300, 7))},
        {"data size beyond the mipmap chain", test::PackLzo(beyondChain)},
    };
    for (const auto& [name, data] : cases)
    {
        SPvrUnpacked unpacked;
        EXPECT_FALSE(UnpackLzo(data, unpacked)) << name;
    }
}

// Noise that LZO1X cannot shorten, so that the stream's own size allows any stated size below.
Bytes NoisyPvr(uint32_t width, uint32_t height)
{
    Bytes container = MakePvr(5, width, height, width * height * 4);
    std::mt19937 random(99);
    // Starts after the header, which has to stay valid. The fixed seed gives the same bytes on
    // every run.
    for (size_t i = kPvrHeaderSize; i < container.size(); ++i)
        container[i] = uint8_t(random());
    return container;
}

// Neither a 12-byte file stating 1 GiB nor a stated size the unpacked header contradicts gets a buffer of
// that size.
TEST(pvrContainer, StatedSizesTheDataDoesNotBackAreRefusedWithinAFewMiB)
{
    // Without the allocation hooks there is no peak to compare, so the test is skipped.
    if (!test::CHeapWatch::IsAvailable())
        GTEST_SKIP() << "heap use is read from the sanitizer runtime's allocation hooks";
    Bytes twelveBytes = {0x11, 0, 0, 0, 0, 0, 0, 0};
    // Written before the four bytes are put in front, so the size ends up in the last four of the
    // twelve.
    misc::WriteLeU32(twelveBytes.data() + 4, kPvrMaxUnpackSize);
    twelveBytes.insert(twelveBytes.begin(), {0x15, 'P', 'V', 'R'});
    Bytes contradicted = test::PackLzo(NoisyPvr(384, 384));
    // States 64 MiB, which a stream this long could yield, so the refusal has to come from the
    // unpacked header, whose top level accounts for only 384 × 384 × 4 = 589,824 bytes.
    misc::WriteLeU32(contradicted.data() + contradicted.size() - 4, 64u << 20);

    const std::pair<const char*, const Bytes*> cases[] = {{"twelve bytes", &twelveBytes},
                                                          {"header of another size", &contradicted}};
    for (const auto& [name, data] : cases)
    {
        // Made anew for each case and after the inputs are built, so that only the allocations of
        // this unpack count.
        const test::CHeapWatch heap;
        SPvrUnpacked unpacked;
        EXPECT_FALSE(UnpackLzo(*data, unpacked)) << name;
        EXPECT_LT(heap.PeakBytes(), test::kFewMiB) << name;
    }
}

// Header and pixels come to 589,876 bytes, well above the static buffer's 262,144.
TEST(pvrContainer, ALargeContainerUnpacksIntoABufferOfItsOwn)
{
    const Bytes original = NoisyPvr(384, 384);
    SPvrUnpacked unpacked;
    ASSERT_TRUE(UnpackLzo(test::PackLzo(original), unpacked));
    ASSERT_NE(unpacked.m_Owned, nullptr);
    EXPECT_TRUE(std::equal(original.begin(), original.end(), unpacked.m_Data.begin(), unpacked.m_Data.end()));
}

// The end of the name chooses the reader, whatever its case and even without a dot, as in "pvr".
// The data must then match: packed bytes under a plain name are refused, and so are plain bytes
// under a packed one.
TEST(pvrContainer, InfoReadsPlainAndCompressedContainers)
{
    const Bytes plain = MakePvr(32, 16, 8, 16 * 8 / 2);
    const Bytes packed = test::PackLzo(plain);
    const std::pair<const char16_t*, const Bytes*> cases[] = {
        {u"a.pvr", &plain}, {u"b.PvrLzo", &packed}, {u"c.lzo", &packed}, {u"pvr", &plain}};
    for (const auto& [name, data] : cases)
    {
        uint32_t width = 0;
        uint32_t height = 0;
        uint32_t format = 0;
        ASSERT_TRUE(GetPvrInfo(name, width, height, format, *data));
        EXPECT_EQ(width, 16u);
        EXPECT_EQ(height, 8u);
        EXPECT_EQ(format, 11u);
    }
    uint32_t ignored = 0;
    EXPECT_FALSE(GetPvrInfo(u"a.pvr", ignored, ignored, ignored, packed));
    EXPECT_FALSE(GetPvrInfo(u"a.lzo", ignored, ignored, ignored, plain));
}

// An empty data block means that the container is read from the path, and a path that cannot be
// opened gives false.
TEST(pvrContainer, InfoReadsTheFileWhenNoDataIsGiven)
{
    const test::CTempDir dir;
    const Bytes packed = test::PackLzo(MakePvr(64, 4, 4, 16));
    std::ofstream(dir.Path() / "a.pvrlzo", std::ios::binary)
        .write(reinterpret_cast<const char*>(packed.data()), std::streamsize(packed.size()));
    const std::string path = (dir.Path() / "a.pvrlzo").string();
    // Widens one char at a time, which is right for ASCII paths.
    const std::u16string widePath(path.begin(), path.end());
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t format = 0;
    ASSERT_TRUE(GetPvrInfo(widePath, width, height, format, {}));
    EXPECT_EQ(format, 16u);
    EXPECT_EQ(width, 4u);
    EXPECT_FALSE(GetPvrInfo(widePath + u".missing", width, height, format, {}));
}

// The good container is 4 × 2 pixels of 4 bytes, 32 in all. Its pixel type is at offset 16, its
// data size at 20 and its tag at 44 to 47. Each case must be refused by all three entry points.
TEST(pvrContainer, DamagedContainersAreRefusedByInfoAndUpload)
{
    const Bytes good = MakePvr(5, 4, 2, 32);
    std::vector<std::pair<std::string, Bytes>> cases;
    for (size_t i = 44; i < 48; ++i)
    {
        Bytes tag = good;
        tag[i] ^= 0x20;
        cases.emplace_back("tag byte " + std::to_string(i), tag);
    }
    Bytes unknownType = good;
    unknownType[16] = 3;
    cases.emplace_back("unknown pixel type", unknownType);
    cases.emplace_back("shorter than the header", Bytes(good.begin(), good.begin() + 51));
    cases.emplace_back("data past the end", Bytes(good.begin(), good.end() - 1));
    Bytes belowTopLevel = good;
    misc::WriteLeU32(belowTopLevel.data() + 20, 31);
    cases.emplace_back("data size below the top level", belowTopLevel);
    // 65536 × 65536 pixels is 2^32, which wraps to 0 in 32 bits, so a narrow size calculation
    // would take this empty block as large enough.
    Bytes hugeSize = MakePvr(5, 0x10000, 0x10000, 0);
    misc::WriteLeU32(hugeSize.data() + 20, 0xFFFFFFFF);
    cases.emplace_back("data size beyond the block", hugeSize);

    for (const auto& [name, data] : cases)
    {
        uint32_t ignored = 0;
        SPvrUpload upload;
        EXPECT_FALSE(ReadPvr(&ignored, &ignored, &ignored, data)) << name;
        EXPECT_FALSE(GetPvrInfo(u"x.pvr", ignored, ignored, ignored, data)) << name;
        EXPECT_FALSE(PreparePvrUpload(data, 4, upload)) << name;
    }
    // Null outputs are allowed. That the unchanged container passes shows that each case above
    // fails through its own change.
    EXPECT_TRUE(ReadPvr(nullptr, nullptr, nullptr, good));
}

// A width of 0 needs no data, so the header query succeeds and reports the 0 as it stands.
TEST(pvrContainer, InfoAcceptsAnEmptyWidth)
{
    uint32_t width = 1;
    uint32_t height = 0;
    uint32_t format = 0;
    ASSERT_TRUE(GetPvrInfo(u"a.pvr", width, height, format, MakePvr(5, 0, 8, 0)));
    EXPECT_EQ(width, 0u);
    EXPECT_EQ(height, 8u);
}

// A DXT1 block is 8 bytes for 4 × 4 pixels: 16 × 8 is 4 by 2 blocks, 64 bytes, then 8 × 4 gives 16
// and 4 × 2 a single block of 8.
TEST(pvrContainer, UploadTakesOnlyTheTopLevel)
{
    // DXT1 16 × 8 with two mip levels after the top level: 64 + 16 + 8 bytes.
    const Bytes container = MakePvr(32, 16, 8, 64 + 16 + 8);
    SPvrUpload upload;
    ASSERT_TRUE(PreparePvrUpload(container, 16, upload));
    EXPECT_EQ(upload.m_Format, 11u);
    EXPECT_EQ(upload.m_Width, 16u);
    EXPECT_EQ(upload.m_Height, 8u);
    // The pixels are a view into the container and not a copy, so the container must outlive the
    // upload.
    EXPECT_EQ(upload.m_Pixels.data(), container.data() + kPvrHeaderSize);
    EXPECT_EQ(upload.m_Pixels.size(), 64u);
}

// The second argument is the surface's width, which must equal the 16 in the header.
TEST(pvrContainer, UploadRefusesAWidthOtherThanTheSurfaces)
{
    SPvrUpload upload;
    EXPECT_FALSE(PreparePvrUpload(MakePvr(32, 16, 8, 64), 32, upload));
}

// The header query accepts these formats and still checks their size, so 63 bytes fail where 64
// pass. Only the upload turns them down, although width and data size are right.
TEST(pvrContainer, PvrtcAndEtcAreRefusedAtUploadWithoutReading)
{
    // PVRTC4 16 × 4 holds exactly its 64 top-level bytes.
    const std::pair<uint32_t, Bytes> cases[] = {{16, MakePvr(25, 16, 4, 64)},
                                                {16, MakePvr(24, 16, 4, GetPvrtcTopLevelSize(16, 4, true))},
                                                {4, MakePvr(54, 4, 4, 8)}};
    for (const auto& [width, container] : cases)
    {
        uint32_t format = 0;
        EXPECT_TRUE(ReadPvr(nullptr, nullptr, &format, container));
        SPvrUpload upload;
        EXPECT_FALSE(PreparePvrUpload(container, width, upload)) << format;
    }
    uint32_t ignored = 0;
    EXPECT_FALSE(ReadPvr(&ignored, &ignored, &ignored, MakePvr(25, 16, 4, 63)));
}

TEST(pvrContainer, RgbaOrdersArriveAsBgra8)
{
    struct SCase
    {
        uint32_t m_Type;
        Bytes m_Stored;
        Bytes m_Bgra;
    };
    // Narrow channels are widened by repeating their top bits: 4-bit 1 becomes 0x11, and 5-bit 16
    // becomes 0x84. The bytes 0x21, 0xF8 are the word 0xF821, binary 11111 00000 10000 1. A single
    // alpha bit gives 0 or 255.
    const SCase cases[] = {
        {18, {0x11, 0x22, 0x33, 0x44}, {0x33, 0x22, 0x11, 0x44}},
        // RGBA 4444 0x1234 little-endian: red 1, green 2, blue 3, alpha 4.
        {16, {0x34, 0x12}, {0x33, 0x22, 0x11, 0x44}},
        // RGBA 5551: red 31, green 0, blue 16, alpha 1.
        {17, {0x21, 0xF8}, {0x84, 0x00, 0xFF, 0xFF}},
    };
    for (const SCase& c : cases)
    {
        Bytes container = MakePvr(c.m_Type, 1, 1, uint32_t(c.m_Stored.size()));
        // Replaces the counting bytes with the one stored pixel.
        std::copy(c.m_Stored.begin(), c.m_Stored.end(), container.begin() + kPvrHeaderSize);
        SPvrUpload upload;
        ASSERT_TRUE(PreparePvrUpload(container, 1, upload)) << c.m_Type;
        EXPECT_EQ(upload.m_Format, 1u);
        EXPECT_EQ(Bytes(upload.m_Pixels.begin(), upload.m_Pixels.end()), c.m_Bgra) << c.m_Type;
    }
}

// No channel needs to move for this type, so m_Converted stays empty and the pixels are the
// container's own bytes.
TEST(pvrContainer, BgraTypesUploadAsStored)
{
    const Bytes container = MakePvr(0, 2, 2, 8);
    SPvrUpload upload;
    ASSERT_TRUE(PreparePvrUpload(container, 2, upload));
    EXPECT_EQ(upload.m_Format, 3u);
    EXPECT_TRUE(upload.m_Converted.empty());
    EXPECT_TRUE(
        std::equal(upload.m_Pixels.begin(), upload.m_Pixels.end(), container.begin() + kPvrHeaderSize));
}

} // namespace
} // namespace vx::graphics
