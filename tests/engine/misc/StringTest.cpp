/*
 * Exercises a fixed-capacity string that stores its length, capacity, a cached 16-bit hash and its
 * text in one flat record. Most tests build a string, act on it and look at the text, while
 * StoredHash peeks at the raw bytes to see whether the cache is filled. A cached hash of 0 means
 * not computed yet, so hashing fills it and changing the text sets it back to 0. The record tests
 * depend on the same byte layout, and the tests on too long text capture the log, as cutting is
 * reported there.
 */
#include "vx/misc/String.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

namespace
{
using vx::IdString;
using WideString = vx::String<char16_t, 124>;

// The hash field as a file would see it (bytes 4 and 5 of the record).
template <typename S> uint16_t StoredHash(const S& text)
{
    // The bytes are copied out because calling Hash would fill the very field being inspected. The
    // low byte comes first, so 0x93 then 0xB1 reads as 0xB193.
    uint8_t bytes[sizeof(S)];
    std::memcpy(bytes, &text, sizeof(S));
    return static_cast<uint16_t>(bytes[4] | bytes[5] << 8);
}

struct HashCase
{
    const char* text;
    uint16_t hash;
};

TEST(IdStringTest, HashOfNarrowTexts)
{
    const HashCase cases[] = {
        {"abc", 0xB193}, {"", 1}, {"a", 0x0061}, {"AA`_", 1}, // the sum comes out as 0, which is stored as 1
    };
    for (const HashCase& c : cases)
        EXPECT_EQ(IdString(c.text).Hash(), c.hash) << c.text;
}

TEST(IdStringTest, HashOfWideText)
{
    EXPECT_EQ(WideString(u"abc").Hash(), 0x40AC);
}

TEST(IdStringTest, HashOfOddByteCountPairsTheLastByteWithZero)
{
    // The length of 1 leaves out the 'b', so the result equals the hash of "a" in the table above.
    EXPECT_EQ(IdString::ComputeHash("ab", 1), 0x0061);
}

TEST(IdStringTest, EqualityComparesLengthHashAndText)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"", "", true},        {"abc", "abc", true},    {"ab", "abc", false},
        {"abc", "abd", false}, {"AA`_", "AAa_", false}, // same length and hash, different text
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(IdString(c.a).Equals(IdString(c.b)), c.equal) << c.a << " / " << c.b;
        // The operator has to agree with Equals in every row. In the last row both hashes are 1,
        // so only the comparison of the text can tell the two apart.
        EXPECT_EQ(IdString(c.a) == IdString(c.b), c.equal) << c.a << " / " << c.b;
    }
}

TEST(IdStringTest, ComparingStoresTheMissingHashes)
{
    const IdString a("");
    const IdString b("");
    EXPECT_EQ(StoredHash(a), 0);

    // Both strings are const, so the hash is a cache that a const call may fill. The empty text
    // hashes to 1 and not 0, otherwise it would look uncomputed forever.
    EXPECT_TRUE(a.Equals(b));
    EXPECT_EQ(StoredHash(a), 1);
    EXPECT_EQ(StoredHash(b), 1);
}

TEST(IdStringTest, CopyKeepsTheCachedHashAndNewTextResetsIt)
{
    IdString original("settings");
    original.Hash();

    IdString copy(original);
    // StoredHash is read before anything hashes the copy, so the value can only have come over
    // with the copying.
    EXPECT_EQ(StoredHash(copy), original.Hash());

    copy = "other";
    EXPECT_EQ(StoredHash(copy), 0);
    EXPECT_EQ(copy.Text(), "other");
}

TEST(IdStringTest, DefaultIsEmptyWithCapacityAndNoHash)
{
    const IdString empty;
    // Bytes 0 and 1 hold the length, 2 and 3 the capacity, 4 and 5 the hash, each with the low
    // byte first. The text starts at byte 8.
    uint8_t bytes[IdString::RecordSize];
    std::memcpy(bytes, &empty, sizeof(bytes));

    EXPECT_EQ(bytes[0] | bytes[1] << 8, 0);
    EXPECT_EQ(bytes[2] | bytes[3] << 8, 88);
    EXPECT_EQ(StoredHash(empty), 0);
    EXPECT_STREQ(empty.CStr(), "");
    EXPECT_EQ(IdString::StringLen, 88u);
}

