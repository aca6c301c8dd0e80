/*
 * Writes masks of opaque and transparent pixels into one binary block, then validates it and looks
 * pixels up in it. A block is a header, a table of entries sorted by id, and run-length data that
 * entries refer to by offset and size. Validate comes before a reader is built on bytes that may
 * be damaged, Find turns an id into an entry index, and HitTest takes that index. The tests also
 * patch single bytes, so they depend on the exact positions of the fields.
 */
#include "vx/res/AlphaBindump.h"
#include "support/AlphaMaskFixtures.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstring>

namespace vx::res
{
namespace
{

using Bytes = std::vector<uint8_t>;
using test::MakeMask;
using test::WriteBindump;

// The block copied into a read-only mapping: any write into it crashes the test.
class CReadOnlyBlock
{
public:
    // The copy has to be made while the pages are still writable, and only then is the protection
    // lowered. The bytes must not be empty, since mmap refuses a length of zero.
    explicit CReadOnlyBlock(const Bytes& bytes) : m_Size(bytes.size())
    {
        m_Data = mmap(nullptr, m_Size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        std::memcpy(m_Data, bytes.data(), m_Size);
        mprotect(m_Data, m_Size, PROT_READ);
    }
    ~CReadOnlyBlock() { munmap(m_Data, m_Size); }
    std::span<const uint8_t> Span() const { return {static_cast<const uint8_t*>(m_Data), m_Size}; }

private:
    void* m_Data = nullptr;
    size_t m_Size = 0;
};

// Returns what validation wrote to stderr, and the verdict through valid. Capturing starts just
// before the call and ends right after it, so the text holds no other output.
std::string CaptureValidation(const Bytes& block, bool& valid)
{
    testing::internal::CaptureStderr();
    valid = CAlphaBindump::Validate(block);
    return testing::internal::GetCapturedStderr();
}

TEST(alphamasksBindump, HitTestsMatchTheMaskOfEveryPixel)
{
    const std::vector<SAlphaMask> masks = {
        MakeMask("checker", 7, 5, [](uint32_t x, uint32_t y) { return uint8_t((x + y) % 2); }),
        MakeMask("opaque", 3, 3, [](uint32_t, uint32_t) { return uint8_t(1); }),
        MakeMask("clear", 4, 2, [](uint32_t, uint32_t) { return uint8_t(0); }),
        MakeMask("disc", 40, 30,
                 [](uint32_t x, uint32_t y)
                 { return uint8_t((x - 20.0) * (x - 20.0) + (y - 15.0) * (y - 15.0) < 140); }),
    };
    Bytes bytes = WriteBindump(masks);
    // Stored hashes wiped: a lookup that stored a hash into the block would crash on the read-only page.
    for (uint32_t i = 0; i < masks.size(); ++i)
    {
        // The id record at the start of an entry has its length at byte 0, its capacity at 2 and
        // its two-byte hash at 4. With the hash zeroed, Find must still reach the right entry.
        uint8_t* hash = &bytes[CAlphaBindump::kHeaderSize + CAlphaBindump::kEntrySize * i + 4];
        hash[0] = hash[1] = 0;
    }
    const CReadOnlyBlock block(bytes);
    ASSERT_TRUE(CAlphaBindump::Validate(block.Span()));
    const CAlphaBindump bindump(block.Span());
    ASSERT_EQ(bindump.GetEntryCount(), masks.size());
    for (const SAlphaMask& mask : masks)
    {
        const int entry = bindump.Find(mask.m_Id);
        ASSERT_GE(entry, 0) << mask.m_Id.CStr();
        for (uint32_t y = 0; y < mask.m_Height; ++y)
            for (uint32_t x = 0; x < mask.m_Width; ++x)
                ASSERT_EQ(bindump.HitTest(entry, x, y),
                          mask.m_Opaque[y * mask.m_Width + x] ? AlphaHitOpaque : AlphaHitTransparent)
                    << mask.m_Id.CStr() << " " << x << "," << y;
    }
    // An unknown id and an empty one both give -1, so callers must check the index before passing
    // it to HitTest.
    EXPECT_EQ(bindump.Find("absent"), -1);
    EXPECT_EQ(bindump.Find(""), -1);
}

TEST(alphamasksBindump, EntriesAreSortedAndUniformOnesStoreNoRuns)
{
    const Bytes bytes = WriteBindump({MakeMask("b", 2, 2, [](uint32_t, uint32_t) { return uint8_t(1); }),
                                      MakeMask("a", 2, 2, [](uint32_t x, uint32_t) { return uint8_t(x); })});
    const CAlphaBindump bindump(bytes);
    EXPECT_EQ(bindump.Find("a"), 0);
    EXPECT_EQ(bindump.Find("b"), 1);
    // Sorting puts "b" second, hence the step over one entry. Its run offset and run size, four
    // bytes at 100 and four at 104, are both zero.
    const uint8_t* uniform = bytes.data() + CAlphaBindump::kHeaderSize + CAlphaBindump::kEntrySize;
    EXPECT_EQ(std::vector<uint8_t>(uniform + 100, uniform + 112),
              (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0}));
    // Far outside the 2 x 2 mask, yet opaque: a uniform entry answers without looking at the
    // coordinates.
    EXPECT_EQ(bindump.HitTest(1, 1000, 1000), AlphaHitOpaque);
}

TEST(alphamasksBindump, LongStretchesSplitIntoRunsOfAtMost32767)
{
    // 11 × 9091 = 100,001 pixels: 100,000 opaque, then one transparent.
    const Bytes bytes = WriteBindump(
        {MakeMask("long", 11, 9091, [](uint32_t x, uint32_t y) { return uint8_t(x + y * 11 < 100000); })});
    const uint8_t* entry = bytes.data() + CAlphaBindump::kHeaderSize;
    uint32_t offset = 0;
    uint32_t size = 0;
    std::memcpy(&offset, entry + 100, 4);
    std::memcpy(&size, entry + 104, 4);
    ASSERT_EQ(size, 10u);
    std::vector<uint16_t> runs(5);
    std::memcpy(runs.data(), bytes.data() + offset, 10);
    // In a run the top bit means opaque and the other 15 bits are the length. The 100,000 opaque
    // pixels become three runs of 32,767, or 98,301, and one of 1,699; the last word is a single
    // transparent pixel. Runs carry on across row ends.
    EXPECT_EQ(runs, (std::vector<uint16_t>{0xFFFF, 0xFFFF, 0xFFFF, 0x8000 | 1699, 1}));

    const CAlphaBindump bindump(bytes);
    // Pixel 99,999 is column 9 of row 9090 and the last opaque one; its right neighbour is the
    // transparent one.
    EXPECT_EQ(bindump.HitTest(0, 99999 % 11, 99999 / 11), AlphaHitOpaque);
    EXPECT_EQ(bindump.HitTest(0, 100000 % 11, 100000 / 11), AlphaHitTransparent);
    EXPECT_EQ(bindump.HitTest(0, 0, 20000), AlphaHitTransparent); // past the last run
}

TEST(alphamasksBindump, AnotherRevisionIsRefusedNamingBoth)
{
    Bytes bytes = WriteBindump({});
    // Byte 3 of the header holds the revision, which the message must repeat.
    bytes[3] = 3;
    bool valid = true;
    const std::string log = CaptureValidation(bytes, valid);
    EXPECT_FALSE(valid);
    EXPECT_NE(log.find("Textures alpha bindump is corrupted or has another version. Current revision: 2, "
                       "bindump's revision3"),
              std::string::npos)
        << log;
}

TEST(alphamasksBindump, DamagedBindumpsAreRefused)
{
    const Bytes good = WriteBindump(
        {MakeMask("checker", 4, 4, [](uint32_t x, uint32_t y) { return uint8_t((x + y) % 2); })});
    const size_t entry = CAlphaBindump::kHeaderSize;
    // Copies the good block and overwrites a few bytes at the offset, so a case differs from a
    // valid block in one field.
    auto patched = [&](size_t offset, std::initializer_list<uint8_t> values)
    {
        Bytes bytes = good;
        std::copy(values.begin(), values.end(), bytes.begin() + offset);
        return bytes;
    };
    const std::pair<const char*, Bytes> cases[] = {
        {"shorter than the header", Bytes(good.begin(), good.begin() + 7)},
        {"entry table past the end", patched(4, {2, 0, 0, 0})},
        {"entry count wrapping 32 bits", patched(4, {0x4A, 0x92, 0x24, 0x09})},
        {"run data past the end", patched(entry + 104, {0xFF, 0, 0, 0})},
        {"run offset past the end", patched(entry + 100, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"id of 88 characters", patched(entry, {88, 0})},
        {"id capacity not 88", patched(entry + 2, {87, 0})},
    };
    for (const auto& [name, bytes] : cases)
    {
        bool valid = true;
        const std::string log = CaptureValidation(bytes, valid);
        EXPECT_FALSE(valid) << name;
        // The revision is intact in these cases, and the refusal still uses the same message,
        // naming 2 twice.
        EXPECT_NE(log.find("Current revision: 2, bindump's revision2"), std::string::npos)
            << name << ": " << log;
    }
}

TEST(alphamasksBindump, WriterRefusesMasksItCannotStore)
{
    Bytes out;
    EXPECT_FALSE(
        WriteAlphaBindump({MakeMask("wide", 65536, 1, [](uint32_t, uint32_t) { return uint8_t(1); })}, out));
    SAlphaMask wrongCount = MakeMask("short", 2, 2, [](uint32_t, uint32_t) { return uint8_t(1); });
    // Leaves three pixels for a 2 x 2 mask.
    wrongCount.m_Opaque.pop_back();
    EXPECT_FALSE(WriteAlphaBindump({wrongCount}, out));
}

} // namespace
} // namespace vx::res