TEST(IdStringTest, CompareOrdersByUnsignedBytes)
{
    struct Case
    {
        const char* a;
        const char* b;
        int order;
    };
    const Case cases[] = {
        {"B", "a", -1},    {"a", "B", 1},        {"abc", "abc", 0},
        {"ab", "abc", -1}, {"\xC3\xA9", "z", 1}, {"", "a", -1},
    };
    for (const Case& c : cases)
    {
        // The result must be exactly -1, 0 or 1 and not just have the right sign. The byte 0xC3
        // counts as 195 and sorts after 'z' (122); read as a signed char it would be -61 and sort
        // before it.
        EXPECT_EQ(IdString::Compare(IdString(c.a), IdString(c.b)), c.order) << c.a << " / " << c.b;
        EXPECT_EQ(IdString(c.a).CompareText(c.b), c.order) << c.a << " / " << c.b;
    }
}

TEST(IdStringTest, WideCompareTextOrdersByUnsignedUnits)
{
    // 0xFF01 is 65281 as an unsigned unit. As a signed 16-bit value it would be -255 and sort
    // before 'a'.
    EXPECT_EQ(WideString(u"\xFF01").CompareText(u"a"), 1);
    EXPECT_EQ(WideString(u"A").CompareText(u"a"), -1);
}

TEST(IdStringTest, OrderedMapIsOrderedByTextNotHash)
{
    // StringLess is named explicitly so that iteration follows the text: 'B' is 0x42, 'a' is 0x61
    // and the last key starts with 0xC3.
    const std::map<IdString, int, vx::StringLess> map = {{"a", 1}, {"\xC3\xA9", 2}, {"B", 3}, {"ab", 4}};

    std::vector<std::string> order;
    for (const auto& [key, value] : map)
        order.emplace_back(key.CStr());
    EXPECT_EQ(order, (std::vector<std::string>{"B", "a", "ab", "\xC3\xA9"}));
}

TEST(IdStringTest, HashedSetFindsEqualIds)
{
    const std::unordered_set<IdString> set = {"Image", "Sound"};
    EXPECT_EQ(set.count("Sound"), 1u);
    EXPECT_EQ(set.count("Font"), 0u);
}

TEST(IdStringTest, RecordWrittenToBytesReadsBackIdentical)
{
    const IdString original("main_package");
    // Both arrays start zeroed, so comparing them whole does not depend on bytes that WriteRecord
    // might leave alone.
    std::array<uint8_t, IdString::RecordSize> bytes{};
    original.WriteRecord(bytes.data());

    IdString read;
    ASSERT_TRUE(read.ReadRecord(bytes.data(), bytes.size()));

    std::array<uint8_t, IdString::RecordSize> again{};
    read.WriteRecord(again.data());
    EXPECT_EQ(again, bytes);
    EXPECT_EQ(read, original);
    // Nothing had asked the original for its hash before it was written, so WriteRecord has to
    // fill in a missing hash itself.
    EXPECT_EQ(bytes[4] | bytes[5] << 8, original.Hash());
}

TEST(IdStringTest, ReadRecordRefusesMalformedRecords)
{
    std::array<uint8_t, IdString::RecordSize> good{};
    IdString("id").WriteRecord(good.data());

    struct Case
    {
        const char* what;
        size_t offset;
        uint8_t value;
    };
    // Each row spoils one byte of a good record. A size of 88 is refused because the terminator
    // needs one of the 88 places, and byte 8 + 2 is the one right after "id".
    const Case cases[] = {
        {"capacity other than 88", 2, 87},
        {"size past the capacity", 0, 88},
        {"no terminator after the text", 8 + 2, 'x'},
    };
    for (const Case& c : cases)
    {
        auto bytes = good;
        bytes[c.offset] = c.value;
        IdString read("kept");
        EXPECT_FALSE(read.ReadRecord(bytes.data(), bytes.size())) << c.what;
        // A refused record leaves the target as it was, so a caller can go on using the old text.
        EXPECT_EQ(read.Text(), "kept") << c.what;
    }

    IdString read;
    EXPECT_FALSE(read.ReadRecord(good.data(), good.size() - 1));
}

TEST(IdStringTest, ReadRecordRecomputesAWrongStoredHash)
{
    std::array<uint8_t, IdString::RecordSize> bytes{};
    IdString("abc").WriteRecord(bytes.data());
    // The stored hash now reads 0x3412, while "abc" hashes to 0xB193. Keeping the wrong value
    // would make the string unequal to the same text built in memory, since equality looks at the
    // hash too.
    bytes[4] = 0x12;
    bytes[5] = 0x34;

    IdString read;
    ASSERT_TRUE(read.ReadRecord(bytes.data(), bytes.size()));
    EXPECT_EQ(read.Hash(), 0xB193);
    EXPECT_EQ(read, IdString("abc"));
}

TEST(IdStringTest, TooLongTextIsCutAndLoggedOnce)
{
    const std::string text(100, 'x');
    const vx::test::CLogCapture log;

    const IdString id(text.c_str());

    // The capacity of 88 includes the terminator, so 87 characters stay. The log line quotes all
    // 100.
    EXPECT_EQ(id.Text(), std::string(87, 'x'));
    EXPECT_EQ(
        log.Count("core", vx::misc::LogError, "String length '" + text + "' is too long, must be 88 chars"),
        1u);
}

TEST(IdStringTest, TextThatFitsExactlyIsNotLogged)
{
    const std::string text(87, 'y');
    const vx::test::CLogCapture log;

    const IdString id(text.c_str());

    EXPECT_EQ(id.Length(), 87u);
    EXPECT_EQ(log.CountContaining("is too long"), 0u);
}

TEST(IdStringTest, AppendPastTheCapacityIsCutAndLoggedWithTheWholeText)
{
    const IdString head(std::string(80, 'a'));
    const vx::test::CLogCapture log;

    const IdString joined = head + "0123456789";

    // 80 characters from the head leave room for 7 more, which drops "789".
    EXPECT_EQ(joined.Text(), std::string(80, 'a') + "0123456");
    EXPECT_EQ(
        log.Count("core", vx::misc::LogError,
                  "String length '" + std::string(80, 'a') + "0123456789' is too long, must be 88 chars"),
        1u);
}

TEST(IdStringTest, WideTooLongTextIsLoggedAsUtf8)
{
    // Five units in a capacity of 4 leave three. Each is one unit wide but two bytes in the UTF-8
    // log line.
    const std::u16string text(5, u'\x00E9');
    const vx::test::CLogCapture log;

    const vx::String<char16_t, 4> name(text.c_str());

    EXPECT_EQ(name.Text(), std::u16string(3, u'\x00E9'));
    EXPECT_EQ(
        log.Count("core", vx::misc::LogError,
                  "String length '\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9' is too long, must be 4 chars"),
        1u);
}

TEST(IdStringTest, WideCutKeepsSurrogatePairsWhole)
{
    const std::u16string pair = u"\U0001F33E";
    const vx::test::CLogCapture log;

    // Three units fit. In the first text the third is the first half of the pair, so it is dropped
    // too and two units stay. In the second text the pair ends exactly at the limit and is kept.
    const vx::String<char16_t, 4> cutInPair((u"ab" + pair).c_str());
    const vx::String<char16_t, 4> cutAfterPair((u"a" + pair + u"b").c_str());

    EXPECT_EQ(cutInPair.Text(), u"ab");
    EXPECT_EQ(cutAfterPair.Text(), u"a" + pair);
    EXPECT_EQ(log.CountContaining("is too long"), 2u);
}

TEST(IdStringTest, AppendCopiesWithTheTextAddedAndNoHash)
{
    IdString base("worldmap_pic");
    base.Hash();

    // Each Append returns a new string, so calls can be chained and base keeps its text. The hash
    // cached in base must not travel along, as it does not match the longer text.
    const IdString big = base.Append(IdString("_3")).Append("_big");

    EXPECT_EQ(big.Text(), "worldmap_pic_3_big");
    EXPECT_EQ(StoredHash(big), 0);
    EXPECT_EQ(base.Text(), "worldmap_pic");
    EXPECT_EQ((base + "_1").Text(), "worldmap_pic_1");
}

TEST(IdStringTest, AssignTextConvertsEachCharacterSize)
{
    const char narrow[] = "n\xC3\xA9";
    const char16_t wide[] = u"w\x00E9";
    const char32_t utf32[] = U"u\U0001F600";

    IdString id;
    WideString name;

    // The first argument is the size of one source character in bytes and decides how the untyped
    // pointer is read. The text is converted to the string's own encoding, so U+1F600 becomes four
    // bytes here and the two units D83D DE00 in the wide string.
    id.AssignText(1, narrow);
    EXPECT_EQ(id.Text(), "n\xC3\xA9");
    id.AssignText(2, wide);
    EXPECT_EQ(id.Text(), "w\xC3\xA9");
    id.AssignText(4, utf32);
    EXPECT_EQ(id.Text(), "u\xF0\x9F\x98\x80");

    name.AssignText(1, narrow);
    EXPECT_EQ(name.Text(), u"n\x00E9");
    name.AssignText(2, wide);
    EXPECT_EQ(name.Text(), u"w\x00E9");
    name.AssignText(4, utf32);
    EXPECT_EQ(name.Text(), u"u\xD83D\xDE00");
}

TEST(IdStringTest, AssignTextWithAnotherCharacterSizeGivesEmptyText)
{
    IdString id("before");
    // No encoding has three-byte characters here. The old text is cleared and not kept.
    id.AssignText(3, "abc");
    EXPECT_TRUE(id.IsEmpty());
}

TEST(IdStringTest, WritingACharacterDropsTheCachedHash)
{
    IdString id("abc");
    id.Hash();

    // Indexing a non-const string hands out a writable character, so the cached hash has to go.
    // With a stale one, the comparison below would fail although the texts match.
    id[2] = 'd';

    EXPECT_EQ(StoredHash(id), 0);
    EXPECT_EQ(id, IdString("abd"));
}

TEST(IdStringTest, IndexPastTheTextAssertsAndChangesNothing)
{
    IdString id("ab");
    const IdString& constId = id;
    const vx::test::CLogCapture log;

    // Index 2 is the terminator's place and already counts as past the text. The read answers a
    // zero character, and the write below lands somewhere that leaves both text and terminator
    // alone.
    EXPECT_EQ(constId[2], '\0');
    id[5] = 'x';

    EXPECT_EQ(log.CountContaining("_ind < m_Bstr.size"), 2u);
    EXPECT_EQ(id.Text(), "ab");
    EXPECT_STREQ(id.CStr(), "ab");
}

TEST(IdStringTest, NullTextCountsAsEmpty)
{
    // The typed variable makes the calls below pick the overloads for const char*.
    const char* none = nullptr;
    IdString id("before");

    id = none;
    EXPECT_TRUE(id.IsEmpty());
    EXPECT_TRUE(IdString(none).IsEmpty());
    EXPECT_EQ((IdString("a") + none).Text(), "a");
    id.AssignText(1, nullptr);
    EXPECT_TRUE(id.IsEmpty());
}

TEST(IdStringTest, UpdateHashStoresTheHashOfTheText)
{
    IdString id("abc");
    id.UpdateHash();
    EXPECT_EQ(StoredHash(id), 0xB193);
}

} // namespace
